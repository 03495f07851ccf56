#pragma once
// The player's country for the country leaderboard, kept under "CodeCountry" in the scrambled
// profile store. Every start guesses it from the device language when nothing (or "Null") is
// stored; when the player turned location on and a reverse-geocoding address is set, the
// device's position is then turned into a country by that service and replaces the guess; turning
// location on in the settings dialog starts that at once, turning it off ends it.
//
// Nothing here is shown to the player; every outcome is logged (event "country").
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace qm {

class LocationService;

// What a reverse-geocoding reply says: the country's short name, or why there is none.
struct GeocodeResult {
  std::optional<std::string> countryCode;
  std::string failure;  // empty when a country was found
};

class GetCountryPlayer : public Component {
 public:
  std::string nameVarCodeCountry = "CodeCountry";
  // Null: the platform's location service.
  LocationService* locationService = nullptr;

  // The table's code for a device language; "Null" for a language without an entry. The codes
  // are what the score server groups by, also where they are not the language's usual country.
  static std::string ToCountryCode(std::string_view language);
  // "BASE/maps/api/geocode/xml?latlng=LAT,LON&sensor=true", the numbers with a decimal point
  // whatever the process's locale (a comma would split them).
  static std::string GeocodeAddress(std::string_view base, float latitude, float longitude);
  // Reads a reply as the service sends it: "status" must be "OK"; the code is the last
  // "short_name" of the first "address_component" of the first "result" whose "type" is "country", and it must be two
  // capital letters A-Z.
  static GeocodeResult ReadGeocodeReply(std::string_view xml);

  GetCountryPlayer();
  void Start() override;
  // The player moved the location switch: a lookup under way ends; turned on, one starts.
  void LocationChanged();

  Routine getGeographicalCoordinatesCoroutine();

  // Routine state, kept as fields so tests and dumps can see how far it got.
  int maximumWait = 20;
  float latitude = 0.0f;
  float longitude = 0.0f;
  std::string link;
  std::optional<std::string> countryCode;
  bool countryFound = false;

 private:
  LocationService& Location() const;
  void Store(std::string_view code, std::string_view source);
  void StartLookup();
  std::string geocodingBase_;
};

}  // namespace qm

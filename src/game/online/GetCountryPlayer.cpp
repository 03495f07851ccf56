/*
 * Stores a country code in two steps: a guess from the device language, then a better answer from
 * the device's position. Start makes the guess only when nothing usable is stored, and then always
 * tries StartLookup. The lookup routine waits for a position, builds the geocoding address, reads
 * the XML reply and calls Store only on success, so a failure at any step leaves the stored code
 * alone. LocationChanged ends a running lookup before it tries a new one.
 */
#include "game/online/GetCountryPlayer.h"

#include <charconv>

#include "engine/core/EventLog.h"
#include "engine/platform/Location.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebClient.h"
#include "engine/platform/Xml.h"
#include "game/core/SaveLoadData.h"
#include "game/text/LanguageChoice.h"

namespace qm {
namespace {

constexpr std::string_view kNull = "Null";

// Shortest fixed-point text that reads back as the same float (never an exponent); std::to_chars
// never uses the locale.
std::string DecimalText(float value) {
  // Room for any float in fixed notation: the largest has 39 digits before the point, and the
  // smallest need fewer than 50 characters after it. 48.5 becomes "48.5".
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

void LogCountry(std::string_view source, std::string_view status, std::string_view detail) {
  if (!EventLog::enabled()) return;
  Json event = {{"source", std::string(source)}, {"status", std::string(status)}};
  // The same detail is logged as "code" for a stored country and as "reason" for any other status.
  if (!detail.empty()) event.Set(status == "stored" ? "code" : "reason", std::string(detail));
  EventLog::Emit("country", std::move(event));
}

}  // namespace

std::string GetCountryPlayer::ToCountryCode(std::string_view language) {
  // One table serves both guesses: the start language and the country of the country table.
  return std::string(DeviceLanguageToCode(language));
}

std::string GetCountryPlayer::GeocodeAddress(std::string_view base, float lat, float lon) {
  return std::string(base) + "/maps/api/geocode/xml?latlng=" + DecimalText(lat) + "," + DecimalText(lon) +
         "&sensor=true";
}

GeocodeResult GetCountryPlayer::ReadGeocodeReply(std::string_view xml) {
  const XmlDocument document = XmlDocument::Parse(xml);
  if (!document.IsValid()) return {std::nullopt, "reply is not XML: " + document.Error()};
  const std::string_view status = document.FindElement("status").FirstChild().Value();
  if (status != "OK") return {std::nullopt, "status is \"" + std::string(status) + "\", not OK"};
  std::optional<std::string> code;
  bool found = false;
  // The outer loop stops only after all fields of the matching component are read, so "short_name"
  // may stand before or after "type". With a city component "Paris" followed by a country
  // component "FR", code is first "Paris" and then overwritten with "FR".
  for (XmlNode part = document.FindElement("result").FirstChild(); part && !found; part = part.NextSibling()) {
    if (part.Name() != "address_component") continue;
    for (XmlNode field = part.FirstChild(); field; field = field.NextSibling()) {
      if (field.Name() == "short_name") code = std::string(field.FirstChild().Value());
      if (field.Name() == "type" && field.FirstChild().Value() == "country") found = true;
    }
  }
  if (!found || !code) return {std::nullopt, "reply has no country component"};
  // The code goes into the profile and to the score server: only a two-letter code is one.
  const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  // The size is tested first, so both index accesses are in range. "FR" passes; "fr" and "FRA" do
  // not.
  const bool twoLetters = code->size() == 2 && capital((*code)[0]) && capital((*code)[1]);
  // At most 16 characters of the rejected name go into the message, which keeps the log entry
  // short whatever the reply holds.
  if (!twoLetters) return {std::nullopt, "country short name \"" + code->substr(0, 16) + "\" is not a two-letter code"};
  return {code, {}};
}

// A service set in locationService takes precedence over the platform's.
LocationService& GetCountryPlayer::Location() const {
  return locationService ? *locationService : Platform::Current().location();
}

void GetCountryPlayer::Store(std::string_view code, std::string_view source) {
  SaveLoadData::SaveData(nameVarCodeCountry, code);
  LogCountry(source, "stored", code);
}

GetCountryPlayer::GetCountryPlayer() { RegisterMessage("LocationChanged", &GetCountryPlayer::LocationChanged); }

void GetCountryPlayer::Start() {
  const std::string stored = SaveLoadData::LoadData(nameVarCodeCountry);
  // A language without a table entry stores "Null", which counts as nothing stored here, so the
  // next start guesses again.
  if (stored.empty() || stored == kNull) {
    Store(ToCountryCode(Platform::Current().device().SystemLanguage()), "language");
  }
  StartLookup();
}

void GetCountryPlayer::LocationChanged() {
  // The stopped routine never reaches its own Stop call, so the location service is stopped here.
  // If the player turned location off, StartLookup then returns without starting anything.
  StopAllCoroutines();
  Location().Stop();
  StartLookup();
}

void GetCountryPlayer::StartLookup() {
  if (!Location().IsEnabledByUser()) return;
  geocodingBase_ = Platform::Current().settings().GetString(setting::kGeocodingServer);
  // Without a service to ask, the position would be of no use: do not even look it up.
  if (geocodingBase_.empty()) {
    LogCountry("location", "skipped", "no reverse-geocoding address in the settings");
    return;
  }
  StartCoroutine(getGeographicalCoordinatesCoroutine());
}

Routine GetCountryPlayer::getGeographicalCoordinatesCoroutine() {
  LocationService& location = Location();
  location.Start();
  maximumWait = 20;
  while (true) {
    const LocationStatus status = location.Status();
    // Counts down from 20 with one second per step: after twenty waits maximumWait is 0, this
    // branch is no longer taken, and the failure branch below ends the lookup.
    if (status == LocationStatus::Initializing && maximumWait >= 1) {
      co_await RealSeconds(1.0);
      --maximumWait;
      continue;
    }
    if (maximumWait < 1 || status == LocationStatus::Failed) {
      const std::string reason = maximumWait < 1 ? std::string("no position within 20 s")
                                                 : "location service failed: " + location.FailureReason();
      location.Stop();
      LogCountry("location", "failed", reason);
      co_return;
    }
    const GeoPosition position = location.LastPosition();
    latitude = static_cast<float>(position.latitude);
    longitude = static_cast<float>(position.longitude);
    // The position has been copied into the fields, so the service need not keep running during
    // the web request.
    location.Stop();
    break;
  }
  link = GeocodeAddress(geocodingBase_, latitude, longitude);
  WebClient* web = engine().GetSystem<WebClient>();
  if (!web) {
    LogCountry("location", "failed", "no web client");
    co_return;
  }
  WebRequest request = web->Get(link);
  co_await request;
  if (request.HasError()) {
    LogCountry("location", "failed", "geocoding request: " + request.ErrorMessage());
    co_return;
  }
  const GeocodeResult result = ReadGeocodeReply(request.Text());
  // Both fields are written whatever the result, so a failed reply also clears the values of an
  // earlier lookup.
  countryFound = result.countryCode.has_value();
  countryCode = result.countryCode;
  if (!countryFound) {
    LogCountry("location", "failed", result.failure);
    co_return;
  }
  Store(*countryCode, "location");
}

}  // namespace qm

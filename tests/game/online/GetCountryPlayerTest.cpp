// Country detection: the language guess, the stored code, the location service's states and the
// reverse-geocoding replies from a real HTTP server on 127.0.0.1.
#include "game/online/GetCountryPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <locale>
#include <thread>

#include "OnlineTestServer.h"
#include "ProfileFixture.h"
#include "engine/platform/Location.h"
#include "engine/platform/WebClient.h"
#include "game/core/ProfileKeys.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

// The result carries a type of its own, street_address, outside the address components. A parser
// that took the first type it met would therefore read the wrong element.
std::string GeocodeReply(std::string_view status, std::string_view components) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse>\n <status>" + std::string(status) +
         "</status>\n <result>\n  <type>street_address</type>\n" + std::string(components) +
         " </result>\n</GeocodeResponse>\n";
}
// The long name is a fixed "x", so a test expecting "GR" passes just when the short name is read.
// The second type, "political", follows the given one, as a component may have several types.
std::string Component(std::string_view shortName, std::string_view type) {
  return "  <address_component>\n   <long_name>x</long_name>\n   <short_name>" + std::string(shortName) +
         "</short_name>\n   <type>" + std::string(type) +
         "</type>\n   <type>political</type>\n  </address_component>\n";
}

// Each Launch plays one start of the game against the same profile, local server and location
// service. Tests set the stored code, the server's reply and the location first, then look at what
// the launch stored and which requests it made.
class GetCountryPlayerTest : public test::ProfileFixture {
 protected:
  // The server's address is known only at run time, so it is written into the settings text here.
  // Launch restarts the platform afterwards, and that is when the setting takes effect.
  GetCountryPlayerTest() { settingsText = "geocodingServer = \"" + server.Base() + "\"\n"; }

  // A launch: the platform opens (device language `language`), the component starts and its
  // routine runs to its end on frames of 0.25 s.
  void Launch(const std::string& language) {
    device.systemLanguage = language;
    Restart();
    engine().AddSystem(std::make_unique<WebClient>());
    CaptureEvents();
    auto& country = engine().CreateObject("Country").AddComponent<GetCountryPlayer>();
    // The component gets the fixture's own location object, so a test can count its starts and
    // stops after the launch.
    country.locationService = &location;
    component = &country;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // The body runs before the condition is tested, so at least one frame passes even if no
    // routine is counted yet. The wall-clock deadline turns a routine that never ends into a
    // failure instead of a hang.
    do {
      engine().Frame(0.25);
      std::this_thread::sleep_for(1ms);
    } while (engine().runningRoutines() > 0 && std::chrono::steady_clock::now() < deadline);
    ASSERT_EQ(engine().runningRoutines(), 0u);
  }
  std::string Stored() { return SaveLoadData::LoadData(profile_key::kCodeCountry); }
  std::vector<test::RecordedRequest> Geocodes() const { return server.RequestsTo("/maps/api/geocode/xml"); }

  test::OnlineTestServer server;
  // Tests assign a new value to this object rather than replacing it, so its address stays the
  // same. The assignment also starts the counters for starts and stops afresh.
  FixedLocation location{true, {37.9838, 23.7275}};
  GetCountryPlayer* component = nullptr;
};

TEST_F(GetCountryPlayerTest, TheLanguageTableIsExactlyAsListed) {
  // The codes are compared as the literal texts the game stores and sends. A change to any row
  // changes what players without a located country are filed under.
  const std::pair<const char*, const char*> table[] = {
      {"Afrikaans", "ZA"},
      {"Arabic", "SA"},
      {"Basque", "US"},
      {"Belarusian", "BY"},
      {"Bulgarian", "BJ"},
      {"Catalan", "ES"},
      {"Chinese", "CN"},
      {"Czech", "HK"},
      {"Danish", "DK"},
      {"Dutch", "BE"},
      {"English", "US"},
      {"Estonian", "EE"},
      {"Faroese", "FU"},
      {"Finnish", "FI"},
      {"French", "FR"},
      {"German", "DE"},
      {"Greek", "JR"},
      {"Hebrew", "IL"},
      {"Hungarian", "HU"},
      {"Icelandic", "IS"},
      {"Indonesian", "ID"},
      {"Italian", "IT"},
      {"Japanese", "JP"},
      {"Korean", "KR"},
      {"Latvian", "LV"},
      {"Lithuanian", "LT"},
      {"Norwegian", "NO"},
      {"Polish", "PL"},
      {"Portuguese", "PT"},
      {"Romanian", "RO"},
      {"Russian", "RU"},
      {"SerboCroatian", "SP"},
      {"Slovak", "SK"},
      {"Slovenian", "SI"},
      {"Spanish", "ES"},
      {"Swedish", "SE"},
      {"Thai", "TH"},
      {"Turkish", "TR"},
      {"Ukrainian", "UA"},
      {"Vietnamese", "VN"},
      {"ChineseSimplified", "CN"},
      {"ChineseTraditional", "CN"},
      {"Unknown", "Null"},
  };
  EXPECT_EQ(std::size(table), KnownSystemLanguages().size()) << "every language the device may report has a row";
  for (const auto& [language, code] : table) EXPECT_EQ(GetCountryPlayer::ToCountryCode(language), code) << language;
  // A name outside the table and an empty name give the same "Null" as the row for Unknown, so the
  // lookup has no failing case.
  EXPECT_EQ(GetCountryPlayer::ToCountryCode("Klingon"), "Null");
  EXPECT_EQ(GetCountryPlayer::ToCountryCode(""), "Null");
}

TEST_F(GetCountryPlayerTest, GreekStoresJRThenGeocodingReplacesIt) {
  // With location off the language guess is the sole source, so the first launch shows what is
  // stored before any request is made.
  location = FixedLocation(false, {});
  Launch("Greek");
  EXPECT_EQ(Stored(), "JR");
  EXPECT_TRUE(Geocodes().empty()) << "location is off: no request";

  server.Answer("/maps/api/geocode/xml", {GeocodeReply("OK", Component("GR", "country"))});
  // The second launch finds "JR" already stored, so the "GR" below can come just from the
  // geocoding reply.
  location = FixedLocation(true, {37.9838, 23.7275});
  Launch("Greek");
  EXPECT_EQ(Stored(), "GR");
  ASSERT_EQ(Geocodes().size(), 1u);
  EXPECT_EQ(Geocodes()[0].query, "latlng=37.9838,23.7275&sensor=true");
  EXPECT_EQ(location.starts(), 1);
  EXPECT_EQ(location.stops(), 1);
  // A later start keeps the located code: only empty or "Null" is guessed again.
  location = FixedLocation(false, {});
  Launch("Greek");
  EXPECT_EQ(Stored(), "GR");
}

// "Null" counts as no answer: the second launch guesses again from the new device language, while
// a real code would have been kept.
TEST_F(GetCountryPlayerTest, AStoredNullIsGuessedAgainAtEveryStart) {
  location = FixedLocation(false, {});
  Launch("Unknown");
  EXPECT_EQ(Stored(), "Null");
  Launch("Japanese");
  EXPECT_EQ(Stored(), "JP");
}

TEST_F(GetCountryPlayerTest, TheCountryIsTakenFromTheComponentTypedCountry) {
  struct Case {
    const char* what;
    std::string reply;
    const char* stored;  // after an English guess of "US"
  };
  // Apart from the two rows that name a usable country first, the guess must survive. The status
  // is compared with its case, broken XML is dropped as a whole, and "G;R" fails the check for two
  // letters.
  const Case cases[] = {
      {"country third",
       GeocodeReply("OK", Component("Athens", "locality") + Component("Attica", "administrative_area_level_1") +
                              Component("GR", "country")),
       "GR"},
      {"status not OK", GeocodeReply("ZERO_RESULTS", Component("GR", "country")), "US"},
      {"status ok lower case", GeocodeReply("ok", Component("GR", "country")), "US"},
      {"no country component", GeocodeReply("OK", Component("Athens", "locality")), "US"},
      {"not XML", "<GeocodeResponse><status>OK</status><result>", "US"},
      {"not a two-letter code", GeocodeReply("OK", Component("G;R", "country")), "US"},
      {"first country wins", GeocodeReply("OK", Component("FR", "country") + Component("DE", "country")), "FR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the code makes the launch guess "US" anew. Without it a "GR" left by the first row
    // would still be stored, and the refused rows could not show that the guess survived.
    SaveLoadData::SaveData(profile_key::kCodeCountry, "");
    server.Answer("/maps/api/geocode/xml", {c.reply});
    location = FixedLocation(true, {48.85f, 2.35f});
    Launch("English");
    EXPECT_EQ(Stored(), c.stored);
  }
}

TEST_F(GetCountryPlayerTest, AFailedRequestStoresNothing) {
  // The body alone would give "GR". Since the status is 500, the expected "DE" shows that a failed
  // request is not parsed.
  server.Answer("/maps/api/geocode/xml", {GeocodeReply("OK", Component("GR", "country")), "text/xml", 500});
  Launch("German");
  EXPECT_EQ(Stored(), "DE");
  // Must be fatal, because calling back() on an empty vector is undefined.
  ASSERT_FALSE(events().empty());
  EXPECT_EQ(events().back()["event"].AsString(), "country");
  EXPECT_EQ(events().back()["status"].AsString(), "failed");
}

TEST_F(GetCountryPlayerTest, LocationStatesDecideWhetherToAsk) {
  using S = LocationStatus;
  struct Case {
    const char* what;
    std::vector<S> script;
    bool asks;
  };
  // Nineteen unfinished states followed by Running means the service is ready on the twentieth
  // reading, which is still in time. The other script needs one wait more and is given up.
  std::vector<S> nineteenWaits(19, S::Initializing);
  nineteenWaits.push_back(S::Running);
  std::vector<S> twentyWaits(20, S::Initializing);
  twentyWaits.push_back(S::Running);
  // The last state of a script goes on being reported, which is how a single Initializing stands
  // for a service that never gets ready.
  const Case cases[] = {
      {"running at once", {S::Running}, true},
      {"stopped counts as ready", {S::Stopped}, true},
      {"failed", {S::Failed}, false},
      {"ready after nineteen waits", nineteenWaits, true},
      {"ready only after the twentieth wait", twentyWaits, false},
      {"initialising for ever", {S::Initializing}, false},
  };
  server.Answer("/maps/api/geocode/xml", {GeocodeReply("OK", Component("GR", "country"))});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    location = FixedLocation(true, {37.9838, 23.7275});
    location.SetStatusScript(c.script);
    // The server's log grows over all launches of this test, so the new requests are found as a
    // difference.
    const size_t before = Geocodes().size();
    Launch("English");
    EXPECT_EQ(Geocodes().size() - before, c.asks ? 1u : 0u);
    EXPECT_EQ(location.stops(), 1) << "the service is stopped in every case";
  }
}

TEST_F(GetCountryPlayerTest, AnEmptyGeocodingAddressAsksNothingNotEvenThePosition) {
  settingsText = "";
  Launch("French");
  EXPECT_EQ(Stored(), "FR");
  // The address is checked before the location service is touched, so the player's position is not
  // requested without a use for it.
  EXPECT_EQ(location.starts(), 0);
  EXPECT_TRUE(server.Requests().empty());
}

TEST(GeocodeAddressTest, DecimalPointsWhateverTheLocale) {
  struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The locale takes ownership of the new facet and deletes it with its last reference, so there
  // is no delete here. The call returns the old global locale, which is needed to put it back.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  const std::string address = GetCountryPlayer::GeocodeAddress("http://geo.test", -33.8688f, 151.2093f);
  const std::string small = GetCountryPlayer::GeocodeAddress("http://geo.test", 0.5f, -0.0001f);
  // Restored before the checks, so the comma does not leak into failure messages or later tests.
  std::locale::global(previous);
  EXPECT_EQ(address, "http://geo.test/maps/api/geocode/xml?latlng=-33.8688,151.2093&sensor=true");
  // Small values must stay in plain notation: -0.0001 may not turn into an exponent form, and a
  // float must not show the extra digits it gains as a double.
  EXPECT_EQ(small, "http://geo.test/maps/api/geocode/xml?latlng=0.5,-0.0001&sensor=true");
}

}  // namespace
}  // namespace qm

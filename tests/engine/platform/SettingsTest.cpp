/*
 * Checks how settings text becomes a Settings object: which values are accepted, how the message
 * for a refused value reads, where the file is looked for, and what happens when it is absent or
 * unfit. Many cases go through ParseError, which turns the exception of Settings::Parse into a
 * string to compare. The typed test brings its own key table, so the rules for each value type do
 * not depend on the keys the program declares. The SettingsFile tests take their environment from
 * a map, so the real HOME plays no part in them.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <stdexcept>
#include <string>

#include "TempFolder.h"
#include "engine/platform/PlatformError.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// The error message of parsing `text` (named "settings.toml"), or "no error".
std::string ParseError(const std::string& text, std::span<const SettingKey> keys = Settings::Keys()) {
  // Only PlatformError becomes text. Another exception type leaves this helper and fails the
  // calling test.
  try {
    Settings::Parse(text, "settings.toml", keys);
  } catch (const PlatformError& e) {
    return e.what();
  }
  return "no error";
}

TEST(Settings, DefaultsAreValidValuesOfTheirDeclaredType) {
  const Settings defaults;
  EXPECT_EQ(defaults.GetString(setting::kScoreServer), "");
  EXPECT_EQ(defaults.GetString(setting::kLinkStoreGame), "?index=0");
  EXPECT_EQ(defaults.GetString(setting::kKhoaBiMat).size(), 6u);
  EXPECT_TRUE(defaults.Source().empty());
  // Writing every default into a file must load without complaint: a default its own check
  // refuses would break every player who copies it into the file.
  std::string file;
  // Builds one "key = value" line per declared key, in the form its type needs. Texts are put
  // between quotes without escaping, so this works as long as no default holds a quote or a
  // backslash.
  for (const SettingKey& key : Settings::Keys()) {
    std::string value;
    switch (key.type) {
      case SettingType::String:
        value = "\"" + defaults.GetString(key.name) + "\"";
        break;
      case SettingType::Float:
        // std::to_string writes six decimals, so 1.0 becomes "1.000000" and reaches the parser as
        // a number with a fraction, not as an integer.
        value = std::to_string(defaults.GetFloat(key.name));
        break;
      case SettingType::Bool:
        value = defaults.GetBool(key.name) ? "true" : "false";
        break;
      case SettingType::Int:
        value = std::to_string(defaults.GetInt(key.name));
        break;
    }
    file += std::string(key.name) + " = " + value + "\n";
  }
  EXPECT_EQ(ParseError(file), "no error");
}

TEST(Settings, LocationIsOffAndNoGeocodingServiceIsNamedByDefault) {
  const Settings defaults;
  EXPECT_FALSE(defaults.GetBool(setting::kLocation));
  EXPECT_EQ(defaults.GetString(setting::kGeocodingServer), "");
  EXPECT_EQ(ParseError("location = true\ngeocodingServer = \"https://geo.example.test\"\n"), "no error");
  EXPECT_NE(ParseError("geocodingServer = \"ftp://geo.example.test\"\n"), "no error");
  // A quoted word is a text, so it is refused for a boolean key whatever it says.
  EXPECT_NE(ParseError("location = \"yes\"\n"), "no error");
}

TEST(Settings, RenderScaleIsAFractionOfTheWindow) {
  const Settings s = Settings::Parse("renderScale = 0.5\nautoRenderScale = false\n", "settings.toml");
  EXPECT_DOUBLE_EQ(s.GetFloat(setting::kRenderScale), 0.5);
  EXPECT_FALSE(s.GetBool(setting::kAutoRenderScale));
  EXPECT_DOUBLE_EQ(Settings().GetFloat(setting::kRenderScale), 1.0);
  EXPECT_TRUE(Settings().GetBool(setting::kAutoRenderScale));
  // One value below the range and one above it. The 2 is also an integer: it passes as a number
  // and is then refused by the range, not by its type.
  for (const char* bad : {"renderScale = 0.1\n", "renderScale = 2\n"}) {
    const std::string error = ParseError(bad);
    EXPECT_NE(error.find("settings.toml:1"), std::string::npos) << error;
    EXPECT_NE(error.find("renderScale"), std::string::npos) << error;
    EXPECT_NE(error.find("from 0.25 to 1"), std::string::npos) << error;
  }
}

TEST(Settings, FileValuesOverrideDefaults) {
  const Settings settings = Settings::Parse(
      "# deployment\n"
      "scoreServer = \"https://scores.example.test:9443\"\n"
      "khoaBiMat = \"Ab3;9z\"\n",
      "settings.toml");
  // The semicolon in khoaBiMat is an ordinary character here and counts towards the six.
  EXPECT_EQ(settings.GetString(setting::kScoreServer), "https://scores.example.test:9443");
  EXPECT_EQ(settings.GetString(setting::kKhoaBiMat), "Ab3;9z");
  // This key is not in the text, so its default must survive a parse that sets others.
  EXPECT_EQ(settings.GetString(setting::kLinkStoreGame), "?index=0");
  EXPECT_EQ(settings.Source(), "settings.toml");
}

TEST(Settings, ErrorsNameFileLineAndKey) {
  const std::map<std::string, std::string> cases = {
      {"scoreServer = \"http://a\"\n\nscoreServr = \"http://b\"\n", "settings.toml:3: unknown key 'scoreServr'"},
      {"linkStoreGame = \"?a\"\nscoreServer = 5\n",
       "settings.toml:2: key 'scoreServer' must be a text, not an integer"},
      {"khoaBiMat = true\n", "settings.toml:1: key 'khoaBiMat' must be a text, not a boolean"},
      {"scoreServer = \"ftp://host\"\n", "settings.toml:1: key 'scoreServer' must be an http:// or https:// address"},
      {"privacyPolicy = \"http://a b\"\n",
       "settings.toml:1: key 'privacyPolicy' must be an http:// or https:// address"},
      {"khoaBiMat = \"abc\"\n", "settings.toml:1: key 'khoaBiMat' must be 6 characters"},
      {"khoaBiMat = \"abc de\"\n", "settings.toml:1: key 'khoaBiMat' must be 6 characters"},
      {"[server]\nbase = \"http://a\"\n", "settings.toml:1: unknown key 'server'"},
      {"# one\nscoreServer = \"http://a\"\nlinkChange = \"http://unterminated\n",
       "settings.toml:3: malformed settings"},
      {"scoreServer = \"http://a\"\nscoreServer = \"http://b\"\n", "settings.toml:2: malformed settings"},
      {"linkStoreGame =\n", "settings.toml:1: malformed settings"},
  };
  for (const auto& [text, expected] : cases) {
    const std::string error = ParseError(text);
    // rfind with position 0 can match only at the very start, so this compares a prefix. The rest
    // of the message, such as the detail after "malformed settings", may change freely.
    EXPECT_EQ(error.rfind(expected, 0), 0u) << "for:\n" << text << "got: " << error;
  }
}

// An empty result means the value is accepted: name = "y" loads through this check.
std::string NoCheck(const SettingValue&) { return {}; }

// One key for each value type, three without a check function. ParseError receives the table as a
// std::span, which does not copy it, so the array has to outlive the call; at namespace scope it
// does.
const std::array<SettingKey, 4> kTypedKeys = {{
    {"frames", SettingType::Int, int64_t{30}, "", nullptr},
    {"fullscreen", SettingType::Bool, false, "", nullptr},
    {"volume", SettingType::Float, 0.5, "", nullptr},
    {"name", SettingType::String, std::string_view("x"), "", NoCheck},
}};

TEST(Settings, EveryValueTypeIsCheckedStrictly) {
  const Settings defaults(kTypedKeys);
  EXPECT_EQ(defaults.GetInt("frames"), 30);
  EXPECT_FALSE(defaults.GetBool("fullscreen"));
  EXPECT_DOUBLE_EQ(defaults.GetFloat("volume"), 0.5);

  const Settings set =
      Settings::Parse("frames = 60\nfullscreen = true\nvolume = 1\nname = \"y\"\n", "t.toml", kTypedKeys);
  EXPECT_EQ(set.GetInt("frames"), 60);
  EXPECT_TRUE(set.GetBool("fullscreen"));
  EXPECT_DOUBLE_EQ(set.GetFloat("volume"), 1.0);  // an integer is a fine number
  EXPECT_EQ(set.GetString("name"), "y");

  // Numbers convert in one direction only: the integer 1 was accepted for volume above, but 2.5
  // for frames is refused instead of being cut to 2. Likewise 1 does not stand for true, and "60"
  // in quotes stays a text.
  EXPECT_EQ(ParseError("frames = 2.5\n", kTypedKeys),
            "settings.toml:1: key 'frames' must be an integer, not a number with a fraction");
  EXPECT_EQ(ParseError("frames = \"60\"\n", kTypedKeys),
            "settings.toml:1: key 'frames' must be an integer, not a text");
  EXPECT_EQ(ParseError("fullscreen = 1\n", kTypedKeys),
            "settings.toml:1: key 'fullscreen' must be true or false, not an integer");
  EXPECT_EQ(ParseError("volume = \"loud\"\n", kTypedKeys),
            "settings.toml:1: key 'volume' must be a number, not a text");
  EXPECT_EQ(ParseError("volume = [1]\n", kTypedKeys), "settings.toml:1: key 'volume' must be a number, not an array");
}

TEST(Settings, ReadingUndeclaredOrMistypedKeysIsAProgrammingError) {
  const Settings settings;
  // A wrong name or type in the calling code raises std::logic_error and not PlatformError, so a
  // handler for bad settings files does not swallow a programming mistake.
  EXPECT_THROW(settings.GetString("noSuchKey"), std::logic_error);
  EXPECT_THROW(settings.GetInt(setting::kScoreServer), std::logic_error);
}

TEST(SettingsFile, LocationFollowsOptionThenXdgThenHome) {
  const auto locate = [](std::optional<fs::path> explicitFile, std::map<std::string, std::string> env) {
    return Settings::Locate(explicitFile, Environment::FromMap(std::move(env)));
  };
  // An explicit path wins over the environment and comes back as given, still relative.
  EXPECT_EQ(locate(fs::path("my.toml"), {{"HOME", "/h"}}), fs::path("my.toml"));
  EXPECT_EQ(locate(std::nullopt, {{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/h"}}),
            fs::path("/cfg/quillmarsh/settings.toml"));
  // The XDG rules accept only absolute paths, so a relative XDG_CONFIG_HOME is skipped and HOME
  // decides.
  EXPECT_EQ(locate(std::nullopt, {{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/h"}}),
            fs::path("/h/.config/quillmarsh/settings.toml"));
  EXPECT_EQ(locate(std::nullopt, {{"HOME", "/h"}}), fs::path("/h/.config/quillmarsh/settings.toml"));
  // With neither variable set there is no default location, which is a valid result and not an
  // error.
  EXPECT_EQ(locate(std::nullopt, {}), std::nullopt);
}

TEST(SettingsFile, AbsentDefaultFileMeansDefaultsButAbsentExplicitFileIsAnError) {
  test::TempFolder temp;
  const Environment env = Environment::FromMap({{"XDG_CONFIG_HOME", temp.Path().string()}});
  // The temporary folder is still empty, so the default location is known but holds no file. The
  // empty Source tells defaults apart from a loaded file.
  const Settings defaults = Settings::Load(std::nullopt, env);
  EXPECT_TRUE(defaults.Source().empty());
  EXPECT_EQ(defaults.GetString(setting::kScoreServer), "");

  const fs::path missing = temp / "missing.toml";
  try {
    // The same absence is an error once the caller names the file.
    Settings::Load(missing, env);
    FAIL() << "expected an error";
  } catch (const PlatformError& e) {
    EXPECT_EQ(std::string(e.what()), "settings file " + missing.string() + " does not exist");
  }
}

TEST(SettingsFile, LoadsTheFileAtTheDefaultLocationAndNamesItInErrors) {
  test::TempFolder temp;
  const Environment env = Environment::FromMap({{"XDG_CONFIG_HOME", temp.Path().string()}});
  const fs::path file = temp.WriteFile("quillmarsh/settings.toml", "geocodingServer = \"http://geo.test\"\n");
  const Settings settings = Settings::Load(std::nullopt, env);
  EXPECT_EQ(settings.GetString(setting::kGeocodingServer), "http://geo.test");
  EXPECT_EQ(settings.Source(), file.string());

  temp.WriteFile("quillmarsh/settings.toml", "\n\nbogus = 1\n");
  try {
    Settings::Load(std::nullopt, env);
    FAIL() << "expected an error";
  } catch (const PlatformError& e) {
    EXPECT_EQ(std::string(e.what()), file.string() + ":3: unknown key 'bogus'");
  }
}

TEST(SettingsFile, AFileThatIsNoSmallRegularFileIsRefused) {
  test::TempFolder temp;
  // Comments only: a valid file but for its size.
  std::string huge;
  while (huge.size() <= Settings::kMaxFileBytes) huge += "# " + std::string(60, 'c') + "\n";
  // Each comment line is 63 bytes (2 + 60 + 1) and the loop stops once the cap is passed, so the
  // file is at most 63 bytes too large.
  const fs::path big = temp.WriteFile("big.toml", huge);
  // /dev/zero never reaches an end, so its kind has to be checked before its contents are read.
  const struct {
    fs::path file;
    std::string error;
  } cases[] = {
      {big, "settings file " + big.string() + " is larger than 64 KB"},
      {"/dev/zero", "settings file /dev/zero is not a regular file"},
      {temp.Path(), "settings file " + temp.Path().string() + " is a folder"},
  };
  for (const auto& c : cases) {
    try {
      Settings::LoadFile(c.file);
      // ADD_FAILURE lets the loop go on with the remaining cases, where FAIL would leave the test.
      ADD_FAILURE() << "expected an error for " << c.file;
    } catch (const PlatformError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

TEST(Settings, SetReplacesOneCheckedValue) {
  Settings settings;
  settings.Set(setting::kScoreServer, std::string("http://127.0.0.1:41234"));
  EXPECT_EQ(settings.GetString(setting::kScoreServer), "http://127.0.0.1:41234");
  try {
    // Set applies the same address rule as the file, but its message has no file or line to name.
    // The refused value must leave the earlier one in place, which is read again after the catch.
    settings.Set(setting::kScoreServer, std::string("ftp://host"));
    ADD_FAILURE() << "accepted";
  } catch (const PlatformError& e) {
    EXPECT_EQ(std::string(e.what()),
              "setting 'scoreServer' must be an http:// or https:// address with a host and without spaces");
  }
  EXPECT_EQ(settings.GetString(setting::kScoreServer), "http://127.0.0.1:41234");
  // A value of the wrong type is a mistake in the code, so it is a logic_error, unlike a text with
  // unsuitable contents.
  EXPECT_THROW(settings.Set(setting::kScoreServer, int64_t{5}), std::logic_error);
  EXPECT_THROW(settings.Set("noSuchKey", std::string("x")), std::logic_error);
}

}  // namespace
}  // namespace qm

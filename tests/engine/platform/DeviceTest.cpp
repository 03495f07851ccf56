/*
 * Checks the identifier and the system language that Device::Detect gathers from a DataFolder,
 * optional overrides and an Environment. Without an override the identifier comes from a file in
 * the data folder, made on first use and read back afterwards. An override takes its place and
 * leaves that file alone. The language tests climb from single locale names to the order of the
 * environment variables and then to Detect, where a valid override beats the locale.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "TempFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlatformError.h"

namespace qm {
namespace {

// Sets the identifier only, so the language is still detected.
DeviceOverrides IdOverride(std::string id) {
  DeviceOverrides overrides;
  overrides.uniqueIdentifier = std::move(id);
  return overrides;
}

DeviceOverrides LanguageOverride(std::string language) {
  DeviceOverrides overrides;
  overrides.systemLanguage = std::move(language);
  return overrides;
}

// The length is tested as well as the digits, and capitals are refused.
bool IsLowerHex32(const std::string& id) {
  return id.size() == 32 &&
         std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

TEST(DeviceId, CreatedOnceAndStableAcrossOpens) {
  test::TempFolder temp;
  std::string first;
  {
    // The inner block closes this folder again. A DataFolder holds its path exclusively, so the
    // second Open below would throw if this one were still alive.
    DataFolder folder = DataFolder::Open(temp.Path());
    first = Device::Detect(folder, {}, Environment::FromMap({})).UniqueIdentifier();
  }
  EXPECT_TRUE(IsLowerHex32(first)) << first;
  DataFolder folder = DataFolder::Open(temp.Path());
  // Goes straight to the function that reads the file, showing that Detect had stored the
  // identifier it returned.
  EXPECT_EQ(LoadOrCreateDeviceId(folder), first);

  // Another install gets another identifier.
  test::TempFolder other;
  DataFolder otherFolder = DataFolder::Open(other.Path());
  EXPECT_NE(LoadOrCreateDeviceId(otherFolder), first);
}

TEST(DeviceId, FreshIdentifiersAreRandomHex) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string id = NewRandomDeviceId();
    ASSERT_TRUE(IsLowerHex32(id)) << id;
    seen.insert(id);
  }
  // The set drops duplicates, so 50 entries mean that no two were equal.
  EXPECT_EQ(seen.size(), 50u);
}

TEST(DeviceId, OverrideWinsAndLeavesTheFileAlone) {
  test::TempFolder temp;
  DataFolder folder = DataFolder::Open(temp.Path());
  const Device device = Device::Detect(folder, IdOverride("test-device-1"), Environment::FromMap({}));
  EXPECT_EQ(device.UniqueIdentifier(), "test-device-1");
  EXPECT_FALSE(std::filesystem::exists(temp / Device::kIdFileName));
  // "Null" is what the score client treats as "no identifier"; tests need to be able to set it.
  EXPECT_EQ(Device::Detect(folder, IdOverride("Null"), Environment::FromMap({})).UniqueIdentifier(), "Null");
}

TEST(DeviceId, BadOverridesAreRefused) {
  // In turn: empty, a space, a control character, one character over the limit of 64, and bytes
  // outside ASCII.
  for (const std::string& bad : {std::string(""), std::string("has space"), std::string("tab\tin"),
                                 std::string(65, 'a'), std::string("caf\xc3\xa9")}) {
    EXPECT_THROW(ValidateDeviceIdOverride(bad), PlatformError) << bad;
  }
  // Exactly 64 characters still pass.
  EXPECT_NO_THROW(ValidateDeviceIdOverride(std::string(64, 'a')));
}

TEST(DeviceId, MalformedFileIsAnErrorNotANewIdentity) {
  test::TempFolder temp;
  // Four digits where 32 are expected, written before the folder is opened.
  const auto file = temp.WriteFile(std::string(Device::kIdFileName), "0123\n");
  DataFolder folder = DataFolder::Open(temp.Path());
  try {
    LoadOrCreateDeviceId(folder);
    FAIL() << "expected an error";
  } catch (const PlatformError& e) {
    // The message has to give the full path, so that the player can find the file.
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
  // The bad file is kept for the player to look at, not replaced.
  std::ifstream in(file);
  std::string contents;
  std::getline(in, contents);
  EXPECT_EQ(contents, "0123");
}

TEST(SystemLanguage, FromLocaleNames) {
  // The country matters for Chinese: CN, SG and a bare zh give the simplified form, TW and HK the
  // traditional. Whatever follows a dot or an @ sign has no effect. C, POSIX and an empty name
  // give English, and a language that isn't listed gives Unknown.
  const std::map<std::string, std::string> cases = {
      {"ko_KR.UTF-8", "Korean"},
      {"zh_CN", "ChineseSimplified"},
      {"zh_CN.GB18030", "ChineseSimplified"},
      {"zh_SG.UTF-8", "ChineseSimplified"},
      {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_HK", "ChineseTraditional"},
      {"zh", "ChineseSimplified"},
      {"pt_BR", "Portuguese"},
      {"pt_PT.UTF-8", "Portuguese"},
      {"en_US.UTF-8", "English"},
      {"ru_RU.KOI8-R", "Russian"},
      {"fr_CA", "French"},
      {"de_AT.UTF-8@euro", "German"},
      {"es_MX", "Spanish"},
      {"ar_EG.UTF-8", "Arabic"},
      {"ja_JP.eucJP", "Japanese"},
      {"vi_VN", "Vietnamese"},
      {"it_IT", "Italian"},
      {"nl_BE", "Dutch"},
      {"pl_PL", "Polish"},
      {"tr_TR", "Turkish"},
      {"th_TH", "Thai"},
      {"id_ID", "Indonesian"},
      {"el_GR.UTF-8", "Greek"},
      {"nb_NO.UTF-8", "Norwegian"},
      {"sr_RS@latin", "SerboCroatian"},
      {"hr_HR", "SerboCroatian"},
      {"he_IL", "Hebrew"},
      {"uk_UA", "Ukrainian"},
      {"C", "English"},
      {"C.UTF-8", "English"},
      {"POSIX", "English"},
      {"", "English"},
      {"xx_YY.UTF-8", "Unknown"},
      {"tlh", "Unknown"},
  };
  for (const auto& [locale, language] : cases) {
    EXPECT_EQ(LanguageFromLocale(locale), language) << "locale '" << locale << "'";
    // Each result, Unknown included, must itself be a name the program recognises.
    EXPECT_TRUE(IsKnownSystemLanguage(language)) << language;
  }
}

TEST(SystemLanguage, LocaleVariablesInPriorityOrder) {
  const auto language = [](std::map<std::string, std::string> env) {
    return SystemLanguageFromEnvironment(Environment::FromMap(std::move(env)));
  };
  EXPECT_EQ(language({{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "ja_JP"}}), "German");
  // An empty LC_ALL counts as unset, so LC_MESSAGES decides.
  EXPECT_EQ(language({{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "ja_JP"}}), "French");
  EXPECT_EQ(language({{"LANG", "ja_JP.UTF-8"}}), "Japanese");
  // With no variable set the result is the same as for the C locale.
  EXPECT_EQ(language({}), "English");
}

TEST(SystemLanguage, OverrideMustBeAKnownName) {
  test::TempFolder temp;
  DataFolder folder = DataFolder::Open(temp.Path());
  // The same German environment serves all three calls, so any difference in the result comes from
  // the override.
  const Environment env = Environment::FromMap({{"LANG", "de_DE.UTF-8"}});
  EXPECT_EQ(Device::Detect(folder, {}, env).SystemLanguage(), "German");
  EXPECT_EQ(Device::Detect(folder, LanguageOverride("Greek"), env).SystemLanguage(), "Greek");
  try {
    // A name that isn't recognised throws; it does not fall back to the locale's German.
    Device::Detect(folder, LanguageOverride("Klingon"), env);
    FAIL() << "expected an error";
  } catch (const PlatformError& e) {
    EXPECT_NE(std::string(e.what()).find("'Klingon'"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace qm

#include "game/text/LanguageChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/platform/Device.h"
#include "game/text/AllLanguages.h"

namespace qm {
namespace {

TEST(DeviceLanguageToCode, GivesTheServerCodeOfEachLanguage) {
  struct Case {
    std::string_view language;
    std::string_view code;
  };
  const Case cases[] = {
      {"English", "US"},  // not one of the game's language codes
      {"Russian", "RU"},
      {"French", "FR"},
      {"German", "DE"},
      {"Spanish", "ES"},
      {"Catalan", "ES"},
      {"Portuguese", "PT"},
      {"Arabic", "SA"},
      {"Japanese", "JP"},
      {"Korean", "KR"},
      {"Chinese", "CN"},
      {"ChineseSimplified", "CN"},
      {"ChineseTraditional", "CN"},
      {"Vietnamese", "VN"},
      // Codes the score server groups by, kept even where they are not the usual ones.
      {"Czech", "HK"},
      {"Greek", "JR"},
      {"Bulgarian", "BJ"},
      {"Faroese", "FU"},
      {"Basque", "US"},
      {"SerboCroatian", "SP"},
      {"Afrikaans", "ZA"},
      {"Dutch", "BE"},
      {"Ukrainian", "UA"},
      // Spellings of one name agree.
      {"Chinese (simplified)", "CN"},
      {"Chinese (traditional)", "CN"},
      {"Serbo-Croatian", "SP"},
      {"korean", "KR"},
      {"VIETNAMESE", "VN"},
      // Languages without an entry.
      {"Unknown", "Null"},
      {"unknown", "Null"},
      {"Klingon", "Null"},
      {"", "Null"},
      {"  ", "Null"},
      {"Korean2", "Null"},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceLanguageToCode(c.language), c.code) << '"' << c.language << '"';
}

TEST(DeviceLanguageToCode, KnowsEveryLanguageTheDeviceReports) {
  for (std::string_view language : KnownSystemLanguages()) {
    if (language == "Unknown") {
      EXPECT_EQ(DeviceLanguageToCode(language), kUnknownLanguageCode);
    } else {
      EXPECT_NE(DeviceLanguageToCode(language), kUnknownLanguageCode) << language;
    }
  }
}

TEST(FindLanguageIndex, FindsExactCodesOnly) {
  for (int i = 0; i < 11; ++i) EXPECT_EQ(FindLanguageIndex(AllLanguages::listLangShort[i]), i);
  for (std::string_view code : {"de", "De", "US", "Null", "", "DEU", " DE"}) {
    EXPECT_EQ(FindLanguageIndex(code), std::nullopt) << '"' << code << '"';
  }
}

TEST(IsLanguageSupported, OnlyTheTablesLanguages) {
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(IsLanguageSupported(i)) << i;
  EXPECT_FALSE(IsLanguageSupported(-1));
  EXPECT_FALSE(IsLanguageSupported(11));
}

// The language settled at profile load, from the saved check flag, the device language and the
// saved code.
struct StartCase {
  const char* what;
  int autoCheckLang;
  std::string_view device;
  std::string_view savedCode;
  int currentIndex;
  int index;
  int autoCheckAfter;
  bool saveSettings;
};

class ChooseStartLanguageTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(ChooseStartLanguageTest, SettlesTheLanguage) {
  const StartCase& c = GetParam();
  const StartLanguage chosen = ChooseStartLanguage(c.autoCheckLang, c.device, c.savedCode, c.currentIndex);
  EXPECT_EQ(chosen.indexLanguage, c.index);
  EXPECT_EQ(chosen.autoCheckLang, c.autoCheckAfter);
  EXPECT_EQ(chosen.saveSettings, c.saveSettings);
}

INSTANTIATE_TEST_SUITE_P(FirstStart, ChooseStartLanguageTest,
                         ::testing::Values(
                             // A Korean device starts in Korean and stops asking the device.
                             StartCase{"korean device", 1, "Korean", "EN", 0, 8, 0, true},
                             // ... so a later device change has no effect: the saved "KR" decides.
                             StartCase{"device changed later", 0, "French", "KR", 8, 8, 0, false},
                             // An English device keeps the player's own choice and is asked again next time.
                             StartCase{"english device, saved german", 1, "English", "DE", 0, 3, 1, false},
                             // ... until the device is switched to one of the game's languages, which wins once.
                             StartCase{"device switched to japanese", 1, "Japanese", "DE", 3, 7, 0, true},
                             StartCase{"catalan device", 1, "Catalan", "EN", 0, 4, 0, true},
                             StartCase{"traditional chinese device", 1, "ChineseTraditional", "EN", 0, 9, 0, true},
                             // A device language the game has no table for leaves the saved code in charge.
                             StartCase{"greek device", 1, "Greek", "RU", 0, 1, 1, false},
                             StartCase{"unknown device", 1, "Unknown", "VN", 0, 10, 1, false},
                             // A saved code that is not a language code means English, whatever was current.
                             StartCase{"unknown saved code", 1, "English", "XX", 5, 0, 1, false},
                             StartCase{"lower-case saved code", 0, "Korean", "kr", 2, 0, 0, false},
                             StartCase{"empty saved code", 0, "English", "", -1, 0, 0, false},
                             // Only the value 1 lets the device decide.
                             StartCase{"check flag 2", 2, "Korean", "EN", 0, 0, 2, false},
                             StartCase{"check flag 0, saved spanish", 0, "Arabic", "ES", 0, 4, 0, false},
                             // No index is ever left outside the table.
                             StartCase{"negative current index", 0, "English", "EN", -3, 0, 0, false}),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p != '\0'; ++p) {
                             const char ch = *p;
                             if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))
                               name.push_back(ch);
                             else if (ch == ' ')
                               name.push_back('_');
                           }
                           return name;
                         });

TEST(ChooseStartLanguage, KoreanDeviceStoresTheKoreanCode) {
  const StartLanguage chosen = ChooseStartLanguage(1, "Korean", "EN", 0);
  ASSERT_TRUE(chosen.saveSettings);
  EXPECT_EQ(AllLanguages::listLangShort[chosen.indexLanguage], "KR");
  EXPECT_EQ(AllLanguages::listLanguage[chosen.indexLanguage], "한국어");
}

}  // namespace
}  // namespace qm

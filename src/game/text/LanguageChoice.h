#pragma once
// Choosing the interface language at start-up, and the table that turns the device's interface
// language into a two-letter code (also the country guess of the country leaderboard).
#include <optional>
#include <string_view>

namespace qm {

// The text that stands for a device language without an entry in the table.
inline constexpr std::string_view kUnknownLanguageCode = "Null";

// The two-letter code for a device interface language name ("English", "Korean",
// "ChineseSimplified", ...), or "Null" for a language without an entry. Names match whatever
// their case and with or without spaces, hyphens, underscores and parentheses, so the platform's
// "ChineseSimplified" and "Chinese (simplified)", "SerboCroatian" and "Serbo-Croatian" agree.
// The codes are the score server's grouping codes, not always ISO ones: English gives "US",
// Czech "HK", Greek "JR".
std::string_view DeviceLanguageToCode(std::string_view deviceLanguage);

// Index of a language code in AllLanguages::listLangShort, if it is one. Codes are exact
// ("KR", not "kr").
std::optional<int> FindLanguageIndex(std::string_view code);

// Whether the language at this index exists and may be selected (AllLanguages::listSupport).
bool IsLanguageSupported(int index);

// The language the profile load settles on, and what it must write back.
struct StartLanguage {
  int indexLanguage = 0;
  int autoCheckLang = 1;
  // True when the device language was taken: "SaveCheckLanguage" and every settings key are
  // written at once, so the device is not asked again.
  bool saveSettings = false;
};

// Settles the language at profile load.
// - autoCheckLang: the loaded "SaveCheckLanguage" (1 while the device still decides).
// - deviceLanguage: the device's interface language name.
// - savedCode: the loaded "SaveSetLanguage" with its default "EN" applied.
// - currentIndex: Modules::indexLanguage before the load.
// While autoCheckLang is 1 a device language that is one of the game's languages wins for good.
// Otherwise the saved code decides (an unknown code means English) and the device is asked again
// at the next start, so an English device keeps the player's choice while a device switched to
// one of the other ten languages moves the game to it once.
StartLanguage ChooseStartLanguage(int autoCheckLang, std::string_view deviceLanguage, std::string_view savedCode,
                                  int currentIndex);

}  // namespace qm

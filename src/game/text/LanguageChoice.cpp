#include "game/text/LanguageChoice.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/text/AllLanguages.h"

namespace qm {
namespace {

struct DeviceLanguage {
  std::string_view name;
  std::string_view code;
};

// The score server groups players by these codes, so they stay exactly as they are even where
// they differ from the usual code of a language's main country.
constexpr std::array<DeviceLanguage, 43> kDeviceLanguages{{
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
    {"Serbo-Croatian", "SP"},
    {"Slovak", "SK"},
    {"Slovenian", "SI"},
    {"Spanish", "ES"},
    {"Swedish", "SE"},
    {"Thai", "TH"},
    {"Turkish", "TR"},
    {"Ukrainian", "UA"},
    {"Vietnamese", "VN"},
    {"Chinese (simplified)", "CN"},
    {"Chinese (traditional)", "CN"},
    {"unknown", kUnknownLanguageCode},
}};

// Case and the separators of multi-word names do not count, so spelling variants of one name
// compare equal; every other character does.
std::string NormalisedName(std::string_view name) {
  std::string normalised;
  normalised.reserve(name.size());
  for (const char c : name) {
    if (c == ' ' || c == '-' || c == '_' || c == '(' || c == ')') continue;
    normalised.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return normalised;
}

}  // namespace

std::string_view DeviceLanguageToCode(std::string_view deviceLanguage) {
  const std::string wanted = NormalisedName(deviceLanguage);
  if (wanted.empty()) return kUnknownLanguageCode;
  for (const DeviceLanguage& entry : kDeviceLanguages) {
    if (NormalisedName(entry.name) == wanted) return entry.code;
  }
  return kUnknownLanguageCode;
}

std::optional<int> FindLanguageIndex(std::string_view code) {
  const auto& codes = AllLanguages::listLangShort;
  const auto found = std::find(codes.begin(), codes.end(), code);
  if (found == codes.end()) return std::nullopt;
  return static_cast<int>(found - codes.begin());
}

bool IsLanguageSupported(int index) {
  return index >= 0 && static_cast<std::size_t>(index) < AllLanguages::listSupport.size() &&
         AllLanguages::listSupport[static_cast<std::size_t>(index)];
}

StartLanguage ChooseStartLanguage(int autoCheckLang, std::string_view deviceLanguage, std::string_view savedCode,
                                  int currentIndex) {
  StartLanguage result{currentIndex, autoCheckLang, false};
  if (autoCheckLang == 1) {
    const std::optional<int> device = FindLanguageIndex(DeviceLanguageToCode(deviceLanguage));
    if (device && IsLanguageSupported(*device)) {
      result.indexLanguage = *device;
      result.autoCheckLang = 0;
      result.saveSettings = true;
      return result;
    }
  }
  const int saved = FindLanguageIndex(savedCode).value_or(0);
  if (IsLanguageSupported(saved)) result.indexLanguage = saved;
  // A negative index means none was ever set; one past the table cannot be drawn either.
  if (result.indexLanguage < 0 || static_cast<std::size_t>(result.indexLanguage) >= AllLanguages::languageCount) {
    result.indexLanguage = 0;
  }
  return result;
}

}  // namespace qm

// Reading the profile into the global state and writing each value back when it changes.
#include <algorithm>
#include <string>

#include "engine/core/EventLog.h"
#include "engine/platform/Platform.h"
#include "game/core/Modules.h"
#include "game/core/ProfileKeys.h"
#include "game/core/SaveLoadData.h"
#include "game/text/AllLanguages.h"
#include "game/text/LanguageChoice.h"

namespace qm {

namespace key = profile_key;

namespace {

// The stored value when it passes its check, else the default.
std::string LoadOr(std::string_view varName, std::string_view fallback) {
  // An empty result stands for nothing usable, so a value saved as empty text also comes back as
  // the default.
  std::string v = SaveLoadData::LoadData(varName, true);
  return v.empty() ? std::string(fallback) : v;
}

// The default goes through the same parser as a stored value, which is why callers pass it as
// text.
int LoadIntOr(std::string_view varName, std::string_view fallback) {
  return Modules::IntParseFast(LoadOr(varName, fallback));
}

// The parts of a ";"-joined value; parts past the end read as 0.
int PartOr0(const std::vector<std::string>& parts, size_t i) {
  return i < parts.size() ? Modules::IntParseFast(parts[i]) : 0;
}

// Counterpart of LoadIntOr. It passes the same flag as LoadOr, so a value is read back the way it
// was written.
void SaveIntText(std::string_view varName, int value) {
  SaveLoadData::SaveData(varName, Modules::FormatInt(value), true);
}

}  // namespace

// ---------------------------------------------------------------- encodings

std::string Modules::FormatInt(int value) { return std::to_string(value); }

// The score is stored as a whole number and read back through LoadIntOr, so any fraction is lost
// on the next load.
std::string Modules::FormatBestScore(float score) { return std::to_string(RoundToEven(score)); }

// Widening to double before multiplying avoids a second rounding in float precision. For example,
// 12.345 is stored as 12345, and ParseThousandths divides that by 1000 again.
std::string Modules::FormatThousandths(float value) {
  return std::to_string(RoundToEven(static_cast<double>(value) * 1000.0));
}

// The sign is removed before IntParseFast sees the digits and is put back afterwards: "-1500"
// becomes 1500, then 1.5, then -1.5. The empty test comes first because front() on an empty view
// is undefined.
float Modules::ParseThousandths(std::string_view text) {
  if (!text.empty() && text.front() == '-') {
    std::string digits(text);
    digits.erase(std::remove(digits.begin(), digits.end(), '-'), digits.end());
    return -(static_cast<float>(IntParseFast(digits)) / 1000.0f);
  }
  return static_cast<float>(IntParseFast(text)) / 1000.0f;
}

// SplitList reverses this only while no item contains a semicolon, as nothing is escaped. An empty
// list gives an empty text, which LoadOr then replaces with its default.
std::string Modules::JoinList(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ';';
    out += items[i];
  }
  return out;
}

// Always returns at least one part: an empty text gives one empty part, and "001;" gives "001" and
// an empty one. Callers can therefore not take a non-empty result as proof of real entries.
std::vector<std::string> Modules::SplitList(std::string_view text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t sep = text.find(';', start);
    parts.emplace_back(text.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  return parts;
}

// Day, month and year stand in the order in which LoadDataSave compares parts 0, 1 and 2. Numbers
// are not padded, which does no harm because they are compared as integers.
std::string Modules::FormatDay(const DateTime& date) {
  return std::to_string(date.day) + ";" + std::to_string(date.month) + ";" + std::to_string(date.year);
}

// ---------------------------------------------------------------- load

void Modules::LoadDataSave() {
  // The order of the steps below matters: the key is set before the first read, stale track keys
  // are deleted before the track is read, and the settings are loaded before they are written
  // back.
  Platform& platform = Platform::Current();

  // 1. The scrambling key is the start of the device identifier, so a profile copied to another
  //    device reads as defaults.
  const std::string& deviceId = platform.device().UniqueIdentifier();
  // An empty identifier leaves the key as it was. One shorter than five characters is used whole,
  // since substr stops at the end of the text.
  if (!deviceId.empty()) SaveLoadData::khoaBiMat = deviceId.substr(0, 5);

  // 2.-3. Currencies and inventory.
  totalScore = static_cast<float>(LoadIntOr(key::kSaveScore, FormatBestScore(totalScore)));
  totalCoin = LoadIntOr(key::kSaveCoin, "0");
  totalKey = LoadIntOr(key::kSaveKey, "0");
  // The defaults are the starting stock of a new profile: five of these and three head starts, but
  // no coins, keys or boosters.
  totalSkis = LoadIntOr(key::kSaveSkis, "5");
  totalHeadStart = LoadIntOr(key::kSaveHeadStart, "3");
  totalScoreBooster = LoadIntOr(key::kSaveScoreBooster, "0");

  // 4. Chosen character and board.
  codeHeroUse = LoadOr(key::kSaveBodyHero, "001");
  codeSkisUse = LoadOr(key::kSaveSkisHero, "001");

  // 5. Upgrade levels.
  levelUpgradeRocket = LoadIntOr(key::kSaveLevelRocket, "0");
  levelUpgradePower = LoadIntOr(key::kSaveLevelPower, "0");
  levelUpgradeMagnet = LoadIntOr(key::kSaveLevelMagnet, "0");
  levelUpgradeXPoint = LoadIntOr(key::kSaveLevelXPoint, "0");
  levelUpgradeCable = LoadIntOr(key::kSaveLevelCable, "0");
  levelUpgradeSkis = LoadIntOr(key::kSaveLevelSkis, "0");

  // 6. Unlocks.
  listHeroUnlock = SplitList(LoadOr(key::kSaveHeroUnlock, "001"));
  // The default matches that of codeSkisUse, so a new profile has unlocked the board it starts
  // with.
  listSkisUnlock = SplitList(LoadOr(key::kSaveSkisUnlock, "001"));

  // 7.-9. Language: the device's language wins once, while the player has not had it chosen
  //    automatically; otherwise the saved code decides.
  autoCheckLang = LoadIntOr(key::kSaveCheckLanguage, "1");
  // Takes the stored flag, the device language, the saved code and the current index. The result
  // also says whether the choice must be saved, which is acted on further down.
  const StartLanguage language = ChooseStartLanguage(autoCheckLang, platform.device().SystemLanguage(),
                                                     LoadOr(key::kSaveSetLanguage, "EN"), indexLanguage);
  indexLanguage = language.indexLanguage;
  autoCheckLang = language.autoCheckLang;
  // A negative index would read before the start of topNoName on the next line.
  if (indexLanguage < 0) indexLanguage = 0;
  // Runs after the language is settled, since the replacement name depends on it. Any name other
  // than the text "Null" is kept.
  if (fbName == "Null") fbName = std::string(AllLanguages::topNoName[indexLanguage]);

  // 10. Settings.
  volumeBackground = LoadIntOr(key::kSaveSetVolumeBG, "1");
  volumeAction = LoadIntOr(key::kSaveSetVolumeAT, "1");
  reducedEffect = LoadIntOr(key::kSaveReducedEffect, "0");
  skyEffect = LoadIntOr(key::kSaveSkyEffect, "0");
  valueSensitivity = LoadIntOr(key::kSaveSensitivity, "60");
  countryEnemy = LoadIntOr(key::kSaveCountryEnemy, "1");
  curvedWorld = LoadIntOr(key::kSaveCurvedWorld, "1");
  clickRate = LoadIntOr(key::kSaveRateGame, "0");
  // Until the player chooses, the settings file says whether a new profile may use the position.
  useLocation = LoadIntOr(key::kSaveUseLocation, platform.settings().GetBool(setting::kLocation) ? "1" : "0");
  // Only the exact value 1 enables the position. SaveUseLocation applies the same test, so loading
  // and changing the setting have the same effect.
  platform.location().SetEnabledByUser(useLocation == 1);
  // The automatic language choice is written back only now that the other settings are loaded:
  // writing all settings keys before reading them would reset the player's volumes and the rest
  // to their defaults. One write for all: a crash between "choice made" and the language itself
  // would leave the device in English for good.
  if (language.saveSettings) {
    // SaveSettingValue opens a batch of its own inside this one, so the single write depends on
    // batches being nestable.
    SaveLoadData::Batch batch;
    SaveCheckLanguage();
    SaveSettingValue();
  }

  // 11. A profile of another version loses its saved track position (the runner position stays).
  if (SaveLoadData::LoadInt(key::kSaveVersionCode, 0) != versionCode) {
    // A profile without a stored version counts as version 0, so it takes this branch too unless
    // versionCode is 0.
    SaveLoadData::SaveInt(key::kSaveVersionCode, versionCode);
    // These keys have to go before step 12 reads them; the reads then fall back to 0 and to an
    // empty terrain list.
    SaveLoadData::DeleteVar(key::kSaveIndexTypeTerrain);
    SaveLoadData::DeleteVar(key::kSaveIndexRunTerrain);
    SaveLoadData::DeleteVar(key::kSavePointRunTerrain);
    SaveLoadData::DeleteVar(key::kSaveCodeRunTerrain);
  }

  // 12. Track position.
  indexTypeTerrain = LoadIntOr(key::kSaveIndexTypeTerrain, "0");
  indexRunTerrain = LoadIntOr(key::kSaveIndexRunTerrain, "0");
  // Stored as whole thousandths, so a saved 2500 becomes 2.5.
  pointRunTerrain = ParseThousandths(LoadOr(key::kSavePointRunTerrain, "0"));
  pointHeroTerrain = ParseThousandths(LoadOr(key::kSavePointHeroTerrain, "0"));
  // Read without a default, so an empty text here means that no terrain list is stored.
  listCodeTerrain = SaveLoadData::LoadData(key::kSaveCodeRunTerrain, true);

  // 13. First-run guide.
  gameGuide = LoadOr(key::kSaveGameGuide, "YES");

  // 14. A new calendar day brings new missions and challenges.
  const std::vector<std::string> oldDay = SplitList(LoadOr(key::kSaveOldDay, "1;1;2000"));
  const DateTime today = platform.clock().Now();
  // Any difference counts as a new day, also when the clock has been moved back. A profile with no
  // stored day falls back to a long past one and so normally starts with new missions.
  if (PartOr0(oldDay, 0) != today.day || PartOr0(oldDay, 1) != today.month || PartOr0(oldDay, 2) != today.year) {
    newMissions = true;
    newChallenge = true;
    // Stored at once, so a second load on the same day takes the other branch and both flags are
    // false.
    SaveLoadData::SaveData(key::kSaveOldDay, FormatDay(today), true);
  } else {
    newMissions = false;
    newChallenge = false;
  }

  // 15. Missions and challenges.
  dataMissionsUse = SaveLoadData::LoadData(key::kSaveDataMissions, true);
  // Missions and challenges have no default either; nothing stored leaves these texts empty.
  dataChallengeUse = SaveLoadData::LoadData(key::kSaveDataChallenge, true);
  dataMissionsOld = SaveLoadData::LoadData(key::kSaveDataMissionsOld, true);
  dataChallengeOld = SaveLoadData::LoadData(key::kSaveDataChallengeOld, true);

  // 16. First-play bonus and online wins.
  const std::vector<std::string> bonus = SplitList(LoadOr(key::kSaveBonusWinFirst, "0;0;0"));
  // The positions must match the order in which SaveBonusWinFirst joins them. Parts missing from a
  // shorter stored value read as 0.
  bonusFirst = PartOr0(bonus, 0);
  bonusWin = PartOr0(bonus, 1);
  totalWin = PartOr0(bonus, 2);

  // Emitted last, so the fields above are all loaded by the time the event appears.
  if (EventLog::enabled()) EventLog::Emit("profile_loaded", {{"newDay", newMissions}});
}

// ---------------------------------------------------------------- save operations

void Modules::SaveScore() { SaveLoadData::SaveData(key::kSaveScore, FormatBestScore(totalScore), true); }
// The short save methods write the field's present value under the key LoadDataSave reads, so
// change the field first and then call the matching one.
void Modules::SaveCoin() { SaveIntText(key::kSaveCoin, totalCoin); }
void Modules::SaveKey() { SaveIntText(key::kSaveKey, totalKey); }
void Modules::SaveSkis() { SaveIntText(key::kSaveSkis, totalSkis); }
void Modules::SaveHeadStart() { SaveIntText(key::kSaveHeadStart, totalHeadStart); }
void Modules::SaveScoreBooster() { SaveIntText(key::kSaveScoreBooster, totalScoreBooster); }
void Modules::SaveBodyHero() { SaveLoadData::SaveData(key::kSaveBodyHero, codeHeroUse, true); }
void Modules::SaveSkisHero() { SaveLoadData::SaveData(key::kSaveSkisHero, codeSkisUse, true); }
// Rewrites the whole list, not just the newest entry, in the joined form that LoadDataSave splits.
void Modules::SaveListHeroUnlock() { SaveLoadData::SaveData(key::kSaveHeroUnlock, JoinList(listHeroUnlock), true); }
void Modules::SaveListSkisUnlock() { SaveLoadData::SaveData(key::kSaveSkisUnlock, JoinList(listSkisUnlock), true); }
void Modules::SaveLevelPower() { SaveIntText(key::kSaveLevelPower, levelUpgradePower); }
void Modules::SaveLevelMagnet() { SaveIntText(key::kSaveLevelMagnet, levelUpgradeMagnet); }
void Modules::SaveLevelRocket() { SaveIntText(key::kSaveLevelRocket, levelUpgradeRocket); }
void Modules::SaveLevelXPoint() { SaveIntText(key::kSaveLevelXPoint, levelUpgradeXPoint); }
void Modules::SaveLevelCable() { SaveIntText(key::kSaveLevelCable, levelUpgradeCable); }
void Modules::SaveLevelSkis() { SaveIntText(key::kSaveLevelSkis, levelUpgradeSkis); }
// Kept apart from SaveSettingValue, so changing a setting does not touch the flag. LoadDataSave
// calls both in one batch when the language was chosen automatically.
void Modules::SaveCheckLanguage() { SaveIntText(key::kSaveCheckLanguage, autoCheckLang); }

void Modules::SaveSettingValue() {
  // Keeps the array index valid without changing indexLanguage: -1 becomes 0, and an index equal
  // to languageCount becomes the last entry. The count is cast first so that the arithmetic is
  // signed.
  const int language = std::clamp(indexLanguage, 0, static_cast<int>(AllLanguages::languageCount) - 1);
  // Groups the eight values below into one write.
  SaveLoadData::Batch batch;
  // The language is stored as its short code, not its index, because ChooseStartLanguage is given
  // the code on load.
  SaveLoadData::SaveData(key::kSaveSetLanguage, AllLanguages::listLangShort[language], true);
  SaveIntText(key::kSaveSetVolumeBG, volumeBackground);
  SaveIntText(key::kSaveSetVolumeAT, volumeAction);
  SaveIntText(key::kSaveReducedEffect, reducedEffect);
  SaveIntText(key::kSaveSkyEffect, skyEffect);
  SaveIntText(key::kSaveSensitivity, valueSensitivity);
  SaveIntText(key::kSaveCountryEnemy, countryEnemy);
  SaveIntText(key::kSaveCurvedWorld, curvedWorld);
}

void Modules::SaveRateGame() { SaveIntText(key::kSaveRateGame, clickRate); }

void Modules::SaveUseLocation() {
  SaveIntText(key::kSaveUseLocation, useLocation);
  // Applies the choice immediately; otherwise it would take effect only at the next LoadDataSave.
  Platform::Current().location().SetEnabledByUser(useLocation == 1);
}
void Modules::SaveIndexTypeTerrain() { SaveIntText(key::kSaveIndexTypeTerrain, indexTypeTerrain); }
void Modules::SaveIndexRunTerrain() { SaveIntText(key::kSaveIndexRunTerrain, indexRunTerrain); }
void Modules::SavePointRunTerrain() {
  // Anything finer than a thousandth is lost, so a reloaded position can differ slightly from the
  // one in memory.
  SaveLoadData::SaveData(key::kSavePointRunTerrain, FormatThousandths(pointRunTerrain), true);
}
void Modules::SavePointHeroTerrain() {
  SaveLoadData::SaveData(key::kSavePointHeroTerrain, FormatThousandths(pointHeroTerrain), true);
}
void Modules::SaveCodeRunTerrain() { SaveLoadData::SaveData(key::kSaveCodeRunTerrain, listCodeTerrain, true); }
void Modules::SaveGameGuide() { SaveLoadData::SaveData(key::kSaveGameGuide, gameGuide, true); }
void Modules::SaveDataMissions() { SaveLoadData::SaveData(key::kSaveDataMissions, dataMissionsUse, true); }
void Modules::SaveDataChallenge() { SaveLoadData::SaveData(key::kSaveDataChallenge, dataChallengeUse, true); }
void Modules::SaveDataMissionsOld() { SaveLoadData::SaveData(key::kSaveDataMissionsOld, dataMissionsOld, true); }
void Modules::SaveDataChallengeOld() { SaveLoadData::SaveData(key::kSaveDataChallengeOld, dataChallengeOld, true); }

// All three values share one key, so changing any of them rewrites the other two from memory as
// well. LoadDataSave must have run first, or stored values would be overwritten.
void Modules::SaveBonusWinFirst() {
  SaveLoadData::SaveData(key::kSaveBonusWinFirst,
                         FormatInt(bonusFirst) + ";" + FormatInt(bonusWin) + ";" + FormatInt(totalWin), true);
}

// Uses SaveInt like the version code, not the text form of the other counters, so it has to be
// read with LoadInt.
void Modules::SaveTotalUseGame() { SaveLoadData::SaveInt(key::kSaveTotalUseGame, totalUseGame); }

// ---------------------------------------------------------------- reward timestamps

void Modules::SaveNewDateTime(std::string_view firstSave) {
  // The clock is read once, so the six parts belong to the same moment even when a minute or day
  // is just ending.
  const DateTime now = Platform::Current().clock().Now();
  // The order has to match kDateTimeParts and the array in LoadOldDateTime, because parts are
  // paired with key suffixes by position alone. The suffix list must not grow beyond these six
  // entries.
  const int parts[6] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
  // One batch keeps the parts together, so a stored moment does not mix old and new parts.
  SaveLoadData::Batch batch;
  for (size_t i = 0; i < key::kDateTimeParts.size(); ++i)
    SaveLoadData::SaveInt(std::string(firstSave) + std::string(key::kDateTimeParts[i]), parts[i]);
}

// Each missing part takes its value from the present, so a timestamp that was never saved reads as
// now and shows no elapsed time.
DateTime Modules::LoadOldDateTime(std::string_view firstSave) {
  const DateTime now = Platform::Current().clock().Now();
  const int defaults[6] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
  int parts[6];
  for (size_t i = 0; i < key::kDateTimeParts.size(); ++i)
    parts[i] = SaveLoadData::LoadInt(std::string(firstSave) + std::string(key::kDateTimeParts[i]), defaults[i]);
  // Stored parts are the game's own; a part edited out of range falls back to the present moment
  // rather than forming a date that does not exist.
  if (auto made = DateTime::Make(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5])) return *made;
  // Uses the same clock reading as the defaults, with the last member set to 0 instead of copied,
  // as the stored form has only six parts.
  return DateTime{now.year, now.month, now.day, now.hour, now.minute, now.second, 0};
}

}  // namespace qm

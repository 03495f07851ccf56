/*
 * Gives each stored profile value its key as a compile-time string, so the code that writes a
 * value and the code that reads it back cannot drift apart in spelling. The text is what sits in
 * players' storage: changing it leaves the old value behind under the old key, and a load then
 * finds nothing. Since a shadow copy lives under the key plus a suffix, no key may equal another
 * one with that suffix added. The constants fall into scrambled texts, the settings group among
 * them, and plain integers.
 */
#pragma once
// Every key of the player's profile in the preference storage, in one place. Scrambled text values
// also have a shadow copy under the key followed by SaveLoadData::kShadowSuffix; the plain integer
// keys have none.
#include <array>
#include <string_view>

namespace qm::profile_key {

// Scrambled text values.
inline constexpr std::string_view kSaveScore = "SaveScore";
inline constexpr std::string_view kSaveCoin = "SaveCoin";
inline constexpr std::string_view kSaveKey = "SaveKey";
inline constexpr std::string_view kSaveSkis = "SaveSkis";
inline constexpr std::string_view kSaveHeadStart = "SaveHeadStart";
inline constexpr std::string_view kSaveScoreBooster = "SaveScoreBooster";
inline constexpr std::string_view kSaveBodyHero = "SaveBodyHero";
inline constexpr std::string_view kSaveSkisHero = "SaveSkisHero";
inline constexpr std::string_view kSaveHeroUnlock = "SaveHeroUnlock";
inline constexpr std::string_view kSaveSkisUnlock = "SaveSkisUnlock";
inline constexpr std::string_view kSaveLevelPower = "SaveLevelPower";
inline constexpr std::string_view kSaveLevelMagnet = "SaveLevelMagnet";
inline constexpr std::string_view kSaveLevelRocket = "SaveLevelRocket";
inline constexpr std::string_view kSaveLevelXPoint = "SaveLevelXPoint";
inline constexpr std::string_view kSaveLevelCable = "SaveLevelCable";
inline constexpr std::string_view kSaveLevelSkis = "SaveLevelSkis";
inline constexpr std::string_view kSaveCheckLanguage = "SaveCheckLanguage";
// Part of kSettingsKeys, unlike kSaveCheckLanguage above, so the two are not written as one group.
inline constexpr std::string_view kSaveSetLanguage = "SaveSetLanguage";
inline constexpr std::string_view kSaveSetVolumeBG = "SaveSetVolumeBG";
inline constexpr std::string_view kSaveSetVolumeAT = "SaveSetVolumeAT";
inline constexpr std::string_view kSaveReducedEffect = "SaveReducedEffect";
inline constexpr std::string_view kSaveSkyEffect = "SaveSkyEffect";
inline constexpr std::string_view kSaveSensitivity = "SaveSensitivity";
inline constexpr std::string_view kSaveCountryEnemy = "SaveCountryEnemy";
inline constexpr std::string_view kSaveCurvedWorld = "SaveCurvedWorld";
inline constexpr std::string_view kSaveRateGame = "SaveRateGame";
inline constexpr std::string_view kSaveUseLocation = "SaveUseLocation";
// The saved place on the track: Modules::UpdateIndexRunTerrain renews these five values together
// at the end of a run, or leaves them all alone.
inline constexpr std::string_view kSaveIndexTypeTerrain = "SaveIndexTypeTerrain";
inline constexpr std::string_view kSaveIndexRunTerrain = "SaveIndexRunTerrain";
inline constexpr std::string_view kSavePointRunTerrain = "SavePointRunTerrain";
inline constexpr std::string_view kSavePointHeroTerrain = "SavePointHeroTerrain";
inline constexpr std::string_view kSaveCodeRunTerrain = "SaveCodeRunTerrain";
inline constexpr std::string_view kSaveGameGuide = "SaveGameGuide";
inline constexpr std::string_view kSaveOldDay = "SaveOldDay";
inline constexpr std::string_view kSaveDataMissions = "SaveDataMissions";
inline constexpr std::string_view kSaveDataChallenge = "SaveDataChallenge";
inline constexpr std::string_view kSaveDataMissionsOld = "SaveDataMissionsOld";
inline constexpr std::string_view kSaveDataChallengeOld = "SaveDataChallengeOld";
inline constexpr std::string_view kSaveBonusWinFirst = "SaveBonusWinFirst";
// The one scrambled key without the Save prefix, so a search by that prefix misses it.
inline constexpr std::string_view kCodeCountry = "CodeCountry";

// The settings keys, all written together by Modules::SaveSettingValue.
inline constexpr std::array<std::string_view, 8> kSettingsKeys = {
    kSaveSetLanguage, kSaveSetVolumeBG, kSaveSetVolumeAT,  kSaveReducedEffect,
    kSaveSkyEffect,   kSaveSensitivity, kSaveCountryEnemy, kSaveCurvedWorld,
};

// Plain integer values.
inline constexpr std::string_view kSaveVersionCode = "SaveVersionCode";
// LoadInt takes the default to return for a missing key; with no second copy there is nothing to
// compare the number with.
inline constexpr std::string_view kSaveTotalUseGame = "SaveTotalUseGame";
// Reward timestamps: prefix + one of the part names below, six plain integers each.
inline constexpr std::string_view kGetSkis = "GetSkis";
inline constexpr std::string_view kGetKey = "GetKey";
// Joined to each prefix, as in GetSkisYear or GetKeyHour, these make twelve keys. The six parts of
// one timestamp belong in one SaveLoadData::Batch so that they reach storage together.
inline constexpr std::array<std::string_view, 6> kDateTimeParts = {"Year", "Month", "Day", "Hour", "Minute", "Second"};

}  // namespace qm::profile_key

// Reading the profile at start-up, through a real preference file.
#include <gtest/gtest.h>

#include <algorithm>

#include "ProfileFixture.h"
#include "game/core/Modules.h"
#include "game/core/ProfileKeys.h"
#include "game/core/SaveLoadData.h"

namespace qm {
namespace {

using test::ProfileFixture;

// Values go in through SaveLoadData and come out through the load of Modules, with a Restart
// between them in the tests that store first. The device, its clock, its language and the
// preference file come from the base fixture.
class ProfileLoad : public ProfileFixture {
 protected:
  // Writes a value the way this device's game would (scrambled with this device's key).
  void Store(std::string_view key, std::string_view value) {
    // The key is static state of SaveLoadData and must be set before a write. It is taken from the
    // device at this moment, so a test that changes the device id afterwards leaves values written
    // with the old key.
    SaveLoadData::khoaBiMat = device.deviceId.substr(0, 5);
    SaveLoadData::SaveData(key, value);
  }
  void Load() { Modules::LoadDataSave(); }
};

// The defaults in memory and those of a load without saved data are two different sets. Keys go
// from 10 to 0 and head starts from 0 to 3, while skis are 5 in both, so code that runs before the
// load sees other numbers than code after it.
TEST_F(ProfileLoad, FreshInstallBeforeAndAfterTheLoad) {
  EXPECT_EQ(Modules::totalKey, 10);
  EXPECT_EQ(Modules::totalHeadStart, 0);
  EXPECT_EQ(Modules::totalSkis, 5);
  Load();
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(Modules::totalKey, 0);
  EXPECT_EQ(Modules::totalSkis, 5);
  EXPECT_EQ(Modules::totalHeadStart, 3);
  EXPECT_EQ(Modules::totalScoreBooster, 0);
  EXPECT_FLOAT_EQ(Modules::totalScore, 100.0f);
  EXPECT_EQ(Modules::codeHeroUse, "001");
  EXPECT_EQ(Modules::codeSkisUse, "001");
  EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::listSkisUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::indexLanguage, 0);
  EXPECT_EQ(Modules::autoCheckLang, 1);  // an English device keeps asking
  EXPECT_EQ(Modules::valueSensitivity, 60);
  EXPECT_EQ(Modules::gameGuide, "YES");
  EXPECT_EQ(Modules::fbName, "No name");
  EXPECT_TRUE(Modules::newMissions);
  EXPECT_EQ(Modules::bonusFirst, 0);
  // The load has set the key itself, from the first five characters of the device id.
  EXPECT_EQ(SaveLoadData::khoaBiMat, "3f9a1");
}

// Each scrambled value has a companion under the same name with "mh" added. The value counts only
// if both are there.
TEST_F(ProfileLoad, StoredCoinsNeedTheirShadow) {
  Store("SaveCoin", "250");
  Restart();
  Load();
  EXPECT_EQ(Modules::totalCoin, 250);

  // Only the companion goes; the 250 under "SaveCoin" stays in place and must still be ignored.
  prefs().DeleteKey("SaveCoinmh");
  // The deletion has to reach the file before the restart reads it again.
  ASSERT_TRUE(prefs().Save());
  Restart();
  Load();
  EXPECT_EQ(Modules::totalCoin, 0);
}

// The default depends on the field: the first hero for the code, an empty text for the terrain
// list.
TEST_F(ProfileLoad, AValueWithASpaceTakesItsDefault) {
  Store("SaveBodyHero", "00 2");
  Store("SaveCodeRunTerrain", "A1;B 2");
  Restart();
  Load();
  EXPECT_EQ(Modules::codeHeroUse, "001");
  EXPECT_EQ(Modules::listCodeTerrain, "");
}

TEST_F(ProfileLoad, TrackPositionsAreSignedThousandths) {
  Store("SaveVersionCode", "");  // unused text key: the version is a plain integer
  // The load drops the track position when this number is not the current version, so 2 is needed
  // for the values below to survive.
  prefs().SetInt("SaveVersionCode", 2);
  Store("SavePointRunTerrain", "-1500");
  Store("SavePointHeroTerrain", "2250");
  Store("SaveIndexRunTerrain", "12");
  Store("SaveCodeRunTerrain", "T01;T07;T03");
  Restart();
  Load();
  // The stored whole number is divided by 1000: -1500 is -1.5 and 2250 is 2.25.
  EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -1.5f);
  EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 2.25f);
  EXPECT_EQ(Modules::indexRunTerrain, 12);
  EXPECT_EQ(Modules::listCodeTerrain, "T01;T07;T03");
}

TEST_F(ProfileLoad, AnotherProfileVersionLosesOnlyItsTrackPosition) {
  // 1 differs from the current version 2, which makes the load clear the track position and write
  // the new number.
  prefs().SetInt("SaveVersionCode", 1);
  for (auto key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SavePointHeroTerrain"})
    Store(key, "3000");
  Store("SaveCodeRunTerrain", "T01;T02");
  Store("SaveCoin", "777");
  Restart();
  Load();
  EXPECT_EQ(prefs().GetInt("SaveVersionCode"), 2);
  for (auto key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"}) {
    EXPECT_FALSE(prefs().HasKey(key)) << key;
    // The companion key has to go with its value.
    EXPECT_FALSE(prefs().HasKey(std::string(key) + "mh")) << key;
  }
  EXPECT_EQ(Modules::indexTypeTerrain, 0);
  EXPECT_FLOAT_EQ(Modules::pointRunTerrain, 0.0f);
  EXPECT_EQ(Modules::listCodeTerrain, "");
  // The hero's position is not among the cleared keys: its 3000 is still read, as 3.0.
  EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 3.0f);
  EXPECT_EQ(Modules::totalCoin, 777);

  // The same version again keeps everything.
  Store("SaveIndexRunTerrain", "5");
  Restart();
  Load();
  EXPECT_EQ(Modules::indexRunTerrain, 5);
}

// The load compares the saved day with the clock and then stores the current day, so a second load
// on the same day finds nothing new.
TEST_F(ProfileLoad, OnlyTheFirstStartOfADayBringsNewMissions) {
  Load();
  EXPECT_TRUE(Modules::newMissions);
  EXPECT_TRUE(Modules::newChallenge);
  // Reading a value directly needs the right key, just as writing does.
  SaveLoadData::khoaBiMat = "3f9a1";
  EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay"), "14;3;2026");

  // The last second of the same day: only the date counts, not the hours since the last start.
  device.now = "2026-03-14 23:59:59";
  Restart();
  Load();
  EXPECT_FALSE(Modules::newMissions);
  EXPECT_FALSE(Modules::newChallenge);

  // Day, month and year each count on their own.
  for (const char* next : {"2026-03-15 00:00:00", "2026-04-15 08:00:00", "2027-04-15 08:00:00"}) {
    // Each date differs from the one before in a single part. A comparison of the day number alone
    // would miss the step from March 15 to April 15, and one without the year would miss the last.
    device.now = next;
    Restart();
    Load();
    EXPECT_TRUE(Modules::newMissions) << next;
  }
}

TEST_F(ProfileLoad, ProfileOfAnotherDeviceReadsAsDefaults) {
  Store("SaveCoin", "250");
  Store("SaveSkis", "40");
  // The stored values were scrambled with the key of the former id, so under this one they fail
  // the check and the defaults 0 and 5 apply.
  device.deviceId = "77777c0de5b7a2e4f6c8d0b1a3e5f7c9";
  Restart();
  Load();
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(Modules::totalSkis, 5);
  // Only the first five characters make the key.
  device.deviceId = "3f9a1fffffffffffffffffffffffffff";
  Restart();
  Load();
  // The load on the other device did not overwrite the coins, since the old key still finds 250.
  EXPECT_EQ(Modules::totalCoin, 250);
}

// One start of the game: the device's language and the saved choice go in, the language index and
// what is written back come out.
struct LanguageCase {
  const char* systemLanguage;
  const char* savedCode;  // nullptr: none saved
  int expectedIndex;
  const char* storedCode;  // "SaveSetLanguage" afterwards; nullptr: not written
  // 0 once the device's language has been taken over, 1 while later starts may still do so.
  int expectedAutoCheck;
};

class ProfileLanguage : public ProfileLoad, public ::testing::WithParamInterface<LanguageCase> {};

// A supported device language other than English wins over the saved code and is stored with the
// "chosen" mark: Vietnamese over a saved DE gives 10 and "VN". English and unsupported languages
// choose nothing, so the saved code counts, as for Italian with FR, and an unknown code such as XX
// falls back to index 0.
TEST_P(ProfileLanguage, FirstStartPicksTheLanguage) {
  const LanguageCase& c = GetParam();
  device.systemLanguage = c.systemLanguage;
  Restart();
  if (c.savedCode) Store("SaveSetLanguage", c.savedCode);
  Load();
  EXPECT_EQ(Modules::indexLanguage, c.expectedIndex);
  EXPECT_EQ(Modules::autoCheckLang, c.expectedAutoCheck);
  if (c.storedCode) {
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage"), c.storedCode);
    EXPECT_EQ(SaveLoadData::LoadData("SaveCheckLanguage"), "0");
  } else {
    // Without a choice the mark stays unwritten, so the next start looks at the device's language
    // again.
    EXPECT_EQ(SaveLoadData::LoadData("SaveCheckLanguage"), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ProfileLanguage,
    ::testing::Values(LanguageCase{"Korean", nullptr, 8, "KR", 0}, LanguageCase{"English", nullptr, 0, nullptr, 1},
                      LanguageCase{"English", "DE", 3, nullptr, 1}, LanguageCase{"English", "XX", 0, nullptr, 1},
                      LanguageCase{"Italian", "FR", 2, nullptr, 1}, LanguageCase{"Vietnamese", "DE", 10, "VN", 0},
                      LanguageCase{"Unknown", nullptr, 0, nullptr, 1}));

// The language is saved together with all other settings. If the load made the choice before
// reading those settings, it would write defaults over the player's values.
TEST_F(ProfileLoad, AutomaticLanguageChoiceKeepsThePlayersOtherSettings) {
  Store("SaveSetVolumeBG", "0");
  Store("SaveSensitivity", "85");
  Store("SaveCurvedWorld", "0");
  device.systemLanguage = "Japanese";
  Restart();
  Load();
  EXPECT_EQ(Modules::indexLanguage, 7);
  EXPECT_EQ(Modules::volumeBackground, 0);
  EXPECT_EQ(Modules::valueSensitivity, 85);
  EXPECT_EQ(Modules::curvedWorld, 0);
  // The second load reads the file as the choice left it, while the checks above saw only the
  // fields in memory.
  Restart();
  Load();
  EXPECT_EQ(Modules::volumeBackground, 0);
  EXPECT_EQ(Modules::valueSensitivity, 85);
  EXPECT_EQ(Modules::indexLanguage, 7);
  // Chosen once: a device switched back to English keeps Japanese.
  device.systemLanguage = "English";
  Restart();
  Load();
  EXPECT_EQ(Modules::indexLanguage, 7);
}

TEST_F(ProfileLoad, AutomaticLanguageChoiceIsWrittenInOneTransaction) {
  device.systemLanguage = "Korean";
  Restart();
  // The capture has to start before the load, as the write happens inside it.
  CaptureEvents();
  Load();
  ASSERT_EQ(Modules::indexLanguage, 8);
  // A crash between two writes would keep "chosen" without the language: English for good.
  const Json* write = nullptr;
  // Finds the write that carries the "chosen" mark. Each "profile_written" event lists the keys of
  // one transaction.
  for (const Json& e : events()) {
    if (e["event"].AsString() != "profile_written") continue;
    for (const Json& key : e["keys"].AsArray())
      if (key.AsString() == "SaveCheckLanguage") write = &e;
  }
  ASSERT_NE(write, nullptr);
  std::vector<std::string> keys;
  for (const Json& key : (*write)["keys"].AsArray()) keys.push_back(key.AsString());
  // All eight settings must be in that same write, not in a neighbouring one.
  for (const char* settingsKey : {"SaveSetLanguage", "SaveSetVolumeBG", "SaveSetVolumeAT", "SaveReducedEffect",
                                  "SaveSkyEffect", "SaveSensitivity", "SaveCountryEnemy", "SaveCurvedWorld"}) {
    EXPECT_NE(std::find(keys.begin(), keys.end(), settingsKey), keys.end()) << settingsKey;
  }
}

// Puts a distinctive value in each field, runs the save operations, and reads the file back after
// a restart. Nearly all values differ from the defaults, so a save or a read that is missing shows
// up as a default.
TEST_F(ProfileLoad, EverySaveOperationIsReadBackByTheLoad) {
  Modules::totalScore = 4321.4f;
  Modules::totalCoin = 5000;
  Modules::totalKey = 12;
  Modules::totalSkis = 9998;
  Modules::totalHeadStart = 7;
  Modules::totalScoreBooster = 6;
  Modules::codeHeroUse = "004";
  Modules::codeSkisUse = "009";
  Modules::listHeroUnlock = {"001", "004"};
  Modules::listSkisUnlock = {"001", "002", "009"};
  Modules::levelUpgradePower = 1;
  Modules::levelUpgradeMagnet = 2;
  Modules::levelUpgradeRocket = 3;
  Modules::levelUpgradeXPoint = 4;
  Modules::levelUpgradeCable = 5;
  Modules::levelUpgradeSkis = 6;
  // 0 marks the language as already chosen, so the load keeps index 4 and does not ask the device.
  Modules::autoCheckLang = 0;
  Modules::indexLanguage = 4;
  Modules::volumeBackground = 0;
  Modules::volumeAction = 0;
  Modules::reducedEffect = 2;
  Modules::skyEffect = 1;
  Modules::valueSensitivity = 17;
  Modules::countryEnemy = 0;
  Modules::curvedWorld = 0;
  Modules::clickRate = 1;
  Modules::indexTypeTerrain = 3;
  Modules::indexRunTerrain = 41;
  Modules::pointRunTerrain = -123.456f;
  Modules::pointHeroTerrain = 98.7f;
  Modules::listCodeTerrain = "T01;T02";
  Modules::gameGuide = "NO";
  Modules::dataMissionsUse = "1,2,3;4,5,6";
  Modules::dataChallengeUse = "WORD,1";
  Modules::dataMissionsOld = "a;b";
  Modules::dataChallengeOld = "c;d";
  Modules::bonusFirst = 1;
  Modules::bonusWin = 3;
  Modules::totalWin = 11;
  // No load has run in this test, so the key for the saves has to be set by hand.
  SaveLoadData::khoaBiMat = "3f9a1";
  // Without the current version number the load would clear the terrain fields before they could
  // be compared.
  prefs().SetInt("SaveVersionCode", 2);
  // Each entry is a static function without arguments that writes its part of the fields, so they
  // can be run in one loop.
  for (auto save : {Modules::SaveScore,
                    Modules::SaveCoin,
                    Modules::SaveKey,
                    Modules::SaveSkis,
                    Modules::SaveHeadStart,
                    Modules::SaveScoreBooster,
                    Modules::SaveBodyHero,
                    Modules::SaveSkisHero,
                    Modules::SaveListHeroUnlock,
                    Modules::SaveListSkisUnlock,
                    Modules::SaveLevelPower,
                    Modules::SaveLevelMagnet,
                    Modules::SaveLevelRocket,
                    Modules::SaveLevelXPoint,
                    Modules::SaveLevelCable,
                    Modules::SaveLevelSkis,
                    Modules::SaveCheckLanguage,
                    Modules::SaveSettingValue,
                    Modules::SaveRateGame,
                    Modules::SaveIndexTypeTerrain,
                    Modules::SaveIndexRunTerrain,
                    Modules::SavePointRunTerrain,
                    Modules::SavePointHeroTerrain,
                    Modules::SaveCodeRunTerrain,
                    Modules::SaveGameGuide,
                    Modules::SaveDataMissions,
                    Modules::SaveDataChallenge,
                    Modules::SaveDataMissionsOld,
                    Modules::SaveDataChallengeOld,
                    Modules::SaveBonusWinFirst})
    save();
  // The main key holds readable text. The score loses its fraction here, which is why 4321.4 comes
  // back as 4321.0 below.
  EXPECT_EQ(prefs().GetString("SaveScore"), "4321");
  EXPECT_EQ(prefs().GetString("SavePointRunTerrain"), "-123456");
  EXPECT_EQ(prefs().GetString("SaveHeroUnlock"), "001;004");
  // The language is stored as a code and not as its index: 4 is "ES".
  EXPECT_EQ(prefs().GetString("SaveSetLanguage"), "ES");
  // Three counters share one key, in the order bonusFirst, bonusWin, totalWin.
  EXPECT_EQ(prefs().GetString("SaveBonusWinFirst"), "1;3;11");

  Restart();
  Load();
  EXPECT_FLOAT_EQ(Modules::totalScore, 4321.0f);
  EXPECT_EQ(Modules::totalCoin, 5000);
  EXPECT_EQ(Modules::totalKey, 12);
  EXPECT_EQ(Modules::totalSkis, 9998);
  EXPECT_EQ(Modules::totalHeadStart, 7);
  EXPECT_EQ(Modules::totalScoreBooster, 6);
  EXPECT_EQ(Modules::codeHeroUse, "004");
  EXPECT_EQ(Modules::codeSkisUse, "009");
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "004"}));
  EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001", "002", "009"}));
  EXPECT_EQ(Modules::levelUpgradePower, 1);
  EXPECT_EQ(Modules::levelUpgradeMagnet, 2);
  EXPECT_EQ(Modules::levelUpgradeRocket, 3);
  EXPECT_EQ(Modules::levelUpgradeXPoint, 4);
  EXPECT_EQ(Modules::levelUpgradeCable, 5);
  EXPECT_EQ(Modules::levelUpgradeSkis, 6);
  EXPECT_EQ(Modules::autoCheckLang, 0);
  EXPECT_EQ(Modules::indexLanguage, 4);
  EXPECT_EQ(Modules::volumeBackground, 0);
  EXPECT_EQ(Modules::volumeAction, 0);
  EXPECT_EQ(Modules::reducedEffect, 2);
  EXPECT_EQ(Modules::skyEffect, 1);
  EXPECT_EQ(Modules::valueSensitivity, 17);
  EXPECT_EQ(Modules::countryEnemy, 0);
  EXPECT_EQ(Modules::curvedWorld, 0);
  EXPECT_EQ(Modules::clickRate, 1);
  EXPECT_EQ(Modules::indexTypeTerrain, 3);
  EXPECT_EQ(Modules::indexRunTerrain, 41);
  EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -123.456f);
  EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 98.7f);
  EXPECT_EQ(Modules::listCodeTerrain, "T01;T02");
  EXPECT_EQ(Modules::gameGuide, "NO");
  EXPECT_EQ(Modules::dataMissionsUse, "1,2,3;4,5,6");
  EXPECT_EQ(Modules::dataChallengeUse, "WORD,1");
  EXPECT_EQ(Modules::dataMissionsOld, "a;b");
  EXPECT_EQ(Modules::dataChallengeOld, "c;d");
  EXPECT_EQ(Modules::bonusFirst, 1);
  EXPECT_EQ(Modules::bonusWin, 3);
  EXPECT_EQ(Modules::totalWin, 11);
  // The name was not saved, so it is the default text of the loaded language. The language
  // therefore has to be known before this default is chosen.
  EXPECT_EQ(Modules::fbName, "Sin nombre");
}

TEST_F(ProfileLoad, SavesReportTheirKeysButNeverTheirValues) {
  SaveLoadData::khoaBiMat = "3f9a1";
  Modules::totalCoin = 987654;
  CaptureEvents();
  Modules::SaveCoin();
  Modules::SaveSettingValue();
  // Keys come in the order they were written, the coin first and then the settings as one group.
  // The companion keys are not listed.
  EXPECT_EQ(SavedKeys(), (std::vector<std::string>{"SaveCoin", "SaveSetLanguage", "SaveSetVolumeBG", "SaveSetVolumeAT",
                                                   "SaveReducedEffect", "SaveSkyEffect", "SaveSensitivity",
                                                   "SaveCountryEnemy", "SaveCurvedWorld"}));
  // The whole event text is searched, so the amount may not turn up in another field either.
  for (const Json& e : events()) EXPECT_EQ(e.Dump().find("987654"), std::string::npos) << e.Dump();
}

// A timestamp is kept as six separate integers whose keys are the given name plus the part, so
// parts can be missing one by one.
TEST_F(ProfileLoad, RewardTimestampsRoundTripAndMissingPartsReadAsNow) {
  Modules::SaveNewDateTime("GetKey");
  EXPECT_EQ(prefs().GetInt("GetKeyYear"), 2026);
  EXPECT_EQ(prefs().GetInt("GetKeyMonth"), 3);
  EXPECT_EQ(prefs().GetInt("GetKeyDay"), 14);
  EXPECT_EQ(prefs().GetInt("GetKeyHour"), 9);
  EXPECT_EQ(prefs().GetInt("GetKeyMinute"), 26);
  EXPECT_EQ(prefs().GetInt("GetKeySecond"), 53);
  device.now = "2026-05-01 18:00:00";
  Restart();
  EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (DateTime{2026, 3, 14, 9, 26, 53, 0}));
  // Nothing was saved under this name, so every part comes from the clock.
  EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), (DateTime{2026, 5, 1, 18, 0, 0, 0}));
  prefs().DeleteKey("GetKeyHour");
  // Only the missing hour is taken from the clock, 18, and the other parts stay as saved.
  EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (DateTime{2026, 3, 14, 18, 26, 53, 0}));
  prefs().SetInt("GetKeyMonth", 13);
  // A part that is present but impossible makes the whole result the current time, not just the
  // month.
  EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (DateTime{2026, 5, 1, 18, 0, 0, 0}));
}


// The settings file says whether a new profile may use the position; the player's switch, once
// saved, decides from then on, whatever the file says.
TEST_F(ProfileLoad, TheLocationSwitchStartsFromTheSettingsFileUntilThePlayerChooses) {
  // The second round works only if the first load did not save the switch; a stored 0 would
  // override the "true" of the file.
  for (const bool fileSays : {false, true}) {
    settingsText = fileSays ? "location = true\n" : "";
    Restart();
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::useLocation, fileSays ? 1 : 0);
    EXPECT_EQ(Platform::Current().location().IsEnabledByUser(), fileSays);
  }
  Modules::useLocation = 0;
  Modules::SaveUseLocation();
  // The save passes the choice on to the platform at once, without a restart.
  EXPECT_FALSE(Platform::Current().location().IsEnabledByUser());
  Restart();  // the file still says true
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::useLocation, 0);
  EXPECT_FALSE(Platform::Current().location().IsEnabledByUser());
}

}  // namespace
}  // namespace qm

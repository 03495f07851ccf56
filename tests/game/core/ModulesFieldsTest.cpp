/*
 * Drives the fields of Modules by name: a dump of them as JSON, a set from text, a check that
 * performs no set, and the script command "set". Set and CheckSet answer with an empty string for
 * success and a message for a refusal, and the script parser reports the same message with its
 * line number before anything runs. The fields are static and outlive a test, so the fixture puts
 * them back to their defaults before and after each one.
 */
#include "game/core/ModulesFields.h"

#include <gtest/gtest.h>

#include "engine/core/EventLog.h"
#include "engine/core/Script.h"
#include "game/core/Modules.h"

namespace qm {
namespace {

// The event log and the headless flag are process-wide like the fields, so they are switched off
// again for the next test.
class ModulesFieldsTest : public ::testing::Test {
 protected:
  ModulesFieldsTest() { Modules::ResetToDefaults(); }
  ~ModulesFieldsTest() override {
    // The phase test's sink writes to a vector local to its body, which is gone when this
    // destructor runs. Dropping the sink before the reset keeps anything logged there from
    // reaching it.
    EventLog::SetSink(nullptr);
    EventLog::SetEnabled(false);
    ScriptCommands::SetHeadless(false);
    Modules::ResetToDefaults();
  }
};

TEST_F(ModulesFieldsTest, DumpHoldsEveryValueFieldAndNoReference) {
  const Json dump = ModulesFields::Dump();
  EXPECT_EQ(dump["totalKey"].AsNumber(), 10);
  // The field is a float, so as a double it is slightly off 0.78.
  EXPECT_NEAR(dump["speedGame"].AsNumber(), 0.78, 1e-6);
  EXPECT_EQ(dump["statusGame"].AsString(), "menu");
  EXPECT_EQ(dump["codeHeroUse"].AsString(), "001");
  EXPECT_TRUE(dump["allowUseHoverbike"].AsBool());
  EXPECT_EQ(dump["listHeroUnlock"].Size(), 1u);
  EXPECT_EQ(dump["listHeroUnlock"][0].AsString(), "001");
  EXPECT_TRUE(dump["fbHighScore"].IsArray());
  EXPECT_EQ(dump["timeUseSkis"][1].AsNumber(), 12);
  EXPECT_EQ(dump["maxHoverboard"].AsNumber(), 9999);
  EXPECT_EQ(dump["KTCScenes"][0].AsNumber(), 480);
  EXPECT_NEAR(dump["colorListLine"][0].AsNumber(), 235.0 / 255.0, 1e-6);
  for (const char* ref : {"mainCharacter", "audioButton", "listMissions", "poolTerrains", "iconHeadStart"})
    EXPECT_EQ(dump.Find(ref), nullptr) << ref;
  // Every field of the registry is in the dump, once.
  EXPECT_EQ(dump.Size(), ModulesFields::All().size());
}

TEST_F(ModulesFieldsTest, SetChangesNumbersTextsFlagsAndThePhase) {
  EXPECT_EQ(ModulesFields::Set("totalCoin", "1234"), "");
  EXPECT_EQ(Modules::totalCoin, 1234);
  EXPECT_EQ(ModulesFields::Set("speedGame", "1.25"), "");
  EXPECT_FLOAT_EQ(Modules::speedGame, 1.25f);
  EXPECT_EQ(ModulesFields::Set("useMagnet", "true"), "");
  EXPECT_TRUE(Modules::useMagnet);
  EXPECT_EQ(ModulesFields::Set("codeSkisUse", "007"), "");
  EXPECT_EQ(ModulesFields::Set("indexLanguage", "10"), "");
  EXPECT_EQ(Modules::indexLanguage, 10);
  EXPECT_EQ(Modules::codeSkisUse, "007");

  std::vector<std::string> lines;
  EventLog::SetEnabled(true);
  EventLog::SetSink([&](const std::string& l) { lines.push_back(l); });
  EXPECT_EQ(ModulesFields::Set("statusGame", "play"), "");
  // A phase can be given by number too: 5 is over, so the next set by name finds nothing to
  // change. Three sets thus leave two lines.
  EXPECT_EQ(ModulesFields::Set("statusGame", "5"), "");
  EXPECT_EQ(ModulesFields::Set("statusGame", "over"), "");  // no change, no event
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  ASSERT_EQ(lines.size(), 2u);
  const Json first = *Json::Parse(lines[0]);
  EXPECT_EQ(first["event"].AsString(), "phase");
  EXPECT_EQ(first["from"].AsString(), "menu");
  EXPECT_EQ(first["to"].AsString(), "play");
  EXPECT_EQ((*Json::Parse(lines[1]))["to"].AsString(), "over");
}

TEST_F(ModulesFieldsTest, BadSetsNameTheProblemAndChangeNothing) {
  // The problem is only a part of the expected message. Text that does not fit the type fails
  // before the range is looked at: 99999999999 is beyond 32 bits and "is not an integer", 1e99 is
  // beyond a float and "is not a number", while 1e30 fits a float and gets the message about 0 to
  // 10.
  struct Case {
    const char* name;
    const char* value;
    const char* problem;
  } cases[] = {
      {"totalCoins", "5", "no field of Modules is named 'totalCoins'"},
      {"totalCoin", "many", "'many' is not an integer for 'totalCoin'"},
      {"totalCoin", "2.5", "'2.5' is not an integer for 'totalCoin'"},
      {"totalCoin", "99999999999", "is not an integer"},
      {"speedGame", "fast", "is not a number"},
      {"speedGame", "1e99", "is not a number"},
      {"useSkis", "yes", "is not true or false"},
      {"statusGame", "running", "is not a phase name"},
      {"statusGame", "8", "is not a phase name"},
      {"maxHoverboard", "5", "'maxHoverboard' is a constant"},
      {"listHeroUnlock", "001;002", "is a list"},
      {"mainCharacter", "x", "no field of Modules is named 'mainCharacter'"},
      {"indexLanguage", "11", "'indexLanguage' must be 0 to 10"},
      {"indexLanguage", "-1", "'indexLanguage' must be 0 to 10"},
      // Values the runner's arithmetic cannot take: one more stumble step, 2 to the power of the
      // revive count, a run's coins added on top, a speed that jumps the track.
      {"distanceEnemy", "2147483647", "'distanceEnemy' must be 0 to 2, not 2147483647"},
      {"distanceEnemy", "-1", "'distanceEnemy' must be 0 to 2"},
      {"timeSaveMe", "31", "'timeSaveMe' must be 0 to 30"},
      {"totalCoin", "2147483647", "'totalCoin' must be 0 to 999999999"},
      {"totalKey", "-5", "'totalKey' must be 0 to 999999999"},
      {"levelUpgradeMagnet", "11", "'levelUpgradeMagnet' must be 0 to 10"},
      {"volumeAction", "2", "'volumeAction' must be 0 to 1"},
      {"speedGame", "1e30", "'speedGame' must be 0 to 10"},
      {"speedGame", "-0.5", "'speedGame' must be 0 to 10"},
      {"requestTime", "0", "'requestTime' must be 0.01 to 60"},
      {"timeFarEnemy", "2147483647", "'timeFarEnemy' must be 0 to 3600"},
  };
  for (const Case& c : cases) {
    const std::string problem = ModulesFields::Set(c.name, c.value);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << " " << c.value << ": " << problem;
    // The check must word a refusal just as the real set does.
    EXPECT_EQ(problem, ModulesFields::CheckSet(c.name, c.value));
  }
  // These fields were targets of refused sets above, so a set that stored first and checked later
  // would show here.
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

TEST_F(ModulesFieldsTest, EveryNumberFieldTakesItsDefaultAndTheEndsOfItsRange) {
  // The defaults of a brand-new install must be settable, or a script could not put them back.
  for (const ModulesField& f : ModulesFields::All()) {
    // Set refuses constants whatever the value, so their defaults cannot be tried.
    if (f.constant || (f.type != ModulesFieldType::Int && f.type != ModulesFieldType::Float)) continue;
    // The default goes out as JSON text and comes back through the check, so its printed form has
    // to be accepted too.
    const std::string value = ModulesFields::Read(f).Dump();
    EXPECT_EQ(ModulesFields::CheckSet(f.name, value), "") << f.name << " = " << value;
  }
  const struct {
    const char* name;
    const char* value;
  } ends[] = {{"distanceEnemy", "0"},     {"distanceEnemy", "2"}, {"timeSaveMe", "30"},
              {"totalCoin", "999999999"}, {"speedGame", "10"},    {"pointRunTerrain", "-1000000"}};
  for (const auto& e : ends) EXPECT_EQ(ModulesFields::Set(e.name, e.value), "") << e.name << " " << e.value;
  EXPECT_EQ(Modules::totalCoin, 999999999);
  EXPECT_EQ(Modules::timeSaveMe, 30);
}

TEST_F(ModulesFieldsTest, ScriptSetIsCheckedBeforeTheRunAndOnlyHeadless) {
  ModulesFields::RegisterScriptCommands();
  ScriptCommands::SetHeadless(true);
  ScriptParseResult ok = ParseScript("0 set totalKey 3\n0.5 set fbName \"Ann Lee\"\n");
  ASSERT_TRUE(ok.ok()) << ok.error;
  ScriptRunner runner(std::move(ok.lines));
  // Both lines are due by 1.0, the one at 0 and the one at 0.5. The quotes keep Ann Lee one
  // argument.
  runner.RunDue(1.0);
  EXPECT_EQ(Modules::totalKey, 3);
  EXPECT_EQ(Modules::fbName, "Ann Lee");

  EXPECT_EQ(ParseScript("0 set totalKey 3\n1 set totalKey lots\n").error,
            "script:2: set: 'lots' is not an integer for 'totalKey'");
  EXPECT_EQ(ParseScript("1 set nothingHere 3\n").error, "script:1: set: no field of Modules is named 'nothingHere'");
  EXPECT_NE(ParseScript("1 set totalKey\n").error.find("script:1:"), std::string::npos);
  // The flag is looked at while parsing: a line like the one that passed above is now refused,
  // though its field and value are fine.
  ScriptCommands::SetHeadless(false);
  EXPECT_EQ(ParseScript("1 set totalKey 3\n").error, "script:1: 'set' works only with --headless");
}

}  // namespace
}  // namespace qm

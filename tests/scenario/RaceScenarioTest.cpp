// Online races through the real headless game and the standalone score server on 127.0.0.1: a
// race against a recorded ghost, decided where the recording ends or by the first crash, and two
// games paired in one room, each seeing the other's view, the first to crash losing. The race
// starts from the menu's online button as a player starts it. Pictures of the race and of its
// result stay in the build folder (race-*.png) to be looked at.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "RunGame.h"
#include "ScoreServerProcess.h"
#include "engine/platform/WebClient.h"

namespace qm::test {
namespace {

constexpr const char* kOnlineButton = "MainGame/UI/ContainMainGame/ContainUIMenu/ButtonOnline";
constexpr const char* kQuickRace = "MainGame/DialogCanvas/FindOpponentsBox/Box/ButtonQuickRace";
constexpr const char* kRooms = "MainGame/DialogCanvas/FindOpponentsBox/Box/ButtonRooms";
constexpr const char* kResultOkay = "MainGame/DialogCanvas/ResultOnlineBox/Box/ButtonOkay";

// The menu settles, the player opens the find-opponent dialog and joins `room` (the quick race
// joins Room1; the others through the room dialog).
std::string JoinLines(const std::string& name, int room = 1, bool friends = false) {
  std::string lines = "3.3 set gameGuide NO\n3.3 set bonusFirst 1\n3.3 set fbName " + name + "\n" +
                      (friends ? "3.3 set countryEnemy 0\n" : "") + "3.5 click " + std::string(kOnlineButton) + "\n";
  if (room == 1) return lines + "4.2 click " + kQuickRace + "\n";
  return lines + "4.2 click " + kRooms + "\n4.9 click MainGame/DialogCanvas/RoomBox/Box/ButtonRoom" +
         std::to_string(room) + "\n";
}

std::vector<std::string> GameArgs(const TempDir& data, const std::string& device, const std::string& server,
                                  const std::string& script, const std::string& language = "English") {
  return {"--headless",  "--log-events", "--seed",       "7",
          "--data-dir",  (data.path() / "profile").string(),
          "--device-id", device,         "--system-language", language,
          "--config",    data.Write("settings.toml", "scoreServer = \"" + server + "\"\n").string(),
          "--script",    data.Write("script.txt", script).string()};
}

// The `race` events of a run with the given status.
std::vector<const Json*> RaceEvents(const GameRun& run, const std::string& status) {
  std::vector<const Json*> found;
  for (const Json* e : run.Events("race"))
    if (const Json* s = e->Find("status"); s && s->AsString() == status) found.push_back(e);
  return found;
}

const Json* LastDump(const GameRun& run) {
  const auto dumps = run.Events("dump");
  return dumps.empty() ? nullptr : dumps.back();
}

// Keeps a recorded run on the server as another player's, the way a finished run is kept.
void RecordGhost(const ScoreServerProcess& server, const std::string& seconds) {
  WebClient web;
  WebRequest request = web.PostForm(server.BaseAddress() + "/RaceRunQM.php", {{"table", "useQuillmarsh"},
                                                                              {"idUser", "device-gus"},
                                                                              {"name", "Gus"},
                                                                              {"country", "Null"},
                                                                              {"seconds", seconds}});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
    web.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(request.IsDone());
  ASSERT_EQ(request.Text(), "Done") << request.ErrorMessage();
}

struct GhostCase {
  const char* name;
  const char* seconds;  // the ghost's score at each second
  const char* result;
  const char* language;
  const char* code;
};

class GhostRaceScenario : public ::testing::TestWithParam<GhostCase> {};

// Nobody else comes within the room's second, so the player races Gus's recording. Without input
// seed 7's runner meets the oncoming train about 17 s into the run: a 6-second ghost is outrun,
// a 60-second one is not.
TEST_P(GhostRaceScenario, TheGhostRaceIsDecidedWhereTheRecordingEndsOrByTheFirstCrash) {
  const GhostCase& c = GetParam();
  ScoreServerProcess server("racePairSeconds = 1\n");
  RecordGhost(server, c.seconds);
  TempDir data;
  const auto folder = PictureFolder(data);
  const std::string tag = std::string(c.name) + "-" + c.code;
  const std::string script = JoinLines("Ann") + "9 screenshot \"" + (folder / ("race-ghost-" + tag + ".png")).string() +
                             "\"\n30 screenshot \"" + (folder / ("race-result-ghost-" + tag + ".png")).string() +
                             "\"\n30 dump\n31 click " + kResultOkay + "\n32 dump\n33 quit\n";
  const GameRun run = RunGame(GameArgs(data, "device-ann", server.BaseAddress(), script, c.language), 180);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_TRUE(run.Events("click_failed").empty());

  ASSERT_EQ(RaceEvents(run, "joined").size(), 1u);
  const auto racing = RaceEvents(run, "racing");
  ASSERT_EQ(racing.size(), 1u);
  EXPECT_EQ((*racing[0])["opponent"].AsString(), "ghost");
  EXPECT_EQ((*racing[0])["name"].AsString(), "Gus");
  const auto decided = RaceEvents(run, "decided");
  ASSERT_EQ(decided.size(), 1u);
  EXPECT_EQ((*decided[0])["result"].AsString(), c.result);
  const bool win = std::string(c.result) == "win";
  // A win is decided at the ghost's last second, with the ghost's last score; a loss at the crash.
  if (win)
    EXPECT_EQ((*decided[0])["opponentScore"].AsNumber(), 30);
  else
    EXPECT_LT((*decided[0])["opponentScore"].AsNumber(), 3000);
  EXPECT_EQ(run.HasEvent("crash"), !win);
  // The run started as a tap starts it, raced without the save-me offer.
  EXPECT_TRUE(run.HasEvent("run_started"));
  EXPECT_FALSE(run.HasEvent("game_over"));

  const Json* during = run.Events("dump").empty() ? nullptr : run.Events("dump").front();
  ASSERT_NE(during, nullptr);
  EXPECT_EQ((*during)["modules"]["winNow"].AsNumber(), win ? 1 : 0);
  EXPECT_EQ((*during)["modules"]["loseNow"].AsNumber(), win ? 0 : 1);
  EXPECT_EQ((*during)["modules"]["totalWin"].AsNumber(), win ? 1 : 0);
  EXPECT_FALSE((*during)["modules"]["startViewOnline"].AsBool());
  // The okay button banks the run and goes back to the menu.
  const Json* after = LastDump(run);
  EXPECT_EQ((*after)["modules"]["statusGame"].AsString(), "menu");
  EXPECT_EQ((*after)["modules"]["totalCoin"].AsNumber(),
            (*during)["modules"]["totalCoin"].AsNumber() + (*during)["modules"]["coinPlayer"].AsNumber());
}

INSTANTIATE_TEST_SUITE_P(Results, GhostRaceScenario,
                         ::testing::Values(GhostCase{"win", "0,5,10,15,20,25,30", "win", "English", "en"},
                                           GhostCase{"lose", "0,100,200,300,400,500,600,700,800,900,1000,1100,1200,"
                                                             "1300,1400,1500,1600,1700,1800,1900,2000,2100,2200,"
                                                             "2300,2400,2500,2600,2700,2800,2900,3000",
                                                     "lose", "Arabic", "ar"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two games started together join Room2; whoever joins first waits (the server's pair wait is a
// minute, so a slow start on a loaded machine still pairs). Ann plays in English and Bo in Arabic,
// so their countries differ (each guessed from the device language) and both race friends: anyone
// in the named room. Ann's bot dodges while Bo, without input, meets a barrier: Bo loses, Ann
// wins, and each saw the other's view on the way.
TEST(RaceScenario, TwoGamesInOneRoomRaceEachOtherAndTheFirstToCrashLoses) {
  ScoreServerProcess server("racePairSeconds = 60\n");
  TempDir annData, boData;
  const auto folder = PictureFolder(annData);
  const auto shot = [&](const std::string& name) { return "\"" + (folder / ("race-" + name + ".png")).string() + "\""; };
  // Game time keeps pace with real time from the join to the result; the rest runs ahead.
  const std::string ann = JoinLines("Ann", 2, true) + "5 bot on\n" + "17 screenshot " + shot("view-en") +
                          "\n90 screenshot " + shot("result-win-en") + "\n90 dump\n91 quit\n";
  const std::string bo = JoinLines("Bo", 2, true) + "17 screenshot " + shot("view-ar") + "\n90 screenshot " +
                         shot("result-lose-ar") + "\n90 dump\n91 quit\n";
  auto annRun = std::async(std::launch::async, [&] {
    return RunGame(GameArgs(annData, "device-ann", server.BaseAddress(), ann, "English"), 400);
  });
  auto boRun = std::async(std::launch::async, [&] {
    return RunGame(GameArgs(boData, "device-bo", server.BaseAddress(), bo, "Arabic"), 400);
  });
  const GameRun annGame = annRun.get();
  const GameRun boGame = boRun.get();
  ASSERT_EQ(annGame.exitStatus, 0) << annGame.stderrText;
  ASSERT_EQ(boGame.exitStatus, 0) << boGame.stderrText;

  const struct {
    const GameRun& run;
    const char* opponent;
    const char* result;
  } sides[] = {{annGame, "Bo", "win"}, {boGame, "Ann", "lose"}};
  for (const auto& side : sides) {
    SCOPED_TRACE(side.result);
    EXPECT_TRUE(side.run.Events("click_failed").empty());
    const auto racing = RaceEvents(side.run, "racing");
    ASSERT_EQ(racing.size(), 1u) << server.Log();
    EXPECT_EQ((*racing[0])["opponent"].AsString(), "player");
    EXPECT_EQ((*racing[0])["name"].AsString(), side.opponent);
    EXPECT_EQ((*racing[0])["room"].AsString(), "Room2");
    const auto decided = RaceEvents(side.run, "decided");
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ((*decided[0])["result"].AsString(), side.result);
    // Snapshots went out and came in, and each decoded.
    bool sent = false, received = false;
    for (const Json* e : side.run.Events("snapshot")) {
      EXPECT_EQ(e->Find("status"), nullptr) << e->Dump();
      const Json* direction = e->Find("direction");
      if (!direction) continue;
      sent = sent || direction->AsString() == "sent";
      received = received || direction->AsString() == "received";
      EXPECT_GT((*e)["bytes"].AsNumber(), 100);
    }
    EXPECT_TRUE(sent);
    EXPECT_TRUE(received);
  }
  const Json* annDump = LastDump(annGame);
  ASSERT_NE(annDump, nullptr);
  EXPECT_EQ((*annDump)["modules"]["winNow"].AsNumber(), 1);
  EXPECT_EQ((*annDump)["modules"]["totalWin"].AsNumber(), 1);
  EXPECT_EQ((*annDump)["modules"]["statusGame"].AsString(), "stop");
  const Json* boDump = LastDump(boGame);
  ASSERT_NE(boDump, nullptr);
  EXPECT_EQ((*boDump)["modules"]["loseNow"].AsNumber(), 1);
  EXPECT_EQ((*boDump)["modules"]["winNow"].AsNumber(), 0);
}

}  // namespace
}  // namespace qm::test

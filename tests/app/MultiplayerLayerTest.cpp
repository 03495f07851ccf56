// The multiplayer layer against the real score server on 127.0.0.1: two players paired in one
// room, a race against a recorded ghost, and replies the layer must not take at their word.
#include "engine/platform/Multiplayer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "TempFolder.h"
#include "server/ScoreServer.h"

namespace qm {
namespace {

using Clock = std::chrono::steady_clock;

int64_t SystemMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

class MultiplayerLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server::ServerConfig config = server::DefaultServerConfig();
    // Port 0 lets the system pick a free port; Start returns the one it got.
    config.port = 0;
    config.database = "sqlite:" + (folder_ / "scores.sqlite").string();
    config.idHashKey = "test-key-0123456789-0123456789-0123456789";
    config.rateLimitPerSecond = 0;
    server::ServerHooks hooks;
    // The server's clock is the real one plus a offset the test can raise. The server reads it
    // while the test thread runs on, which is why the offset is atomic.
    hooks.nowMicros = [this] { return SystemMicros() + skippedMicros_.load(); };
    server_ = std::make_unique<server::ScoreServer>(config, hooks);
    base_ = "http://127.0.0.1:" + std::to_string(server_->Start());
  }

  // Frames until `done` holds, each polling the web client and updating the layers; false after
  // ten seconds of real time.
  bool RunUntil(const std::function<bool()>& done, const std::function<void()>& frame) {
    // The condition is tested before the deadline and before a frame, so one that already holds
    // runs no frame at all.
    const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (Clock::now() > end) return false;
      web_.Poll();
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  double Now() const { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }
  // The server's rooms see the pair time pass at once.
  void SkipThePairTime() { skippedMicros_ += 5'000'000; }

  // Members are destroyed in reverse order: the server goes before the clock offset its hook reads
  // and before the folder that holds its database.
  test::TempFolder folder_;
  std::atomic<int64_t> skippedMicros_{0};
  std::unique_ptr<server::ScoreServer> server_;
  std::string base_;
  WebClient web_;
};

const RacePlayer kAnn{"device-ann", "Ann", "DE", true};
const RacePlayer kBo{"device-bo", "Bo", "DE", true};

// The argument is a fill value, not a size: FakeJpegOfSize(1) and FakeJpegOfSize(2) differ in two
// bytes only, enough to tell whose picture arrived.
std::vector<uint8_t> FakeJpegOfSize(uint8_t fill) {
  // The server checks the frame header; these bytes are a 60 x 80 baseline JPEG's skeleton.
  std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 80, 0x00, 60, 0x01, 0x01, 0x11, 0x00};
  jpeg.insert(jpeg.end(), {0xFF, 0xDA, 0x00, 0x02, fill, fill, 0xFF, 0xD9});
  return jpeg;
}

TEST_F(MultiplayerLayerTest, TwoPlayersInOneRoomSeeEachOthersViewAndTheFirstToCrashLoses) {
  MultiplayerLayer ann(web_, base_);
  MultiplayerLayer bo(web_, base_);
  ann.Join("Room7", kAnn);
  bo.Join("Room7", kBo);
  bool boCrashed = false;
  // The lambda holds boCrashed by reference, so setting the flag further down makes the next
  // frames report the crash.
  const auto frame = [&] {
    ann.Update(Now(), 1.0, 300, false);
    bo.Update(Now(), 1.0, 200, boCrashed);
  };
  ASSERT_TRUE(RunUntil([&] { return ann.Stage() == RaceStage::Racing && bo.Stage() == RaceStage::Racing; }, frame))
      << ann.Error() << bo.Error();
  EXPECT_EQ(ann.Opponent(), RaceOpponent::Player);
  EXPECT_EQ(ann.OpponentName(), "Bo");
  ann.SendSnapshot(FakeJpegOfSize(1));
  bo.SendSnapshot(FakeJpegOfSize(2));
  std::vector<uint8_t> seenByAnn, seenByBo;
  // Each layer gets its picture in a frame of its own, so both are asked in every frame until both
  // vectors are filled.
  ASSERT_TRUE(RunUntil([&] { return !seenByAnn.empty() && !seenByBo.empty(); },
                       [&] {
                         frame();
                         ann.TakeOpponentSnapshot(seenByAnn);
                         bo.TakeOpponentSnapshot(seenByBo);
                       }));
  EXPECT_EQ(seenByAnn, FakeJpegOfSize(2));
  EXPECT_EQ(seenByBo, FakeJpegOfSize(1));
  // Ann's score reaches Bo through the server, so it takes some frames to show.
  EXPECT_TRUE(RunUntil([&] { return bo.OpponentScore() == 300; }, frame));

  boCrashed = true;
  ASSERT_TRUE(RunUntil([&] { return ann.Stage() == RaceStage::Decided && bo.Stage() == RaceStage::Decided; }, frame));
  EXPECT_EQ(ann.Result(), RaceResult::Win);
  EXPECT_EQ(bo.Result(), RaceResult::Lose);
}

// The recording gives the ghost 0, 15, 40 and 70 points at seconds 0 to 3. The race is run twice
// against it: once Ann outlasts the recording, once she crashes before its end.
TEST_F(MultiplayerLayerTest, AGhostRaceIsDecidedWhereTheRecordingEndsOrByTheFirstCrash) {
  MultiplayerLayer recorder(web_, base_);
  recorder.RecordRun({"device-ghost", "Gus", "DE", true}, {0, 15, 40, 70});
  ASSERT_TRUE(RunUntil([&] { return !recorder.Recording(); }, [&] { recorder.Update(Now(), 0, 0, false); }));
  ASSERT_EQ(recorder.RecordError(), "");

  for (const bool crashFirst : {false, true}) {
    SCOPED_TRACE(crashFirst ? "crashing at 2.5 s" : "running on");
    MultiplayerLayer ann(web_, base_);
    ann.Join("Room1", kAnn);
    ASSERT_TRUE(RunUntil([&] { return ann.Stage() == RaceStage::Waiting; }, [&] { ann.Update(Now(), 0, 0, false); }));
    // The clock may jump only once the layer is waiting. A skip before the join reached the server
    // would count into the join's own time, and the full pair time would still lie ahead.
    SkipThePairTime();
    ASSERT_TRUE(RunUntil([&] { return ann.Stage() != RaceStage::Waiting; }, [&] { ann.Update(Now(), 0, 0, false); }));
    ASSERT_EQ(ann.Stage(), RaceStage::Racing) << ann.Error();
    EXPECT_EQ(ann.Opponent(), RaceOpponent::Ghost);
    EXPECT_EQ(ann.OpponentName(), "Gus");
    // From here the test passes the race time itself and no longer polls the web client. The
    // ghost's score is that of the last whole second: 1.5 s gives entry 1, which is 15, and 2.5 s
    // gives entry 2, which is 40.
    ann.Update(Now(), 1.5, 20, false);
    EXPECT_EQ(ann.OpponentScore(), 15);
    ann.Update(Now(), 2.5, 30, crashFirst);
    EXPECT_EQ(ann.OpponentScore(), 40);
    EXPECT_EQ(ann.Result(), crashFirst ? RaceResult::Lose : RaceResult::None);
    ann.Update(Now(), 3.0, 50, false);  // the ghost's last second
    EXPECT_EQ(ann.Stage(), RaceStage::Decided);
    // Running on to the end of the recording wins even with 50 points against the ghost's 70; the
    // scores do not decide. After a crash the result stays Lose and the ghost's score stays at the
    // 40 it had then.
    EXPECT_EQ(ann.Result(), crashFirst ? RaceResult::Lose : RaceResult::Win);
    EXPECT_EQ(ann.OpponentScore(), crashFirst ? 40 : 70);
  }
}

// The fixture's database is new for each test and no run is recorded here, so once the pair time
// is over there is neither a player nor a ghost to race.
TEST_F(MultiplayerLayerTest, NobodyAndNoGhostMeansNoOpponent) {
  MultiplayerLayer ann(web_, base_);
  ann.Join("Room1", kAnn);
  ASSERT_TRUE(RunUntil([&] { return ann.Stage() == RaceStage::Waiting; }, [&] { ann.Update(Now(), 0, 0, false); }));
  SkipThePairTime();
  ASSERT_TRUE(RunUntil([&] { return ann.Stage() != RaceStage::Waiting; }, [&] { ann.Update(Now(), 0, 0, false); }));
  EXPECT_EQ(ann.Stage(), RaceStage::NoOpponent) << ann.Error();
}

struct OddReply {
  const char* join;
  const char* state;
  const char* error;
};

TEST(MultiplayerLayerReplies, RepliesOutOfTheProtocolFailTheRaceAndSayWhy) {
  // The first case fails at the join, on its short token, so its state reply plays no part. The
  // others join with a token of 32 characters and fail on one bad field: a negative score, a
  // second that is not a number, a last word other than those known.
  const std::vector<OddReply> cases = {
      {"wait;short", "wait", "joining the room failed: unexpected reply (wait;short)"},
      {"wait;0123456789abcdef0123456789abcdef", "race;Bo;DE;-5;on",
       "asking for the race failed: unexpected reply (race;Bo;DE;-5;on)"},
      {"wait;0123456789abcdef0123456789abcdef", "ghost;Gus;DE;1,x",
       "asking for the race failed: unexpected reply (ghost;Gus;DE;1,x)"},
      {"wait;0123456789abcdef0123456789abcdef", "race;Bo;DE;5;maybe",
       "asking for the race failed: unexpected reply (race;Bo;DE;5;maybe)"},
  };
  for (const OddReply& c : cases) {
    SCOPED_TRACE(c.state);
    httplib::Server odd;
    odd.Post("/RaceJoinQM.php",
             [&](const httplib::Request&, httplib::Response& res) { res.set_content(c.join, "text/plain"); });
    odd.Post("/RaceStateQM.php",
             [&](const httplib::Request&, httplib::Response& res) { res.set_content(c.state, "text/plain"); });
    const int port = odd.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { odd.listen_after_bind(); });
    WebClient web;
    MultiplayerLayer layer(web, "http://127.0.0.1:" + std::to_string(port));
    layer.Join("Room1", kAnn);
    const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
    // The layer's clock is made up here: each frame adds half a second but takes about 2 ms, so
    // waits the layer measures by it pass quickly.
    double now = 0;
    while (layer.Stage() != RaceStage::Failed && Clock::now() < end) {
      web.Poll();
      layer.Update(now += 0.5, 0, 0, false);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // These checks must not be ASSERTs: returning here would destroy a thread that is still
    // joinable, which ends the whole process.
    EXPECT_EQ(layer.Stage(), RaceStage::Failed);
    EXPECT_EQ(layer.Error(), c.error);
    // The serving thread returns from listen_after_bind only after stop, so stop has to come
    // before join. The join also keeps the handlers from outliving the case and the server they
    // refer to.
    odd.stop();
    serving.join();
  }
}

}  // namespace
}  // namespace qm

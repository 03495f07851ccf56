// Clip player: clips by name, per-clip speed and wrap mode, once-clips that stop on their last
// frame, clip events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"

namespace qm::test {
namespace {

using anim::ClipBuilder;
using anim::ClipPlayer;
using anim::Property;
using anim::WrapMode;

// Turns Footstep messages into log lines, so a test can compare which events fired, in what order
// and with which argument. The handler writes through the log pointer without a check, so the
// pointer must be set before a clip with events plays. It also expects the message argument to
// hold an int.
class EventCatcher : public ComponentOf<EventCatcher> {
 public:
  std::vector<std::string>* log = nullptr;
  EventCatcher() {
    RegisterMessage("Footstep", [](Component& c, const MessageArg& arg) {
      static_cast<EventCatcher&>(c).log->push_back("Footstep " + std::to_string(std::get<int>(arg)));
    });
  }
};

class ClipPlayerTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject& hero = engine.CreateObject("Hero");
  // Hero, Body and Arm form a chain, so the clip path "Body/Arm" is resolved from the object that
  // carries the player. These references are initialised in declaration order, so engine must stay
  // above them.
  GameObject& arm = engine.CreateObject("Arm", &engine.CreateObject("Body", &hero));
  ClipPlayer& player = hero.AddComponent<ClipPlayer>();
  std::vector<std::string> log;

  void SetUp() override {
    hero.AddComponent<EventCatcher>().log = &log;
    // Raises the arm from 0 to 90 degrees over a second; events at 0.25 (arg 1) and 1.0 (arg 2).
    player.AddClip(ClipBuilder("Wave", 1.0f)
                       .Key("Body/Arm", Property::Rotation, 0.0f, Vec3(0, 0, 0))
                       .Key("Body/Arm", Property::Rotation, 1.0f, Vec3(0, 0, 90))
                       .Event(0.25f, "Footstep", 1)
                       .Event(1.0f, "Footstep", 2)
                       .Build());
    // The empty path targets the hero itself. The event sits at time 0, so it marks the start of a
    // pass, where Wave's last event marks the end.
    player.AddClip(ClipBuilder("Run", 0.5f)
                       .Loop()
                       .Key("", Property::Position, 0.0f, Vec3(0, 0, 0))
                       .Key("", Property::Position, 0.5f, Vec3(0, 1, 0))
                       .Event(0.0f, "Footstep", 0)
                       .Build());
  }
  float ArmAngle() const { return arm.transform().localEulerAngles().z; }
  void RunFrames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
};

TEST_F(ClipPlayerTest, OnceClipEndsOnItsLastFrameAndReportsStopped) {
  ASSERT_TRUE(player.Play("Wave"));
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_TRUE(player.IsPlaying("Wave"));
  RunFrames(5);
  // Five frames of 0.1 s reach 0.5 s, half of the 0 to 90 degree turn.
  EXPECT_NEAR(ArmAngle(), 45.0f, 0.01f);
  EXPECT_TRUE(player.IsPlaying());
  RunFrames(6);  // past the end
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.playingClip(), "");
  EXPECT_NEAR(ArmAngle(), 90.0f, 0.01f);
  RunFrames(3);
  EXPECT_NEAR(ArmAngle(), 90.0f, 0.01f);  // nothing moves it back
  // The event at 1.0 lies exactly on the clip's end and must still fire, though the frames step
  // past it. The three idle frames afterwards add nothing to the log.
  EXPECT_EQ(log, (std::vector<std::string>{"Footstep 1", "Footstep 2"}));
  // Played again, it starts over from the beginning.
  player.Play("Wave");
  RunFrames(1);
  // One frame gives 0.1 x 90 = 9 degrees, which shows that the clip's time went back to 0 after it
  // ended.
  EXPECT_NEAR(ArmAngle(), 9.0f, 0.01f);
}

TEST_F(ClipPlayerTest, SpeedTimeAndWrapModeArePerClip) {
  ClipPlayer::State* wave = player.GetState("Wave");
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->length(), 1.0f);
  wave->speed = 2.0f;
  wave->time = 0.25f;
  player.Play("Wave");
  EXPECT_NEAR(ArmAngle(), 22.5f, 0.01f);  // applied at once at its time
  RunFrames(2);                           // 0.25 + 2 x 0.1 x 2
  // 0.65 x 90 = 58.5 degrees.
  EXPECT_NEAR(ArmAngle(), 58.5f, 0.01f);
  // The mode changes while the clip plays and counts from the next frame on, with no new call to
  // Play.
  wave->wrapMode = WrapMode::Loop;
  RunFrames(3);  // 0.65 + 0.6 = 1.25 -> 0.25
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NEAR(ArmAngle(), 22.5f, 0.01f);
  // A failed Play must leave the running clip alone.
  EXPECT_EQ(player.Play("Missing"), false);
  EXPECT_TRUE(player.IsPlaying("Wave"));
}

TEST_F(ClipPlayerTest, PlayingAClipStopsTheOneBefore) {
  player.Play("Wave");
  RunFrames(3);
  player.Play("Run");
  EXPECT_FALSE(player.IsPlaying("Wave"));
  EXPECT_EQ(player.GetState("Wave")->time, 0.0f);  // stopped clips rewind
  const float armBefore = ArmAngle();
  RunFrames(12);  // 1.2 s of a 0.5 s loop
  EXPECT_TRUE(player.IsPlaying("Run"));
  // 1.2 s is two passes of 0.5 s plus 0.2 s, and 0.2 / 0.5 of the way from 0 to 1 is 0.4.
  EXPECT_NEAR(hero.transform().localPosition().y, 0.4f, 1e-4f);
  // Exact equality holds because Run has no key for the arm and the stopped Wave no longer writes
  // to it. Rewinding a stopped clip resets its time, not the pose.
  EXPECT_EQ(ArmAngle(), armBefore);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(ClipPlayerTest, LoopEventsFireOncePerPass) {
  player.Play("Run");
  RunFrames(12, 0.1);  // passes at 0, 0.5 and 1.0
  EXPECT_EQ(log, (std::vector<std::string>{"Footstep 0", "Footstep 0", "Footstep 0"}));
}

TEST_F(ClipPlayerTest, UnscaledPlayersRunWhileTheGameIsPaused) {
  // With a time scale of 0 the scaled frame time is 0, so the arm stays at its first key until the
  // player changes clocks.
  engine.time().timeScale = 0.0f;
  player.Play("Wave");
  RunFrames(2);
  EXPECT_NEAR(ArmAngle(), 0.0f, 0.01f);
  player.useUnscaledTime = true;
  RunFrames(2);
  // Only the two frames after the switch count: 0.2 s x 90 = 18 degrees. The paused frames are not
  // made up for.
  EXPECT_NEAR(ArmAngle(), 18.0f, 0.01f);
}

}  // namespace
}  // namespace qm::test

// The run camera: hand-over from the menu animator, the follow spring and its smoothing time, the
// fixed view, the ceiling adjustment and the return to the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "RunnerFixture.h"
#include "engine/anim/Animator.h"
#include "game/runner/CameraController.h"
#include "game/world/ItemInformation.h"

namespace qm::test {
namespace {

constexpr double kDt = 1.0 / 60.0;
const Vec3 kOffset{0.0f, 4.5f, -7.0f};
const Vec3 kAngles{17.0f, 0.0f, 0.0f};

class CameraFollow : public RunnerWorld {
 protected:
  // A camera with a menu animator ("CameraMenu" until "TriPlay", then "CameraMenuRun") and a
  // plain target object registered as the main character.
  void SetUp() override {
    Engine::BuildScope build(engine);
    auto ctl = std::make_shared<anim::AnimatorController>();
    ctl->AddState("CameraMenu");
    ctl->AddState("CameraMenuRun");
    ctl->AddTransition("CameraMenu", "CameraMenuRun", "TriPlay");
    GameObject& cam = engine.CreateObject("Main Camera");
    animator = &cam.AddComponent<anim::Animator>();
    animator->SetController(ctl);
    camera = &cam.AddComponent<CameraController>();
    camera->originPoint = kOffset;
    camera->originAngle = kAngles;
    target = &engine.CreateObject("Target");
    Modules::mainCharacter = target;
  }

  // Plays the menu swing and waits for the hand-over.
  void StartFollowing() {
    Run(2, kDt);
    animator->SetTrigger("TriPlay");
    ASSERT_GT(RunUntil([&] { return camera->mesStartFollow; }, 1.0, kDt), 0.0);
  }
  // Lets the camera settle on its goal.
  void Settle() { RunSeconds(4.0, kDt); }
  Vec3 CamPos() const { return camera->transform().position(); }

  anim::Animator* animator = nullptr;
  CameraController* camera = nullptr;
  GameObject* target = nullptr;
};

TEST_F(CameraFollow, PollsEveryTenthOfASecondUntilTheAnimatorReachesTheRunState) {
  RunSeconds(1.0, kDt);
  EXPECT_FALSE(camera->mesStartFollow);
  EXPECT_TRUE(camera->IsInvoking(CameraController::kCheckDoneAnimation));
  const Vec3 menuPos = CamPos();
  target->transform().SetPosition({5.0f, 0.0f, 0.0f});
  RunSeconds(0.5, kDt);
  EXPECT_EQ(CamPos(), menuPos) << "no following before the hand-over";

  animator->SetTrigger("TriPlay");
  const double took = RunUntil([&] { return camera->mesStartFollow; }, 1.0, kDt);
  ASSERT_GT(took, 0.0);
  EXPECT_LE(took, CameraController::kPollSeconds + 2 * kDt);
  EXPECT_FALSE(animator->enabled());
  EXPECT_EQ(camera->objectFollow.get(), target);
  EXPECT_EQ(camera->deltaPoint, kOffset);
  EXPECT_EQ(camera->originDeltaPoint, kOffset);
  EXPECT_EQ(camera->deltaAngle, kAngles);
  EXPECT_FALSE(camera->IsInvoking(CameraController::kCheckDoneAnimation));
  EXPECT_EQ(Events("camera_follow").size(), 1u);

  Settle();
  const Vec3 p = CamPos();
  EXPECT_NEAR(p.x, 5.0f + kOffset.x, 1e-3f);
  EXPECT_NEAR(p.y, kOffset.y, 1e-3f);
  EXPECT_NEAR(p.z, kOffset.z, 1e-3f);
  EXPECT_NEAR(camera->DumpState()["angles"].AsArray()[0].AsNumber(), kAngles.x, 1e-3);
}

TEST_F(CameraFollow, SmoothingTimeDecidesHowFarTheCameraLagsBehindALaneChange) {
  struct Case {
    float timeFollow;
    float minLeft, maxLeft;  // metres still to go 0.1 s after the target moved 5 m
  };
  for (const Case& c : {Case{0.01f, 0.0f, 0.01f}, Case{0.25f, 2.5f, 4.8f}}) {
    SCOPED_TRACE(c.timeFollow);
    target->transform().SetPosition({0.0f, 0.0f, 0.0f});
    if (!camera->mesStartFollow) StartFollowing();
    camera->SetTimeFollow(c.timeFollow);
    Settle();
    target->transform().SetPosition({5.0f, 0.0f, 0.0f});
    RunSeconds(0.1, kDt);
    const float left = 5.0f - CamPos().x;
    EXPECT_GE(left, c.minLeft);
    EXPECT_LE(left, c.maxLeft);
  }
}

TEST_F(CameraFollow, FixedViewHoldsThenFollowingResumesWithTheNewSmoothing) {
  StartFollowing();
  Settle();
  const Vec3 p{1.0f, 12.0f, -20.0f};
  const Vec3 a{30.0f, 10.0f, 0.0f};
  camera->SetPointAngle(p, a, 3.0f, 1.0f);
  target->transform().SetPosition({-5.0f, 2.0f, 0.0f});
  for (int i = 0; i < static_cast<int>(2.9 / kDt); ++i) {
    engine.Frame(kDt);
    ASSERT_EQ(CamPos(), p) << "frame " << i;
  }
  const Json angles = camera->DumpState()["angles"];
  EXPECT_NEAR(angles.AsArray()[0].AsNumber(), 30.0, 1e-4);
  EXPECT_NEAR(angles.AsArray()[1].AsNumber(), 10.0, 1e-4);
  ASSERT_GT(RunUntil([&] { return camera->allowFollow; }, 0.5, kDt), 0.0);
  EXPECT_FLOAT_EQ(camera->timeFollow(), 1.0f);
  // A 1 s spring covers little of the way in 0.2 s (a 0.25 s one would cover half of it).
  const float before = glm::length(camera->FollowPoint() - CamPos());
  RunSeconds(0.2, kDt);
  const float after = glm::length(camera->FollowPoint() - CamPos());
  EXPECT_GT(after / before, 0.85f);
  EXPECT_LT(after / before, 0.99f);
  EXPECT_FLOAT_EQ(camera->timeFollow(), 1.0f) << "kept until someone resets it";
  camera->ResetTimeFollow();
  EXPECT_FLOAT_EQ(camera->timeFollow(), 0.25f);
}

TEST_F(CameraFollow, LoweredPitchStopsAtZeroAndRisesBackWithoutWrapping) {
  StartFollowing();
  Settle();
  camera->LowerPitch(10.0f);
  EXPECT_NEAR(camera->DumpState()["angles"].AsArray()[0].AsNumber(), 7.0, 1e-4);
  camera->LowerPitch(30.0f);
  EXPECT_NEAR(camera->DumpState()["angles"].AsArray()[0].AsNumber(), 0.0, 1e-4);
  double lastPitch = 0.0;
  for (int i = 0; i < 30; ++i) {
    engine.Frame(kDt);
    const double pitch = camera->DumpState()["angles"].AsArray()[0].AsNumber();
    ASSERT_GE(pitch, lastPitch) << "frame " << i;
    ASSERT_LE(pitch, kAngles.x + 1e-4);
    lastPitch = pitch;
  }
  EXPECT_GT(lastPitch, 5.0);
}

TEST_F(CameraFollow, BackToTheMenuWaitsForTheNextSwing) {
  StartFollowing();
  target->transform().SetPosition({5.0f, 0.0f, 0.0f});
  Settle();
  camera->SetTimeFollow(1.0f);
  camera->CallStart();
  EXPECT_EQ(CamPos(), kOffset);
  EXPECT_EQ(camera->deltaPoint, Vec3(0.0f));
  EXPECT_FLOAT_EQ(camera->timeFollow(), 0.25f);
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(animator->IsInState("CameraMenu"));
  // The menu view holds (no following pulls it onto the target) until the animator swings again.
  EXPECT_FALSE(camera->mesStartFollow);
  RunSeconds(1.0, kDt);
  EXPECT_TRUE(animator->IsInState("CameraMenu"));
  EXPECT_EQ(CamPos(), kOffset);
  EXPECT_EQ(camera->deltaPoint, Vec3(0.0f));
  animator->SetTrigger("TriPlay");
  ASSERT_GT(RunUntil([&] { return !animator->enabled(); }, 1.0, kDt), 0.0);
  EXPECT_EQ(camera->deltaPoint, kOffset);
}

// The ceiling adjustment applies only to a runner, on foot, under a ceiling.
TEST_F(CameraFollow, CeilingLowersTheOffsetAsTheRunnerClimbs) {
  HeroController& runner = MakeRunner(0.0f);
  rigidbody->isKinematic = true;
  rigidbody->useGravity = false;
  StartFollowing();
  ASSERT_EQ(camera->objectFollow.get(), &runner.gameObject());
  struct Case {
    const char* what;
    float y;
    bool underCeiling, jumper, plainTarget;
    float lowered;  // how far the offset's height drops
  };
  const Case cases[] = {
      {"climbing at y 4", 4.0f, true, false, false, 2.0f},
      {"on the ground", 0.0f, true, false, false, 0.4f},
      {"at y 20, above the reach", 20.0f, true, false, false, 0.0f},
      {"just below the reach", 13.0f, true, false, false, 5.6f},
      {"deep drop uses the lower base", -10.0f, true, false, false, (-10.0f + 20.7f) / 2.5f},
      {"a drop above the lower base's reach", -5.0f, true, false, false, 0.0f},
      {"no ceiling", 4.0f, false, false, false, 0.0f},
      {"flying", 4.0f, true, true, false, 0.0f},
      {"not a runner", 4.0f, true, false, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Modules::allowUseHoverbike = !c.underCeiling;
    Modules::useJumper = c.jumper;
    GameObject& followed = c.plainTarget ? *target : runner.gameObject();
    camera->SetObjectFollow(&followed);
    followed.transform().SetPosition({0.0f, c.y, 0.0f});
    EXPECT_NEAR(camera->FollowPoint().y, c.y + kOffset.y - c.lowered, 1e-4f);
  }
  // The camera itself goes there.
  Modules::allowUseHoverbike = false;
  Modules::useJumper = false;
  camera->SetObjectFollow(&runner.gameObject());
  runner.transform().SetPosition({0.0f, 4.0f, 0.0f});
  Settle();
  EXPECT_NEAR(CamPos().y, 4.0f + kOffset.y - 2.0f, 1e-3f);
}

// Passing a camera gate, the camera follows the gate's marker for two seconds at its own smoothing
// time, then comes back to the runner; the gate waits where it was passed and then goes back onto
// its segment, hidden, so the pooled segment has it again.
TEST_F(CameraFollow, ACameraGateLendsTheCameraToItsMarkerForTwoSeconds) {
  HeroController& runner = MakeRunner(0.0f);
  rigidbody->isKinematic = true;
  rigidbody->useGravity = false;
  StartFollowing();
  Modules::statusGame = StatusGame::play;
  GameObject& segment = engine.CreateObject("Segment");
  GameObject& gate = engine.CreateObject("Gate", &segment);
  gate.transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
  GameObject& marker = engine.CreateObject("Marker", &gate);
  marker.transform().SetLocalPosition({3.0f, 2.0f, 0.0f});
  auto& item = gate.AddComponent<ItemInformation>();
  item.typeItem = TypeItems::nextGate;
  ClearEvents();

  EXPECT_FALSE(runner.TakeCameraGate(gate, item)) << "a gate without a marker keeps the camera";
  EXPECT_EQ(camera->objectFollow.get(), &runner.gameObject());
  item.pointFllow = &marker;
  ASSERT_TRUE(runner.TakeCameraGate(gate, item));
  EXPECT_EQ(camera->objectFollow.get(), &marker);
  EXPECT_FLOAT_EQ(camera->timeFollow(), 0.5f);
  segment.transform().SetPosition({0.0f, 0.0f, -30.0f});  // the track moves on
  EXPECT_EQ(gate.transform().position(), Vec3(0.0f, 0.0f, 1.0f)) << "the gate stays where it was passed";
  RunSeconds(1.9, kDt);
  EXPECT_EQ(camera->objectFollow.get(), &marker);
  EXPECT_NEAR(CamPos().x, 3.0f + kOffset.x, 0.05f) << "the camera went to the marker";
  RunSeconds(0.2, kDt);
  EXPECT_EQ(camera->objectFollow.get(), &runner.gameObject());
  EXPECT_FLOAT_EQ(camera->timeFollow(), 0.25f);
  EXPECT_EQ(gate.transform().parent(), &segment.transform());
  EXPECT_EQ(gate.transform().localPosition(), Vec3(0.0f, 0.0f, 1.0f));
  EXPECT_FALSE(gate.activeSelf());
  const auto changes = Events("camera_follow");
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ((*changes[0])["target"].AsString(), "Marker");
  EXPECT_EQ((*changes[1])["target"].AsString(), "Runner");
}

// The phase leaving the menu swings the menu view to the run view; nobody else fires the trigger.
TEST_F(CameraFollow, LeavingTheMenuStartsTheSwingToTheRunView) {
  RunSeconds(0.5, kDt);
  EXPECT_TRUE(animator->IsInState("CameraMenu"));
  Modules::statusGame = StatusGame::start;
  ASSERT_GT(RunUntil([&] { return camera->mesStartFollow; }, 1.0, kDt), 0.0);
  camera->CallStart();
  Modules::statusGame = StatusGame::menu;
  RunSeconds(0.5, kDt);
  EXPECT_FALSE(camera->mesStartFollow);
  Modules::statusGame = StatusGame::play;
  EXPECT_GT(RunUntil([&] { return camera->mesStartFollow; }, 1.0, kDt), 0.0) << "again at the next run";
}

// A runner that drops off the front of a train roof leaves the train between itself and the
// camera: the camera keeps above the roof until the train has passed, but passes under a board
// that hangs overhead as the runner did.
TEST_F(CameraFollow, TheCameraStaysAboveATrainBehindTheRunnerButNotAboveAHangingBoard) {
  StartFollowing();
  Settle();
  GameObject& train = Box("Train", {0.0f, 2.75f, -7.0f}, {3.0f, 5.5f, 10.0f}, Layers::kBarrier);
  Settle();
  EXPECT_NEAR(CamPos().y, 5.5f + camera->obstacleClearance, 1e-3f);
  EXPECT_NEAR(CamPos().z, kOffset.z, 1e-3f);
  train.transform().SetPosition({0.0f, 2.75f, -30.0f});  // it has passed
  Settle();
  EXPECT_NEAR(CamPos().y, kOffset.y, 1e-3f);
  Box("RollBoard", {0.0f, 3.8f, -7.0f}, {3.0f, 4.4f, 0.4f}, Layers::kBarrier);
  Box("Scenery", {0.0f, 2.75f, -7.0f}, {3.0f, 5.5f, 3.0f}, Layers::kDefault);
  Settle();
  EXPECT_NEAR(CamPos().y, kOffset.y, 1e-3f) << "only obstacles standing on the floor lift it";
}

// A runner dodging out of a train's lane at the last moment: the train runs past beside the
// runner, through the lane the lagging camera is still leaving. The camera gets out at once
// instead of drawing the inside of the train, then settles behind the runner.
TEST_F(CameraFollow, TheLaggingCameraNeverSitsInsideATrainTheRunnerDodged) {
  constexpr float kHalfWidth = 1.5f, kTop = 5.5f, kCameraReach = 0.3f;
  for (const float dodge : {-5.0f, 5.0f}) {
    SCOPED_TRACE(dodge);
    const float trainLane = 0.0f;
    target->transform().SetPosition({trainLane, 0.0f, 0.0f});
    if (!camera->mesStartFollow) StartFollowing();
    Settle();
    GameObject& train = Box("Train", {trainLane, 0.5f * kTop, 0.0f}, {2 * kHalfWidth, kTop, 40.0f}, Layers::kBarrier);
    target->transform().SetPosition({dodge, 0.0f, 0.0f});
    float deepest = 0.0f;  // how far the camera's reach went into the train's side
    for (int i = 0; i < static_cast<int>(1.0 / kDt); ++i) {
      Run(1, kDt);
      const Vec3 p = CamPos();
      if (p.y < kTop) deepest = std::max(deepest, kHalfWidth + kCameraReach - std::fabs(p.x - trainLane));
    }
    EXPECT_LE(deepest, 1e-3f);
    Settle();
    EXPECT_NEAR(CamPos().x, dodge, 1e-3f);
    EXPECT_NEAR(CamPos().y, kOffset.y, 1e-3f);
    engine.Destroy(train);
    Run(1, kDt);
  }
}

// A board the runner rolls under hangs through the camera's height; as it passes the camera
// at the run's speed, the camera keeps out of it and stays at its height.
TEST_F(CameraFollow, ABoardTheRunnerRollsUnderPassesTheCameraWithoutTheCameraInsideIt) {
  StartFollowing();
  Settle();
  const Vec3 size{3.0f, 4.4f, 1.0f};  // 1.6 m clear under it, up to 6 m
  constexpr float kSpeed = 28.0f, kCameraReach = 0.3f;
  GameObject& board = Box("RollBoard", {0.0f, 1.6f + 0.5f * size.y, 5.0f}, size, Layers::kBarrier);
  float deepest = 0.0f;  // how far the camera's reach went into the board
  float lowest = kOffset.y;
  for (int i = 0; i < static_cast<int>(1.0 / kDt); ++i) {
    Vec3 at = board.transform().position();
    at.z -= kSpeed * static_cast<float>(kDt);
    board.transform().SetPosition(at);
    Run(1, kDt);
    const Vec3 gap = glm::abs(CamPos() - at) - 0.5f * size - Vec3(kCameraReach);
    deepest = std::max(deepest, -std::max({gap.x, gap.y, gap.z}));
    lowest = std::min(lowest, CamPos().y);
  }
  ASSERT_LT(board.transform().position().z, kOffset.z - 5.0f) << "the board went past the camera";
  EXPECT_LE(deepest, 1e-3f);
  EXPECT_NEAR(lowest, kOffset.y, 1e-3f) << "neither under nor over it: it slips past";
  Settle();
  EXPECT_NEAR(CamPos().z, kOffset.z, 1e-3f);
}

TEST_F(CameraFollow, ACrashShakeDiesAwayAndLeavesTheFollowWhereItWouldHaveBeen) {
  StartFollowing();
  Settle();
  const Vec3 rest = CamPos();
  camera->Shake(0.35f, 0.5f);
  float widest = 0.0f;
  Vec3 before = CamPos();
  int moves = 0;
  for (int i = 0; i < 24; ++i) {  // 0.4 s
    Run(1, kDt);
    widest = std::max(widest, glm::length(CamPos() - rest));
    moves += glm::length(CamPos() - before) > 1e-3f;
    before = CamPos();
    EXPECT_LE(glm::length(CamPos() - rest), 0.35f * 1.42f) << "never more than the shake's size on each axis";
  }
  EXPECT_GT(widest, 0.1f) << "the view shakes";
  EXPECT_GE(moves, 20) << "it moves every frame, not once";
  // A weaker shake does not cut a strong one short; a stronger one takes over.
  camera->Shake(0.01f, 2.0f);
  EXPECT_EQ(Events("camera_shake").size(), 1u);
  RunSeconds(0.2, kDt);
  EXPECT_EQ(camera->shakeOffset(), Vec3(0.0f)) << "over after its time";
  EXPECT_NEAR(glm::length(CamPos() - rest), 0.0f, 1e-3f) << "the spring never saw the shake";
  camera->Shake(0.2f, 0.3f);
  camera->CallStart();
  EXPECT_EQ(camera->shakeOffset(), Vec3(0.0f)) << "back to the menu ends it";
}

}  // namespace
}  // namespace qm::test

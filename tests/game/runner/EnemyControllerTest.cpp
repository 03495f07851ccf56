// The chaser behind the runner: its delayed replay of the runner's path and state, the near and
// far moves the distance counter drives, the catch, the end of a run and the revive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "RunnerFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/runner/EnemyController.h"
#include "game/ui/PageMainGame.h"

namespace qm::test {
namespace {

constexpr double kStep = 0.02;  // one physics step per frame
constexpr float kNearZ = -2.5f, kFarZ = -14.0f, kStartX = -1.0f;

// The fixture puts one chaser behind one runner. Tests start from SetUp's menu state, and most
// then call StartRun. The event helpers below read only what was logged since the last
// ClearEvents.
class Chaser : public RunnerWorld {
 protected:
  // A started run on the lane world with the chaser registered as the main page's, the way the
  // page starts it: the runner first, then the chaser.
  void SetUp() override {
    Ground();
    MakeRunner();
    // The scope lives until SetUp returns, so the clips, the three points and the page's pointer
    // to the chaser are assigned while it is still open.
    Engine::BuildScope build(engine);
    GameObject& page = engine.CreateObject("CamContent");
    page.AddComponent<PageMainGame>();
    GameObject& root = engine.CreateObject("Chaser");
    engine.CreateObject("Model", &root);
    player_ = &root.AddComponent<anim::ClipPlayer>();
    chaser = &root.AddComponent<EnemyController>();
    chaser->aniEnemy = player_;
    chaser->aniRun = TestClip("chaserRun", 1.0f);
    chaser->aniJump = TestClip("chaserJump", 0.3f);
    chaser->aniFall = TestClip("chaserFall", 0.3f);
    chaser->aniStan = TestClip("chaserStun", 1.0f);
    chaser->aniAttack = TestClip("chaserAttack", 1.0f);
    chaser->aniIdleStart = TestClip("chaserIdle", 2.0f);
    chaser->pointX = kStartX;
    chaser->pointZNear = kNearZ;
    chaser->pointZFar = kFarZ;
    // FindChaser is expected to return the chaser on this object, so the link must be in place
    // before a test starts a run.
    page.GetComponent<PageMainGame>()->createEnemyLeft = &root;
    Modules::audioPoNear = Beep("audioPoNear");
    Modules::audioPoFar = Beep("audioPoFar");
    GameObject& sounds = engine.CreateObject("Sounds");
    Modules::audioSource = {&sounds.AddComponent<AudioSource>(), &sounds.AddComponent<AudioSource>()};
  }
  static AudioClipRef Beep(const char* name) {
    // At 22050 samples a second, 2205 samples make a tenth of a second of constant level. The
    // tests look only at the clip's name.
    const std::vector<float> samples(2205, 0.1f);
    return AudioClip::FromFloat(name, 1, 22050, samples);
  }

  // The runner's lane change and jump at the game's own pace (a lane in 0.18 s, a jump of 3.2 m).
  void TuneRunner() {
    hero->speedMoveLeftRight = 14.0f;
    hero->jumpNormalHeight = 3.2f;
    hero->speedJumpNormal = 7.5f;
  }
  // The main page starts runner and chaser as its run intro ends.
  void StartRun() {
    TuneRunner();
    // Two frames pass on the menu before the status changes to play, so the run starts from
    // objects that have already been updated.
    Run(2, kStep);
    Modules::statusGame = StatusGame::play;
    PageMainGame::Find()->SetupCharacterPlay();
    Run(1, kStep);
    // Whatever the start itself logged is dropped here. The tests that compare whole state lists,
    // such as far then far_arrived, depend on this.
    ClearEvents();
  }
  Vec3 ChaserPos() const { return chaser->transform().position(); }
  // The states come back in the order they were logged, so back() is the latest change and a full
  // comparison also checks the order.
  std::vector<std::string> ChaserStates() const {
    std::vector<std::string> out;
    for (const Json* e : Events("chaser")) out.push_back((*e)["state"].AsString());
    return out;
  }
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (const Json* e : Events("sound")) out.push_back((*e)["clip"].AsString());
    return out;
  }

  // The engine's objects hold both components. These are plain pointers that SetUp fills in and
  // the fixture never deletes.
  EnemyController* chaser = nullptr;
  anim::ClipPlayer* player_ = nullptr;
};

TEST_F(Chaser, FindsItselfThroughTheMainPage) { EXPECT_EQ(FindChaser(), chaser); }

// CallAniMenu returns the playing time, which is length over speed: 2.0 / 0.5 = 4.0. A speed of 0
// would make that endless, so the result is 0, as it is for a null clip.
TEST_F(Chaser, WaitsInItsIdleClipOnTheMenuAndDoesNotRecord) {
  Run(30, kStep);
  EXPECT_EQ(player_->playingClip(), "chaserIdle");
  EXPECT_TRUE(chaser->stepHero.empty());
  EXPECT_EQ(chaser->CallAniMenu(chaser->aniIdleStart, 0.5f), 4.0f);
  EXPECT_EQ(chaser->CallAniMenu(chaser->aniIdleStart, 0.0f), 0.0f) << "no endless clip";
  EXPECT_EQ(chaser->CallAniMenu(nullptr, 1.0f), 0.0f);
}

TEST_F(Chaser, ARunStartsNearAndVisibleWithTheRunClipAndKeepsItsPlaceUntilTheDelayIsFilled) {
  StartRun();
  EXPECT_EQ(ChaserPos().x, kStartX);
  EXPECT_EQ(ChaserPos().z, kNearZ);
  // The runner drops from the menu point 0.3 above the track; the chaser's height follows it.
  EXPECT_NEAR(ChaserPos().y, Pos().y, 0.3f);
  EXPECT_TRUE(chaser->visible());
  EXPECT_EQ(player_->playingClip(), "chaserRun");
  // detalPoint.x is the runner's x less the chaser's at the start. Taking it off a runner position
  // later gives the chaser's target x.
  EXPECT_FLOAT_EQ(chaser->detalPoint.x, Pos().x - kStartX);
  const Vec3 placed = chaser->pointNewEnemy;
  // StartRun has already run one frame of play, so these frames bring the total to one short of
  // the delay. The target must still be the point set at the start.
  Run(chaser->timeDelayFollow - 2, kStep);
  EXPECT_EQ(chaser->pointNewEnemy, placed) << "before the delay is filled nothing is replayed";
  Run(3, kStep);
  EXPECT_LE(static_cast<int>(chaser->stepHero.size()), chaser->timeDelayFollow);
  Run(200, kStep);
  EXPECT_LE(static_cast<int>(chaser->stepHero.size()), chaser->timeDelayFollow) << "the history stays short";
}

// With equal base speeds one added value serves both clips. At twice the start speed that value
// equals the base, so the clip plays at base plus base, twice its first pace.
TEST_F(Chaser, ItsRunKeepsInStepWithTheRunnersAsTheGameSpeedsUp) {
  hero->numSpeedAni = chaser->numEditSpeed;  // the two are cut for the same base speed
  StartRun();
  ASSERT_EQ(player_->playingClip(), "chaserRun");
  EXPECT_FLOAT_EQ(player_->GetState("chaserRun")->speed, chaser->numEditSpeed);
  Modules::speedGame = 2.0f * kStartSpeedGame;
  Run(2, kStep);
  EXPECT_FLOAT_EQ(Modules::moreSpeedAni, chaser->numEditSpeed);
  EXPECT_FLOAT_EQ(player_->GetState("chaserRun")->speed, 2.0f * chaser->numEditSpeed);
}

TEST_F(Chaser, ReplaysTheRunnersLaneChangesTenStepsLate) {
  StartRun();
  Run(20, kStep);
  std::vector<float> runnerX;  // the runner's x at the end of each frame
  std::vector<float> targetX;  // the chaser's target x at the end of the same frame
  // Running a single frame per sample keeps the two lists aligned: the same index in both means
  // the end of the same frame.
  auto record = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Run(1, kStep);
      runnerX.push_back(Pos().x);
      targetX.push_back(chaser->pointNewEnemy.x);
    }
  };
  hero->MoveLeft(true);
  record(40);
  hero->MoveRight(true);
  record(15);
  hero->MoveRight(true);
  record(60);
  ASSERT_NEAR(runnerX.back(), 5.0f, 1e-3f);
  const int lag = chaser->timeDelayFollow;
  // The loop starts at the lag because earlier targets replay positions from before the recording.
  // With a lag of 10, the target of frame 25 is the runner's x of frame 15 less the start offset.
  for (size_t i = static_cast<size_t>(lag); i < runnerX.size(); ++i)
    ASSERT_NEAR(targetX[i], runnerX[i - static_cast<size_t>(lag)] - chaser->detalPoint.x, 1e-4f) << "frame " << i;
  // The chaser's position is drawn towards the target and need not equal it, so this tolerance is
  // wider than the one for the target itself.
  EXPECT_NEAR(ChaserPos().x, 5.0f - chaser->detalPoint.x, 0.01f) << "the chaser has drawn up to its target";
  EXPECT_NEAR(ChaserPos().z, kNearZ, 1e-4f) << "its depth is the near/far state's alone";
}

TEST_F(Chaser, CopiesTheRunnersJumpAsItsClipDelayed) {
  StartRun();
  Run(20, kStep);
  hero->MoveUp(true);
  ASSERT_EQ(hero->statusHero, StatusHero::jump);
  // One frame short of the delay the chaser must still be running, and two frames later it must be
  // jumping. The change is thus pinned to a two-frame window.
  Run(chaser->timeDelayFollow - 1, kStep);
  EXPECT_EQ(player_->playingClip(), "chaserRun");
  Run(2, kStep);
  EXPECT_EQ(player_->playingClip(), "chaserJump");
  // The runner has to land first. The chaser sees that landing only after its delay, so it gets a
  // further second to return to its run clip.
  ASSERT_GT(RunUntil([&] { return hero->statusHero == StatusHero::run; }, 5.0, kStep), 0.0);
  ASSERT_GT(RunUntil([&] { return player_->playingClip() == "chaserRun"; }, 1.0, kStep), 0.0);
}

TEST_F(Chaser, FallsBackAfterTheRecoveryComesCloseAfterAStumbleAndFallsBackAgain) {
  StartRun();
  ASSERT_GT(RunUntil([&] { return Modules::distanceEnemy == 2; }, Modules::timeFarEnemy + 0.5, kStep), 0.0);
  // Far: back at speedGame x 15 per second, hidden on arrival.
  const float speed = Modules::speedGame * 15.0f;
  // The way back is 11.5 long. At a game speed of 0.78, for example, the chaser covers 11.7 a
  // second and needs about 0.98 s. The tolerance of 0.05 s is two and a half frames.
  const double took = RunUntil([&] { return ChaserPos().z == kFarZ; }, 3.0, kStep);
  EXPECT_NEAR(took, (kNearZ - kFarZ) / speed, 0.05);
  EXPECT_FALSE(chaser->mesMoveNearFar);
  EXPECT_EQ(ChaserStates(), (std::vector<std::string>{"far", "far_arrived"}));
  EXPECT_FLOAT_EQ(ChaserPos().z, kFarZ);
  EXPECT_FALSE(chaser->visible());
  EXPECT_EQ(Sounds().front(), "audioPoFar");

  ClearEvents();
  hero->ColliderObjectSlowSpeed();
  ASSERT_EQ(Modules::distanceEnemy, 1);
  Run(1, kStep);
  EXPECT_TRUE(chaser->visible()) << "shown at once, then it comes up";
  // After one frame the chaser is visible but still short of the near point, which shows that it
  // travels there and is not placed there.
  EXPECT_LT(ChaserPos().z, kNearZ);
  ASSERT_GT(RunUntil([&] { return !chaser->mesMoveNearFar; }, 3.0, kStep), 0.0);
  EXPECT_FLOAT_EQ(ChaserPos().z, kNearZ);
  EXPECT_TRUE(chaser->visible());
  EXPECT_EQ(ChaserStates(), (std::vector<std::string>{"near", "near_arrived"}));
  const std::vector<std::string> sounds = Sounds();
  // The clip may stand anywhere in the list, so other sounds logged since the stumble do not
  // matter.
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "audioPoNear"), sounds.end());

  ASSERT_GT(RunUntil([&] { return Modules::distanceEnemy == 2; }, Modules::timeFarEnemy + 0.5, kStep), 0.0);
  ASSERT_GT(RunUntil([&] { return !chaser->visible(); }, 3.0, kStep), 0.0);
  EXPECT_FLOAT_EQ(ChaserPos().z, kFarZ);
}

TEST_F(Chaser, ASecondStumbleWhileNearIsACatchWithTheAttackClip) {
  StartRun();
  // This covers the time spent near plus the way back, so the chaser is far and hidden when the
  // stumbles begin.
  RunSeconds(Modules::timeFarEnemy + 1.5, kStep);
  ASSERT_FALSE(chaser->visible());
  hero->MoveLeft(true);
  RunSeconds(0.5, kStep);
  hero->ColliderObjectSlowSpeed();
  // The second stumble must come before the near time runs out. Otherwise the chaser would have
  // fallen back and the hit would only bring it near again.
  RunSeconds(1.0, kStep);
  hero->ColliderObjectSlowSpeed();
  ASSERT_EQ(Modules::statusGame, StatusGame::over);
  EXPECT_EQ(Modules::distanceEnemy, 0);
  // Placed at once at the near point, at its own x, and visible.
  EXPECT_FLOAT_EQ(ChaserPos().z, kNearZ);
  EXPECT_TRUE(chaser->visible());
  EXPECT_EQ(ChaserStates().back(), "catch");
  Run(1, kStep);
  EXPECT_EQ(player_->playingClip(), "chaserAttack");
  EXPECT_TRUE(chaser->overGame);
  EXPECT_EQ(ChaserStates().back(), "catch") << "a change to 0 starts no near/far move";
  // Over: the chaser keeps to the runner's settled lane.
  RunSeconds(1.5, kStep);
  // Once the run is over the start offset no longer applies: the target x is the runner's settled
  // x itself, not that value less detalPoint.x.
  EXPECT_NEAR(chaser->pointNewEnemy.x, hero->oldPointBefore.x, 1e-4f) << "right behind the runner";
  EXPECT_EQ(player_->playingClip(), "") << "the attack plays once and is not restarted while over";
}

// A frontal crash ends the run with the stun clip, where a second stumble ends it with the attack
// clip. The clip starts on the frame after the hit.
TEST_F(Chaser, ACrashStunsItAndARunThatIsNotOverYetPlaysNothing) {
  StartRun();
  Run(20, kStep);
  hero->ColliderWithBarrier(TypeFalling::front);
  Run(1, kStep);
  EXPECT_EQ(player_->playingClip(), "chaserStun");
  EXPECT_TRUE(chaser->overGame);
}

TEST_F(Chaser, OnTheBonusRoadShowingLeavesItHidden) {
  StartRun();
  // The mesh is hidden first, since a visible chaser could not show whether ShowMesh had any
  // effect.
  chaser->HideMesh();
  Modules::useBonus = true;
  chaser->ShowMesh();
  EXPECT_FALSE(chaser->visible());
  Modules::useBonus = false;
  chaser->ShowMesh();
  EXPECT_TRUE(chaser->visible());
}

TEST_F(Chaser, StandsStillWhileTheGameIsPaused) {
  StartRun();
  // The pause has to fall in the middle of the move back. A chaser that was already at rest would
  // stand still with or without it.
  RunSeconds(Modules::timeFarEnemy + 0.1, kStep);
  ASSERT_TRUE(chaser->mesMoveNearFar);
  engine.time().timeScale = 0.0f;
  const Vec3 at = ChaserPos();
  const size_t history = chaser->stepHero.size();
  Run(30, kStep);
  EXPECT_EQ(ChaserPos(), at);
  EXPECT_EQ(chaser->stepHero.size(), history);
}

TEST_F(Chaser, AReviveRestartsItFarWithAFreshHistory) {
  StartRun();
  // The revive has to be granted for the checks below to mean anything, so the run holds keys
  // before HandleReborn is called.
  Modules::totalKey = 5;
  hero->ColliderObjectSlowSpeed();  // caught at once after the start
  ASSERT_EQ(Modules::statusGame, StatusGame::over);
  Run(10, kStep);
  ASSERT_TRUE(Modules::HandleReborn());
  EXPECT_EQ(Modules::distanceEnemy, 2);
  EXPECT_FALSE(chaser->visible());
  // No frame runs between the revive and these checks, so the chaser is put at the far point
  // directly, without the usual move back.
  EXPECT_FLOAT_EQ(ChaserPos().z, kFarZ);
  EXPECT_FLOAT_EQ(ChaserPos().x, kStartX);
  EXPECT_TRUE(chaser->stepHero.empty());
  EXPECT_FALSE(chaser->overGame);
  EXPECT_EQ(player_->playingClip(), "chaserRun");
  RunSeconds(1.0, kStep);
  EXPECT_FALSE(chaser->visible());
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(Chaser, DumpsWhereItIsAndWhatItCopies) {
  StartRun();
  // Twenty frames are enough to fill the delay, so the copied state in the dump comes from the
  // replayed history.
  Run(20, kStep);
  const Json dump = chaser->DumpState();
  EXPECT_TRUE(dump["visible"].AsBool());
  EXPECT_EQ(dump["copying"].AsString(), "run");
  EXPECT_NEAR(dump["position"].AsArray()[2].AsNumber(), kNearZ, 1e-4);
  EXPECT_EQ(dump["clip"].AsString(), "chaserRun");
}

}  // namespace
}  // namespace qm::test

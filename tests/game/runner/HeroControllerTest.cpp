// The runner's movement cycle on a small lane world with the creation values of its fields.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RunnerFixture.h"
#include "engine/ui/Text.h"
#include "game/world/BarrierInformation.h"

namespace qm::test {
namespace {

// Drives a runner through a simulated world by calling its move methods, then checks the fields it
// leaves behind and the events it logs. SetUpRun puts the runner in play. A test then swipes,
// advances time with Run, RunSeconds or RunUntil, and reads hero, Pos and Events. Game status and
// mode flags live in static Modules state that outlasts a single case, so tests that loop over
// cases tear down the scene, and reset Modules where they changed its flags, before calling
// SetUpRun again.
class Runner : public RunnerWorld {
 protected:
  // A runner standing on the ground in the centre lane, in play, after the start of a run.
  void SetUpRun(float clipLength = 1.0f) {
    Ground();
    MakeRunner(clipLength);
    Run(2);
    // Swipes are ignored in the other game phases, so a test that skipped this line would see no
    // movement.
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    RunSeconds(0.3);  // the start kick puts the runner on the ground
    // Events logged by the start itself are dropped, so a later count such as one takeoff covers
    // just what the test did.
    ClearEvents();
  }
  // Moves one lane and waits until the runner has settled there.
  void SettleLane(bool left) {
    if (left)
      hero->MoveLeft(true);
    else
      hero->MoveRight(true);
    // A lane change lasts 2.5 s, so 5 s leaves ample room. ASSERT in a void helper returns from
    // the helper alone; the calling test carries on after a failure here.
    ASSERT_GT(RunUntil([&] { return hero->doneMoveLeftRight; }, 5.0), 0.0);
  }
};

TEST_F(Runner, LaneChangeWithCreationValuesTakesTwoAndAHalfSecondsAndSnapsToTheLane) {
  SetUpRun();
  hero->MoveLeft(true);
  EXPECT_FLOAT_EQ(hero->speedMove, 2.0f);  // numSpeedAct 2 x speedMoveLeftRight 1
  EXPECT_EQ(hero->numberLaneNew, -1);
  EXPECT_EQ(hero->sightCheckMove, -1);
  const double took = RunUntil([&] { return hero->doneMoveLeftRight; }, 5.0);
  // Lanes lie 5 units apart, so at speed 2 the change takes 5 / 2 = 2.5 s. The end is noticed on a
  // frame boundary, hence the tolerance of one frame at 60 per second.
  EXPECT_NEAR(took, 2.5, 1.0 / 60.0 + 1e-6);
  EXPECT_EQ(Pos().x, -5.0f) << "snapped exactly onto the lane";
  EXPECT_EQ(Pos().z, 0.0f);
  EXPECT_EQ(hero->numberLaneOld, -1);
  EXPECT_EQ(hero->oldPointBefore.x, -5.0f);
  ASSERT_EQ(Events("move_done").size(), 1u);
}

TEST_F(Runner, ALaneChangeIsHalfWayAfterHalfItsTime) {
  SetUpRun();
  hero->MoveRight(true);
  RunSeconds(1.25);
  // 1.25 s at speed 2 covers 2.5 of the 5 units. The tolerance of 0.05 is a little more than one
  // frame's travel, 2 / 60 = 0.033.
  EXPECT_NEAR(Pos().x, 2.5f, 0.05f);
  EXPECT_FALSE(hero->doneMoveLeftRight);
  EXPECT_TRUE(hero->mesStartMove);
}

TEST_F(Runner, ASwipeDuringALaneChangeIsBufferedOnlyWhenAllowedAndRunsWhenTheChangeEnds) {
  struct Case {
    bool checkMoreMove;
    int lane;         // where the runner ends
    // With buffering, the runner goes to lane 1 and back to 0, which logs two starts. Without it
    // the second swipe is lost and the runner stays in lane 1 after one start.
    int addMoreMove;  // the buffer while the first change runs
  } cases[] = {{true, 0, 1}, {false, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checkMoreMove);
    SetUpRun();
    hero->MoveRight(true);
    RunSeconds(0.5);
    hero->MoveLeft(c.checkMoreMove);
    EXPECT_EQ(hero->addMoreMove, c.addMoreMove);
    EXPECT_EQ(hero->numberLaneNew, 1) << "the running change is not disturbed";
    // Together with the 0.5 s above this makes 6 s, enough for two changes of 2.5 s each.
    RunSeconds(5.5);
    EXPECT_EQ(hero->numberLaneOld, c.lane);
    EXPECT_EQ(hero->addMoreMove, 0);
    EXPECT_EQ(Events("move_started").size(), c.checkMoreMove ? 2u : 1u);
    // The loop walks a copy of the root list, because destroying a root while iterating over the
    // engine's own list could invalidate the iteration. Clearing the scene keeps the old runner
    // out of the next case.
    for (GameObject* r : std::vector<GameObject*>(engine.roots())) engine.DestroyImmediate(*r);
  }
}

TEST_F(Runner, ALaterBufferedSwipeReplacesAnEarlierOne) {
  SetUpRun();
  hero->MoveRight(true);
  // The buffer holds one move as a number: 0 for none, 1 for left, 2 for right and 3 for a jump. A
  // newer entry overwrites the older one.
  hero->MoveLeft(true);
  EXPECT_EQ(hero->addMoreMove, 1);
  hero->MoveDown(true);  // a roll is never buffered while nothing blocks it
  EXPECT_EQ(hero->addMoreMove, 0) << "the roll ran at once and cleared the buffer";
  hero->MoveRight(true);
  EXPECT_EQ(hero->addMoreMove, 2);
}

TEST_F(Runner, ABufferedOutwardSwipeAtTheEdgeLaneStaysBufferedUnexecuted) {
  SetUpRun();
  hero->MoveLeft(true);
  RunSeconds(1.0);
  hero->MoveLeft(true);  // buffered while settling in lane -1
  // The first change ends 2.5 s after its start and 3 s have passed by now, so the buffer has had
  // its chance to run.
  RunSeconds(2.0);
  EXPECT_EQ(hero->numberLaneOld, -1);
  EXPECT_EQ(hero->addMoreMove, 1) << "left from lane -1 is not carried out by the buffer";
  EXPECT_EQ(Events("move_started").size(), 1u);
  // The runner has settled, so this swipe starts at once instead of being buffered, and starting
  // it empties the buffer.
  hero->MoveRight(true);
  EXPECT_EQ(hero->addMoreMove, 0) << "another move clears it";
}

TEST_F(Runner, ASwipeUpDuringALaneChangeJumpsAtOnce) {
  SetUpRun();
  hero->MoveLeft(true);
  RunSeconds(0.2);
  // A jump and a lane change run side by side: a swipe up during sideways movement takes off
  // immediately and is not put in the buffer.
  hero->MoveUp(true);
  EXPECT_FALSE(hero->doneJumpHero);
  EXPECT_TRUE(hero->mesStartJump);
  EXPECT_TRUE(hero->mesStartMove) << "the lane change goes on during the rise";
  EXPECT_EQ(hero->addMoreMove, 0);
  EXPECT_EQ(Events("takeoff").size(), 1u);
  EXPECT_EQ(hero->statusHero, StatusHero::jump);
}

TEST_F(Runner, OutwardSwipesFromAnEdgeLaneAreRefusedInTheGuideAndInFlights) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to this plain function pointer, so a case can change static
    // state such as Modules but nothing of the fixture.
    void (*set)();
    bool refused;
  } cases[] = {
      {"normal running", [] {}, false},
      {"guide", [] { Modules::gameGuide = "YES"; }, true},
      {"jetpack", [] { Modules::useRocket = true; }, true},
      {"trampoline", [] { Modules::useJumper = true; }, true},
      {"hoverbike", [] { Modules::useCable = true; }, true},
      {"bonus road", [] { Modules::useBonus = true; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpRun();
    // The runner reaches lane -1 before the mode is switched on, so the outward swipe is the first
    // move made under that mode.
    SettleLane(true);
    ClearEvents();
    c.set();
    hero->MoveLeft(true);
    if (c.refused) {
      EXPECT_TRUE(hero->doneMoveLeftRight);
      EXPECT_EQ(hero->numberLaneNew, -1);
      EXPECT_EQ(hero->addMoreMove, 0);
      EXPECT_TRUE(Events("move_started").empty());
      EXPECT_EQ(Events("move_refused").size(), 1u);
    } else {
      EXPECT_EQ(hero->numberLaneNew, -2) << "heads for x = -10";
      EXPECT_FALSE(hero->doneMoveLeftRight);
    }
    for (GameObject* r : std::vector<GameObject*>(engine.roots())) engine.DestroyImmediate(*r);
    // The flags are static and would carry over into the next case. The guide is switched off
    // explicitly after the reset, so that the remaining cases test their own flag alone.
    Modules::ResetToDefaults();
    Modules::gameGuide = "NO";
  }
}

TEST_F(Runner, PushedPastTheOuterLaneTheRunEndsOnlyBeyondXTen) {
  SetUpRun();
  SettleLane(true);
  SettleLane(true);  // lane -2 stands at x = -10: still inside
  EXPECT_EQ(Pos().x, -10.0f);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  // The target is now lane -3 at x = -15, so the runner crosses the limit on the way. At speed 2
  // and 60 frames per second a step is about 0.033, which puts the first position beyond -10 well
  // inside -10.1.
  hero->MoveLeft(true);
  const double t = RunUntil([] { return Modules::statusGame == StatusGame::over; }, 5.0);
  EXPECT_GT(t, 0.0);
  ASSERT_EQ(Events("out_of_bounds").size(), 1u);
  EXPECT_LT(Events("out_of_bounds")[0]->operator[]("x").AsNumber(), -10.0);
  EXPECT_GT(Events("out_of_bounds")[0]->operator[]("x").AsNumber(), -10.1);
}

TEST_F(Runner, ThePlayAreaEndsAtFixedLimits) {
  struct Case {
    Vec3 at;
    // The limits themselves still count as inside: x = 10 and y = -50 keep the run going, while
    // 10.01 and -50.01 end it.
    bool ends;
  } cases[] = {
      {{10.0f, 0.0f, 0.0f}, false},  {{10.01f, 0.0f, 0.0f}, true},  {{-10.0f, 0.0f, 0.0f}, false},
      {{-10.01f, 0.0f, 0.0f}, true}, {{0.0f, -50.0f, 0.0f}, false}, {{0.0f, -50.01f, 0.0f}, true},
  };
  SetUpRun();
  rigidbody->useGravity = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    // A case that ends the run changes both values, so they are put back before the next position
    // is tried.
    Modules::statusGame = StatusGame::play;
    Modules::startViewOnline = true;
    hero->transform().SetPosition(c.at);
    rigidbody->SetVelocity(Vec3(0.0f));
    // Update is called directly instead of running a frame, so no physics step can move the runner
    // away from the position under test.
    hero->Update();
    EXPECT_EQ(Modules::statusGame == StatusGame::over, c.ends);
    EXPECT_EQ(Modules::startViewOnline, !c.ends);
  }
}

TEST_F(Runner, ASneakersJumpUnderALowCeilingRisesOnlyThePlainHeight) {
  // The power jump needs the ceiling above y + jumpPowerHeight + 3.6; with 6.4 that is exactly 10.
  struct Case {
    float ceilingBottom;  // <= 0: no ceiling
    // The comparison is strict: a ceiling at exactly 10 gives the plain jump, and 10.25 is the
    // first case with enough room for the power jump.
    bool power;
  } cases[] = {{0.0f, true}, {10.0f, false}, {8.0f, false}, {10.25f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ceilingBottom);
    SetUpRun();
    // The box is 1 high and placed by its centre, so adding 0.5 puts its underside at
    // ceilingBottom.
    if (c.ceilingBottom > 0.0f)
      Box("Ceiling", {0.0f, c.ceilingBottom + 0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, Layers::kDefault);
    Modules::usePower = true;
    hero->jumpPowerHeight = 6.4f;
    rigidbody->useGravity = false;
    hero->transform().SetPosition(Vec3(0.0f));
    hero->MoveUp(true);
    // The runner stands at y = 0, so the height limit equals the jump height itself: 6.4 for the
    // power jump or 5 for the plain one.
    EXPECT_FLOAT_EQ(hero->maxHeightJump, c.power ? 6.4f : 5.0f);
    EXPECT_FLOAT_EQ(hero->speedJump, 2.0f);
    EXPECT_EQ(hero->countTimeFallPower, 0.0f);
    EXPECT_EQ((*Events("takeoff").back())["kind"].AsString(), c.power ? "power" : "power_low_ceiling");
    for (GameObject* r : std::vector<GameObject*>(engine.roots())) engine.DestroyImmediate(*r);
    Modules::ResetToDefaults();
    Modules::gameGuide = "NO";
  }
}

TEST_F(Runner, TheClimbSlowsToItsCapAfterFiftyFramesAtAnyFrameRate) {
  for (double fps : {30.0, 60.0, 120.0}) {
    SCOPED_TRACE(fps);
    SetUpRun();
    // The climb must outlast the 55 frames run below. At 30 frames per second that is about 1.8 s,
    // and an apex before then would end the slowing early.
    hero->jumpNormalHeight = 50.0f;  // a long climb
    hero->MoveUp(true);
    EXPECT_EQ(hero->timeBeginJump, 1.0f);
    Run(25, 1.0 / fps);
    // The value grows by 0.01 per frame, not per second: 1 + 25 x 0.01 = 1.25 whatever the frame
    // length.
    EXPECT_NEAR(hero->timeBeginJump, 1.25f, 1e-5f);
    Run(25, 1.0 / fps);
    EXPECT_NEAR(hero->timeBeginJump, 1.5f, 1e-5f);
    Run(5, 1.0 / fps);
    // Exact equality shows that the value stops at the cap and does not creep past it in the extra
    // frames.
    EXPECT_EQ(hero->timeBeginJump, 1.5f);
    for (GameObject* r : std::vector<GameObject*>(engine.roots())) engine.DestroyImmediate(*r);
  }
}

TEST_F(Runner, TheApexHangAtThirtyFramesPerSecondEndsInItsSeventhFrame) {
  SetUpRun();
  hero->MoveUp(true);
  ASSERT_GT(RunUntil([&] { return hero->checkFalling; }, 10.0, 1.0 / 30.0), 0.0);
  const auto apex = Events("apex");
  const auto fall = Events("fall");
  ASSERT_EQ(apex.size(), 1u);
  ASSERT_EQ(fall.size(), 1u);
  // The apex frame is the first frame of the hang, so a difference of 6 makes 7 frames. Six steps
  // of 1/30 s add up to the 0.2 s hang time.
  EXPECT_EQ((*fall[0])["frame"].AsNumber() - (*apex[0])["frame"].AsNumber(), 6.0) << "frames 1..7 of the hang";
  EXPECT_NEAR(hero->countTimeFallNormal, 0.2f, 1e-5f);
  EXPECT_GE(hero->countTimeFallNormal, 0.2f);
  EXPECT_FALSE(hero->mesStartJump);
  EXPECT_TRUE(rigidbody->useGravity);
  // The kick works out at 10.92 downward, so falling faster than 10 needs nearly all of the seven
  // frames to have contributed.
  EXPECT_LT(rigidbody->velocity().y, -10.0f) << "the kick of 7 x 0.78 x 2";
}

TEST_F(Runner, ASneakersHangAddsItsOwnTimeBeforeTheNormalOne) {
  SetUpRun();
  Modules::usePower = true;
  hero->MoveUp(true);
  const double start = RunUntil([&] { return !Events("apex").empty(); }, 10.0);
  ASSERT_GT(start, 0.0);
  const double hang = RunUntil([&] { return hero->checkFalling; }, 5.0);
  // 0.3 s of power hang is followed by 0.2 s of normal hang. Both stages end on a frame boundary,
  // so each may run over by up to a frame.
  EXPECT_NEAR(hang, 0.5, 2.0 / 60.0);
  EXPECT_GE(hero->countTimeFallPower, 0.3f);
  EXPECT_GE(hero->countTimeFallNormal, 0.2f);
}

TEST_F(Runner, APlainJumpRisesHangsFallsAndLands) {
  SetUpRun();
  // The runner may settle slightly off y = 0, so the expected heights are measured from where it
  // actually stands.
  const float y = Pos().y;
  hero->MoveUp(true);
  EXPECT_FLOAT_EQ(hero->maxHeightJump, y + 5.0f);
  ASSERT_GT(RunUntil([&] { return !Events("land").empty(); }, 10.0), 0.0);
  EXPECT_TRUE(hero->doneJumpHero);
  EXPECT_FALSE(hero->checkFalling);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  EXPECT_EQ(Events("takeoff").size(), 1u);
  EXPECT_EQ(Events("apex").size(), 1u);
  // The tight tolerance checks that the climb stops at its limit and does not overshoot by part of
  // a frame's step.
  EXPECT_NEAR((*Events("apex")[0])["y"].AsNumber(), y + 5.0, 1e-4);
  EXPECT_NEAR(Pos().y, 0.0f, 0.05f);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal) << "the landing returns to the run clip";
}

TEST_F(Runner, ASecondJumpWaitsForTheLandingAndIsBuffered) {
  SetUpRun();
  hero->MoveUp(true);
  RunSeconds(0.2);
  hero->MoveUp(true);
  EXPECT_EQ(hero->addMoreMove, 3);
  ASSERT_GT(RunUntil([&] { return !Events("land").empty(); }, 10.0), 0.0);
  // RunUntil stops as soon as the landing is logged, so the second takeoff has to belong to the
  // landing step itself and not to a later frame.
  EXPECT_EQ(Events("takeoff").size(), 2u) << "the buffered jump goes off on landing";
}

TEST_F(Runner, ARollInTheAirDivesAndAllowsTheNextJumpAtOnce) {
  SetUpRun();
  hero->MoveUp(true);
  RunSeconds(0.5);
  ASSERT_TRUE(hero->mesStartJump);
  hero->MoveDown(true);
  EXPECT_TRUE(hero->isDown);
  // Marking the jump as done is what lets the next swipe up act at once. Otherwise it would be
  // buffered until the landing.
  EXPECT_TRUE(hero->doneJumpHero);
  EXPECT_FALSE(hero->mesStartJump);
  // The dive sets a downward speed of 20 x 0.78 x 2 = 31.2 in place of the upward movement.
  EXPECT_NEAR(rigidbody->velocity().y, -20.0f * 0.78f * 2.0f, 1e-4f);
  EXPECT_TRUE(rigidbody->useGravity);
  GameObject& col = *hero->myCollider;
  // The collider is halved for the roll: its y scale goes from 2 to 1 and its centre from 1 to
  // 0.5. Ending the roll must restore both.
  EXPECT_FLOAT_EQ(col.transform().localScale().y, 1.0f);
  EXPECT_FLOAT_EQ(col.transform().localPosition().y, 0.5f);
  EXPECT_EQ(hero->mesAniRunNow == TypeAniRun::downNormal, true);
  hero->MoveUp(true);
  EXPECT_FALSE(hero->isDown) << "the jump ends the roll";
  EXPECT_FLOAT_EQ(col.transform().localScale().y, 2.0f);
  EXPECT_EQ(Events("takeoff").size(), 2u);
}

TEST_F(Runner, ARollLastsAsLongAsItsClip) {
  SetUpRun(0.5f);
  // At animation speed 1 the 0.5 s clip plays in 0.5 s. The checks at 0.4 s and 0.6 s lie on
  // either side of its end.
  hero->numSpeedAni = 1.0f;
  hero->MoveDown(true);
  RunSeconds(0.4);
  EXPECT_TRUE(hero->isDown);
  RunSeconds(0.2);
  EXPECT_FALSE(hero->isDown);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
  EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale().y, 2.0f);
}

TEST_F(Runner, ALaneChangeEndsARoll) {
  SetUpRun();
  hero->MoveDown(true);
  ASSERT_TRUE(hero->isDown);
  hero->MoveLeft(true);
  EXPECT_FALSE(hero->isDown);
  // A local height of 1 is the upright collider position; it would still be 0.5 if the lane change
  // had left the roll running.
  EXPECT_FLOAT_EQ(hero->myCollider->transform().localPosition().y, 1.0f);
}

TEST_F(Runner, SwipesDoNothingOutsidePlay) {
  SetUpRun();
  for (StatusGame phase : {StatusGame::menu, StatusGame::start, StatusGame::over, StatusGame::flyScene}) {
    Modules::statusGame = phase;
    hero->MoveLeft(true);
    hero->MoveUp(true);
    hero->MoveDown(true);
    EXPECT_TRUE(hero->doneMoveLeftRight);
    EXPECT_TRUE(hero->doneJumpHero);
    EXPECT_FALSE(hero->isDown);
    // An empty buffer matters as much as the missing movement, since a swipe stored outside play
    // could otherwise go off once play begins.
    EXPECT_EQ(hero->addMoreMove, 0);
  }
}

TEST_F(Runner, TheChaserFallsBackOneStepNeverPastTwo) {
  SetUpRun();
  struct Case {
    int from, to;
  } cases[] = {{0, 1}, {1, 2}, {2, 2}};
  for (const Case& c : cases) {
    Modules::distanceEnemy = c.from;
    hero->UpdateFarEnemy();
    // The distance grows by one per call and is capped at 2, so a further call at the cap leaves
    // it unchanged.
    EXPECT_EQ(Modules::distanceEnemy, c.to) << c.from;
  }
}

TEST_F(Runner, TheRunStartSchedulesTheChaserRecoveryAndTheCeilingCheck) {
  SetUpRun();
  Modules::distanceEnemy = 1;
  EXPECT_TRUE(hero->IsInvoking(HeroController::kUpdateFarEnemy));
  EXPECT_TRUE(hero->IsInvoking(HeroController::kCheckCeintBlock));
  // SetUpRun has already used 0.3 s of the 5 s delay. This wait reaches 4.9 s, just before the
  // recovery, and the next one reaches 5.1 s, just after it.
  RunSeconds(4.6);
  EXPECT_EQ(Modules::distanceEnemy, 1);
  RunSeconds(0.2);
  EXPECT_EQ(Modules::distanceEnemy, 2) << "timeFarEnemy 5 s after the start";
}

TEST_F(Runner, TheCeilingCheckOffersTheHeadStartOnlyUnderOpenSky) {
  SetUpRun();
  Modules::allowUseHoverbike = true;
  GameObject& roof = Box("Roof", {0.0f, 8.0f, 0.0f}, {40.0f, 1.0f, 40.0f}, Layers::kTerrain);
  // The check repeats on a timer, and this wait is long enough for it to run again after the scene
  // was changed. The later waits serve the same purpose.
  RunSeconds(0.6);
  EXPECT_FALSE(Modules::allowUseHoverbike) << "a roof on a scene layer";
  roof.SetLayer(Layers::kDefault);
  Modules::allowUseHoverbike = true;
  RunSeconds(0.6);
  EXPECT_TRUE(Modules::allowUseHoverbike) << "a hit on the Default layer changes nothing";
  // The Default-layer hit was just tried with the flag true. Trying it with false as well shows
  // that the check leaves the flag alone instead of setting it.
  Modules::allowUseHoverbike = false;
  RunSeconds(0.6);
  EXPECT_FALSE(Modules::allowUseHoverbike);
  engine.DestroyImmediate(roof);
  RunSeconds(0.6);
  EXPECT_TRUE(Modules::allowUseHoverbike) << "open sky";
  // The flag is true from the open-sky step. The new roof would clear it, so its staying true
  // shows that the guide suppresses the check.
  Modules::gameGuide = "YES";
  Box("Roof2", {0.0f, 8.0f, 0.0f}, {40.0f, 1.0f, 40.0f}, Layers::kTerrain);
  RunSeconds(0.6);
  EXPECT_TRUE(Modules::allowUseHoverbike) << "skipped during the guide";
}

TEST_F(Runner, GroundNearLooksThroughObstaclesToTheTrack) {
  SetUpRun();
  hero->transform().SetPosition({0.0f, 20.0f, 0.0f});
  rigidbody->useGravity = false;
  rigidbody->SetVelocity(Vec3(0.0f));
  EXPECT_FLOAT_EQ(hero->GetGroundNear(), 0.0f) << "the ground slab's top";
  GameObject& barrier = Box("Barrier", {0.0f, 2.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, Layers::kBarrier);
  barrier.AddComponent<BarrierInformation>();
  // This box is on the terrain layer, so it is its BarrierInformation that marks it as an obstacle
  // to look through.
  GameObject& roof = Box("TrainRoof", {0.0f, 6.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, Layers::kTerrain);
  roof.AddComponent<BarrierInformation>();
  EXPECT_FLOAT_EQ(hero->GetGroundNear(), 0.0f) << "obstacles are looked through";
  roof.GetComponent<BarrierInformation>()->neverDestroy = true;
  // The roof is centred at 6 and is 2 high, so its top is at 7. Nothing was moved; the flag alone
  // turns it from an obstacle into ground.
  EXPECT_FLOAT_EQ(hero->GetGroundNear(), 7.0f) << "a never-destroyed obstacle counts as ground";
}

TEST_F(Runner, GroundNearGivesUpAfterSixObstacles) {
  MakeRunner();
  hero->transform().SetPosition({0.0f, 40.0f, 0.0f});
  rigidbody->useGravity = false;
  for (int i = 0; i < 6; ++i)
    Box("Block" + std::to_string(i), {0.0f, 2.0f + 3.0f * static_cast<float>(i), 0.0f}, {2.0f, 1.0f, 2.0f},
        Layers::kBarrier);
  // The top is at 1 and not 0 so that reaching the track can be told apart from the 0 returned
  // when the rays run out.
  Box("Track", {0.0f, 0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});  // top at 1, under all six
  EXPECT_FLOAT_EQ(hero->GetGroundNear(), 0.0f) << "six rays end on the six blocks";
  // Block5 is the highest of the stack. Without it five rays end on blocks, which leaves one for
  // the track.
  engine.DestroyImmediate(*engine.Find("Block5"));
  EXPECT_FLOAT_EQ(hero->GetGroundNear(), 1.0f) << "the sixth ray reaches the track";
}

TEST_F(Runner, NearGroundMeansWithinTheDistanceAndNothingBelowIsNoGround) {
  MakeRunner();
  rigidbody->useGravity = false;
  hero->transform().SetPosition({0.0f, 20.0f, 0.0f});
  EXPECT_FALSE(hero->CheckNearGround(5.5f)) << "nothing below: the runner falls";
  Box("Low", {0.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
  EXPECT_FALSE(hero->CheckNearGround(5.5f));
  // The ray starts 1 above the runner's position: 4.5 + 1 = 5.5, and a distance equal to the limit
  // still counts as near. At 4.6 the distance is 5.6 and the check fails.
  hero->transform().SetPosition({0.0f, 4.5f, 0.0f});  // ray point at 5.5 above the top
  EXPECT_TRUE(hero->CheckNearGround(5.5f));
  hero->transform().SetPosition({0.0f, 4.6f, 0.0f});
  EXPECT_FALSE(hero->CheckNearGround(5.5f));
}

TEST_F(Runner, RunningOffAnEdgeStartsAFallWithItsClip) {
  Box("Platform", {0.0f, 4.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
  Ground();
  MakeRunner();
  // SetUpRun is not used because the runner has to be lifted onto the platform, whose top is at 5,
  // before the run starts.
  hero->transform().SetPosition({0.0f, 5.0f, 0.0f});
  Run(2);
  Modules::statusGame = StatusGame::play;
  hero->ReStart();
  RunSeconds(0.3);
  ASSERT_NEAR(Pos().y, 5.0f, 0.05f);
  ClearEvents();
  // Moving the platform far sideways removes the support without touching the runner, so the fall
  // has to be detected from the missing ground alone.
  engine.Find("Platform")->transform().SetPosition({100.0f, 4.5f, 0.0f});  // the track moved on
  RunSeconds(0.1);
  EXPECT_TRUE(hero->checkFalling);
  EXPECT_EQ(hero->statusHero, StatusHero::fall);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::fallNormal);
  ASSERT_GT(RunUntil([&] { return !Events("land").empty(); }, 5.0), 0.0);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
}

TEST_F(Runner, TheGuideAdvancesOnlyWhenItsStepsActionSucceeds) {
  GameObject& panel = engine.CreateObject("PanelGameGuide");
  auto& text = engine.CreateObject("TextGuide", &panel).AddComponent<ui::Text>();
  GameObject& arrow = engine.CreateObject("ArrowGuide", &panel);
  Modules::panelGameGuide = &panel;
  SetUpRun();
  Modules::gameGuide = "YES";
  Modules::stepGuide = 0;
  // The runner still moves to lane 1 although the step does not advance. That gives the left swipe
  // below an inner lane to go to, as outward swipes from an edge lane are refused in the guide.
  hero->MoveRight(true);  // not the step's action
  EXPECT_EQ(Modules::stepGuide, 0);
  // Waiting longer than the 2.5 s change lets the next swipe run at once. A swipe made earlier
  // would be buffered instead.
  RunSeconds(3.0);
  hero->MoveLeft(true);  // lane 1 -> 0
  EXPECT_EQ(Modules::stepGuide, 1);
  EXPECT_EQ(text.text(), std::string(AllLanguages::playSwipeRight[0]));
  EXPECT_NEAR(arrow.transform().localEulerAngles().z, 180.0f, 1e-3f);
  RunSeconds(3.0);
  hero->MoveRight(true);
  EXPECT_EQ(Modules::stepGuide, 2);
  EXPECT_NEAR(arrow.transform().localEulerAngles().z, 270.0f, 1e-3f);
  RunSeconds(3.0);
  hero->MoveUp(true);
  EXPECT_EQ(Modules::stepGuide, 3);
  EXPECT_EQ(text.text(), std::string(AllLanguages::playSwipeDown[0]));
  EXPECT_NEAR(arrow.transform().localEulerAngles().z, 90.0f, 1e-3f);
  // No wait is needed here, because a roll during a jump is carried out immediately.
  hero->MoveDown(true);
  EXPECT_EQ(Modules::stepGuide, 4);
  EXPECT_EQ(text.text(), std::string(AllLanguages::playUseHoverboard[0]));
  // The hoverboard step has no swipe direction to point in, so the arrow is hidden rather than
  // turned.
  EXPECT_FALSE(arrow.activeSelf());
}

TEST_F(Runner, ADisplayCopyHasNoBodyAndIgnoresSwipes) {
  SetUpRun();
  hero->SetupShowMenu(1);
  Run(1);
  EXPECT_EQ(hero->gameObject().GetComponent<Rigidbody>(), nullptr);
  EXPECT_FALSE(hero->myCollider);
  hero->ReStart();
  EXPECT_TRUE(Events("hero_restart").empty());
  // x = 30 is far beyond the limit of 10 and would end the run of a normal runner.
  hero->transform().SetPosition({30.0f, 0.0f, 0.0f});
  Run(2);
  EXPECT_EQ(Modules::statusGame, StatusGame::play) << "no per-frame work, so no out-of-bounds end";
}

TEST_F(Runner, StatusChangesAreLogged) {
  SetUpRun();
  hero->MoveUp(true);
  ASSERT_GT(RunUntil([&] { return !Events("land").empty(); }, 10.0), 0.0);
  const auto changes = Events("hero_status");
  // Other statuses, such as a fall, may come between the jump and the return to running, so just
  // the first and last changes are pinned down.
  ASSERT_GE(changes.size(), 2u);
  EXPECT_EQ((*changes[0])["to"].AsString(), "jump");
  EXPECT_EQ((*changes.back())["to"].AsString(), "run");
}

// Gives an empty object handle a child of the runner to point at; component handles keep what the
// fixture set.
template <class Make>
void FillHandle(Ref<GameObject>& ref, const char* name, Make& make) {
  if (!ref) ref = make(name);
}
// Overload resolution prefers the GameObject version as the more specialised one, so this empty
// body receives handles to components. A plain child object could not stand in for those.
template <class T, class Make>
void FillHandle(Ref<T>&, const char*, Make&) {}
template <class Make>
void FillHandle(std::vector<Ref<GameObject>>& list, const char* name, Make& make) {
  // The list is replaced by a single entry, which is enough because Target looks at the first one.
  list = {make(name)};
}
template <class T, class Make>
void FillHandle(std::vector<Ref<T>>&, const char*, Make&) {}

// The Target overloads reduce a handle, a component handle or a list to one object, with null for
// an empty one, so the macros below can treat the field kinds alike.
const GameObject* Target(const Ref<GameObject>& ref) { return ref.get(); }
template <class T>
const GameObject* Target(const Ref<T>& ref) {
  return ref ? &ref->gameObject() : nullptr;
}
template <class T>
const GameObject* Target(const std::vector<Ref<T>>& list) {
  return list.empty() ? nullptr : Target(list.front());
}
bool Inside(const GameObject* o, const GameObject& root) {
  // Walks up the parents from the object. The root itself counts as inside, and a null object
  // gives false.
  for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}

// Every handle field of the list points into the copy after a clone, and every value field is in
// the dump: the field list is the only place a new field has to be added.
TEST_F(Runner, ACloneRemapsEveryHandleFieldAndTheDumpHasEveryValueField) {
  MakeRunner();
  GameObject& root = hero->gameObject();
  // The targets are made as children of the root so that the clone contains a counterpart for
  // each. A handle that still pointed into the original would then fail the Inside check.
  auto make = [&](const char* name) { return &engine.CreateObject(name, &root); };
// Including the field list turns each entry into one statement through the macros defined just
// before it. The same list is expanded again below with other definitions, first to check the
// handles and then the dump.
#define QM_HERO_REF(type, name) FillHandle(hero->name, #name, make);
#define QM_HERO_REFS(type, name) FillHandle(hero->name, #name, make);
#include "game/runner/HeroControllerFieldList.inc"
  GameObject& copy = engine.Clone(root);
  auto* cloned = copy.GetComponent<HeroController>();
  ASSERT_NE(cloned, nullptr);
// Handles that are empty in the original are skipped, since they have no target to remap.
// Component handles the fixture left unset therefore go unchecked.
#define QM_HERO_REF(type, name)                               \
  if (Target(hero->name)) {                                   \
    EXPECT_TRUE(Inside(Target(cloned->name), copy)) << #name; \
  }
#define QM_HERO_REFS(type, name)                              \
  if (Target(hero->name)) {                                   \
    EXPECT_TRUE(Inside(Target(cloned->name), copy)) << #name; \
  }
#include "game/runner/HeroControllerFieldList.inc"
  const Json dump = cloned->DumpState();
// This checks that the dump has an entry under the field's name, not that the value is right. The
// variadic part takes up the remaining arguments of an entry, which are not used here.
#define QM_HERO_VALUE(type, name, ...) EXPECT_FALSE(dump[#name].IsNull()) << #name;
#include "game/runner/HeroControllerFieldList.inc"
}

}  // namespace
}  // namespace qm::test

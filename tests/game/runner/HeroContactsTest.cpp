// Contacts, stumbles, bounce backs and crashes of the runner on the small lane world.
#include <gtest/gtest.h>

#include <cmath>

#include "RunnerFixture.h"
#include "engine/physics/Collision.h"
#include "game/world/BarrierInformation.h"

namespace qm::test {
namespace {

// Feeds the runner contacts and checks what becomes of them, from the class of a single touch to
// the end of the run. ClassifyContact turns a contact into a side, OnCollisionEnter acts on that
// side, and the outcome is a stumble, a bounce back, a lost board or a crash through
// ColliderWithBarrier. Some tests move real boxes through the physics, others pass in a hand-built
// contact. The results are read from the recorded events and from Modules, where statusGame and
// distanceEnemy decide how hard the same hit lands.
class Contacts : public RunnerWorld {
 protected:
  // An obstacle box (with BarrierInformation) on the barrier layer.
  GameObject& Obstacle(Vec3 center, Vec3 size, TypeBarrier kind = TypeBarrier::normal) {
    GameObject& o = Box("Obstacle", center, size, Layers::kBarrier);
    o.AddComponent<BarrierInformation>().typeBarrier = kind;
    return o;
  }
  // Tests that repeat a crash call ClearEvents first, so that the number covers one round only.
  int Count(const std::string& type) const { return static_cast<int>(Events(type).size()); }
};

// ---- classing

struct ClassCase {
  const char* name;
  Vec3 runner;       // the runner's position (its collider is 1 x 2 x 1, centred 1 up)
  Vec3 obstacle;     // the obstacle's centre
  Vec3 scale;        // the obstacle's local scale (a unit box)
  TypeBarrier kind;  // with BarrierInformation
  bool withInfo;
  bool rolling;
  Vec3 point;  // the last contact point
  TypeCollider expected;
};

TEST_F(Contacts, AContactIsClassedBySideHeightAndObstacleKind) {
  using C = TypeCollider;
  using B = TypeBarrier;
  // Several rows come in pairs that differ in one value and so mark a limit. A point 0.05 off the
  // centre is still head-on while 0.06 is a side, and on the 6 m block a height of 1.6 counts as
  // under while 1.4 hits the side, unless the block is neverFall.
  const ClassCase cases[] = {
      {"landing on a plain box", {0, 1, 0}, {0, 0.5f, 0}, {4, 1, 4}, B::normal, false, false, {0, 1, 0}, C::bottom},
      {"side brush on the right, next lane",
       {0, 0, 0},
       {5, 1, 0},
       {4, 2, 4},
       B::normal,
       true,
       false,
       {0.5f, 1, 0},
       C::right},
      {"side brush on the left, next lane",
       {0, 0, 0},
       {-5, 1, 0},
       {4, 2, 4},
       B::normal,
       true,
       false,
       {-0.5f, 1, 0},
       C::left},
      {"side contact in the own lane is head-on",
       {0, 0, 0},
       {1.4f, 1, 3},
       {1, 2, 4},
       B::normal,
       true,
       false,
       {0.5f, 1, 0.5f},
       C::front},
      {"head-on", {0, 0, 0}, {0, 1, 3}, {2, 2, 4}, B::normal, true, false, {0, 1, 0.5f}, C::front},
      {"corner at the dead zone's edge is head-on",
       {0, 0, 0},
       {3, 1, 3},
       {2, 2, 4},
       B::normal,
       true,
       false,
       {0.05f, 1, 0.5f},
       C::front},
      {"just past the dead zone is a side",
       {0, 0, 0},
       {3, 1, 3},
       {2, 2, 4},
       B::normal,
       true,
       false,
       {0.06f, 1, 0.5f},
       C::right},
      {"head-on with a centre behind the runner",
       {0, 0, 0},
       {0, 1, -2},
       {2, 2, 4},
       B::normal,
       true,
       false,
       {0, 1, 0.5f},
       C::bottom},
      {"head-on with a landable obstacle in the lane",
       {0, 0, 0},
       {0, 1, 3},
       {2, 2, 4},
       B::neverFall,
       true,
       false,
       {0, 1, 0.5f},
       C::bottom},
      {"under, at 1.6 on a 6 m block",
       {0, 1.6f, 0},
       {3, 0, 0},
       {1, 6, 1},
       B::normal,
       true,
       false,
       {0, 1.6f, 0},
       C::bottom},
      {"under, at 1.4 on a 6 m block, hit its side",
       {0, 1.4f, 0},
       {3, 0, 0},
       {1, 6, 1},
       B::normal,
       true,
       false,
       {0, 1.4f, 0},
       C::front},
      {"under, at 1.4 on a 6 m landable block",
       {0, 1.4f, 0},
       {3, 0, 0},
       {1, 6, 1},
       B::neverFall,
       true,
       false,
       {0, 1.4f, 0},
       C::bottom},
      {"knee height while running is head-on",
       {0, 0, 0},
       {0, 0.25f, 3},
       {2, 0.5f, 4},
       B::normal,
       false,
       false,
       {0, 0.5f, 0.5f},
       C::front},
      {"knee height while rolling is under",
       {0, 0, 0},
       {0, 0.25f, 3},
       {2, 0.5f, 4},
       B::normal,
       false,
       true,
       {0, 0.5f, 0.5f},
       C::bottom},
      {"a slowing obstacle only slows",
       {0, 0, 0},
       {0, 1, 3},
       {2, 2, 4},
       B::slowSpeed,
       true,
       false,
       {0, 1, 0.5f},
       C::slower},
      {"an always-fall obstacle from the side is head-on",
       {0, 0, 0},
       {5, 1, 0},
       {4, 2, 4},
       B::alwaysFall,
       true,
       false,
       {0.5f, 1, 0},
       C::front},
  };
  Ground();
  MakeRunner();
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.name);
    hero->transform().SetPosition(c.runner);
    // The previous point is set at x 0 and at the runner's own height, so the row starts from the
    // middle lane and carries nothing over from the row before.
    hero->oldPointBefore = {0.0f, c.runner.y, 0.0f};
    hero->isDown = c.rolling;
    GameObject& o = engine.CreateObject("Probe");
    o.transform().SetPosition(c.obstacle);
    o.transform().SetLocalScale(c.scale);
    // Rows without the component show how bare geometry is classed; the kind in such a row is not
    // used.
    if (c.withInfo) o.AddComponent<BarrierInformation>().typeBarrier = c.kind;
    EXPECT_EQ(hero->ClassifyContact(ContactWith(o, c.point)), c.expected);
    // Removed at once rather than left standing, so that no earlier probe shares the world with
    // the next row.
    engine.DestroyImmediate(o);
  }
}

// The same head-on contact is classed three ways as the flags change: right with one flag, left
// with both. The final check uses a collision without contact points, which must not be read as if
// it had one.
TEST_F(Contacts, WallFlagsTurnHeadOnAndUnderContactsSideways) {
  Ground();
  MakeRunner();
  GameObject& wall = Obstacle({0, 1, 3}, {2, 2, 4});
  auto* info = wall.GetComponent<BarrierInformation>();
  info->isWallRight = true;
  EXPECT_EQ(hero->ClassifyContact(ContactWith(wall, {0, 1, 0.5f})), TypeCollider::right);
  info->isWallLeft = true;  // the left flag wins
  EXPECT_EQ(hero->ClassifyContact(ContactWith(wall, {0, 1, 0.5f})), TypeCollider::left);
  Collision none;
  none.gameObject = &wall;
  none.transform = &wall.transform();
  // Both flags are cleared first, so the front class below comes from the missing contact point
  // and not from a wall flag.
  info->isWallLeft = info->isWallRight = false;
  EXPECT_EQ(hero->ClassifyContact(none), TypeCollider::front) << "no contact point keeps the head-on class";
}

// ---- crashes in the real physics

TEST_F(Contacts, AnOncomingObstacleCrashesTheRunnerWhichStaysOnTheTrackLine) {
  SetUpRun();
  // The box is 10 m long around z 12, so its near face is at z 7. The runner's front is at 0.5,
  // which leaves 6.5 m, or about 13 moves of 0.5 m, before they meet.
  GameObject& train = Obstacle({0, 1.5f, 12}, {3, 3, 10});
  train.GetComponent<BarrierInformation>()->typeFalling = TypeFalling::front;
  double t = RunUntil(
      [&] {
        // The condition also drives the train: each time it is evaluated the box moves 0.5 m
        // closer, and only then is the state of the run read.
        train.transform().SetPosition(train.transform().position() - Vec3(0, 0, 0.5f));
        return Modules::statusGame == StatusGame::over;
      },
      5.0);
  ASSERT_GT(t, 0.0);
  EXPECT_EQ(hero->statusHero, StatusHero::fallA);
  ASSERT_EQ(Count("crash"), 1);
  EXPECT_EQ((*Events("crash")[0])["kind"].AsString(), "front");
  const auto contacts = Events("contact");
  ASSERT_FALSE(contacts.empty());
  EXPECT_EQ((*contacts.back())["side"].AsString(), "front");
  EXPECT_EQ((*contacts.back())["outcome"].AsString(), "crash");
  // The train is pushed on for another 10 m after the crash. The comparison with 0 is exact,
  // because even a small push by the physics would take the runner off its line.
  for (int i = 0; i < 20; ++i) {
    train.transform().SetPosition(train.transform().position() - Vec3(0, 0, 0.5f));
    Run(1);
    EXPECT_EQ(Pos().z, 0.0f);
  }
  EXPECT_EQ(rigidbody->velocity().z, 0.0f);
}

TEST_F(Contacts, ObstaclesSlidingPastTheRunnerNeverCarryItBackwards) {
  SetUpRun();
  // A landable block passes under the runner's feet, a cone row beside it: neither may push it.
  GameObject& block = Obstacle({0, 0.25f, 6}, {3, 0.5f, 8}, TypeBarrier::neverFall);
  GameObject& cones = Obstacle({0, 0.5f, 20}, {3, 1, 2}, TypeBarrier::slowSpeed);
  // With the chaser at 2 a single stumble on the slowing obstacle cannot be a catch, so the run is
  // still going at the end.
  Modules::distanceEnemy = 2;
  // 120 frames of 0.2 m make 24 m. The block, from z 2 to 10 at first, and the cones, from 19 to
  // 21, both end up wholly behind the runner.
  for (int i = 0; i < 120; ++i) {
    for (GameObject* o : {&block, &cones}) o->transform().SetPosition(o->transform().position() - Vec3(0, 0, 0.2f));
    Run(1);
    ASSERT_EQ(Pos().z, 0.0f) << "frame " << i;
  }
  EXPECT_NE(Modules::statusGame, StatusGame::over);
}

struct CrashCase {
  TypeFalling kind;
  StatusHero status;
  const char* clip;
  double delay;
};

TEST_F(Contacts, EveryCrashKindHasItsStateClipAndDelayBeforeTheSaveMeOffer) {
  const CrashCase cases[] = {
      {TypeFalling::front, StatusHero::fallA, "aniDieFront", 1.0},
      {TypeFalling::back, StatusHero::fallA, "aniDieBack", 1.0},
      {TypeFalling::backScene, StatusHero::fallB, "aniDieBackScene", 2.0},
      {TypeFalling::policeCatch, StatusHero::fallC, "aniDieCatch", 3.0},
  };
  SetUpRun();
  for (const CrashCase& c : cases) {
    SCOPED_TRACE(TypeFallingName(c.kind));
    // The row before left the run over. The phase is set back to play and the hero restarted
    // before the next crash, and the events are cleared so that the counts of 1 hold for this row
    // alone.
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    ClearEvents();
    hero->ColliderWithBarrier(c.kind);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, c.status);
    EXPECT_EQ(player->playingClip(), c.clip);
    EXPECT_FALSE(hero->IsInvoking(HeroController::kUpdateFarEnemy)) << "the crash cancels the chaser's fall back";
    RunSeconds(c.delay - 0.1);
    EXPECT_EQ(Count("save_me"), 0);
    RunSeconds(0.2);
    EXPECT_EQ(Count("save_me"), 1);
    EXPECT_EQ(Count("game_over"), 1) << "without a save-me dialog the offer runs out at once";
  }
}

TEST_F(Contacts, ACrashWhileStoppedIsIgnoredAndARevivedRunGetsNoSaveMeOffer) {
  SetUpRun();
  Modules::statusGame = StatusGame::stop;
  hero->ColliderWithBarrier(TypeFalling::front);
  EXPECT_EQ(Count("crash"), 0);
  Modules::statusGame = StatusGame::play;
  hero->ColliderWithBarrier(TypeFalling::front);
  // The offer is already pending at this point. Putting the phase back to play makes it lapse, and
  // the 1.5 s wait goes past the 1 s delay of a front crash.
  Modules::statusGame = StatusGame::play;  // revived before the offer
  RunSeconds(1.5);
  EXPECT_EQ(Count("save_me"), 0);
  EXPECT_EQ(Count("game_over"), 0);
}

// ---- stumbles and the chaser

TEST_F(Contacts, TwoStumblesWithinTheChasersRecoveryAreACatch) {
  SetUpRun();
  RunSeconds(Modules::timeFarEnemy + 0.1);  // the first recovery after the run start
  ASSERT_EQ(Modules::distanceEnemy, 2);
  hero->ColliderObjectSlowSpeed();
  EXPECT_EQ(Modules::distanceEnemy, 1);
  EXPECT_EQ(Modules::speedAddMoreUse, Modules::speedSlowCollider);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  // The wait stops 1 s short of the chaser's recovery, so the distance is still 1 when the second
  // stumble comes and turns it into a catch.
  RunSeconds(Modules::timeFarEnemy - 1.0);
  hero->ColliderObjectSlowSpeed();
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  EXPECT_EQ(hero->statusHero, StatusHero::fallC);
  ASSERT_EQ(Count("stumble"), 2);
  EXPECT_TRUE((*Events("stumble")[1])["caught"].AsBool());
  EXPECT_EQ((*Events("crash")[0])["kind"].AsString(), "policeCatch");
}

// The counterpart of the test before: waiting 0.1 s beyond the recovery brings the distance back
// to 2, and the same second stumble only costs speed.
TEST_F(Contacts, AStumbleAfterTheChaserFellBackIsNoCatch) {
  SetUpRun();
  RunSeconds(Modules::timeFarEnemy + 0.1);
  hero->ColliderObjectSlowSpeed();
  RunSeconds(Modules::timeFarEnemy + 0.1);
  EXPECT_EQ(Modules::distanceEnemy, 2);
  hero->ColliderObjectSlowSpeed();
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// A run starts with the chaser at 1, so the first stumble would already be a catch. While
// gameGuide is "YES" the call leaves no event and changes no distance; with "NO" the identical
// call ends the run.
TEST_F(Contacts, AStumbleAtTheRunStartIsACatchAndTheGuideIgnoresStumbles) {
  SetUpRun();
  Modules::gameGuide = "YES";
  hero->ColliderObjectSlowSpeed();
  EXPECT_EQ(Modules::distanceEnemy, 1);
  EXPECT_EQ(Count("stumble"), 0);
  Modules::gameGuide = "NO";
  hero->ColliderObjectSlowSpeed();
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

// The flag is raised directly, without UseSkis, so only the rule itself is tested.
// ColliderObjectSlowSpeed looks at the board, but ColliderWithBarrier does not, so code calling
// the latter must deal with the board beforehand.
TEST_F(Contacts, OnTheBoardACatchCostsTheBoardInstead) {
  SetUpRun();
  Modules::useSkis = true;
  hero->ColliderObjectSlowSpeed();
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_EQ(Modules::distanceEnemy, 2);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  Modules::useSkis = true;
  hero->ColliderWithBarrier(TypeFalling::front);  // a direct crash is the caller's business
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

TEST_F(Contacts, ABrushAgainstABlockInTheNextLaneBouncesBackAndResumesTheTrack) {
  SetUpRun();
  RunSeconds(Modules::timeFarEnemy + 0.1);  // the chaser is far: a stumble is no catch
  // The block's near side is at x -3.5 and the runner is 0.5 wide to each side, so the lane change
  // is stopped when the runner's centre is near x -3. Its 20 m length keeps it beside the runner
  // throughout.
  Obstacle({-5, 1.5f, 0}, {3, 3, 20});
  hero->MoveLeft(true);
  ASSERT_GT(RunUntil([&] { return Count("bounce_back") > 0; }, 3.0), 0.0);
  EXPECT_EQ(Count("stumble"), 1);
  EXPECT_EQ((*Events("contact").back())["side"].AsString(), "left");
  EXPECT_EQ(Modules::speedAddMoreUse, 0.0f) << "the track stands still while the runner bounces back";
  ASSERT_GT(RunUntil([&] { return Count("bounce_back_done") > 0; }, 3.0), 0.0);
  // The runner must return exactly to the middle of its old lane, since a leftover offset would
  // shift it against the lanes from then on.
  EXPECT_EQ(Pos().x, 0.0f);
  EXPECT_EQ(hero->numberLaneOld, 0);
  EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(Contacts, ASecondSideContactDuringABounceBackIsFatal) {
  SetUpRun();
  GameObject& block = Obstacle({-5, 1.5f, 0}, {3, 3, 20});
  // doneBackHero is false while a bounce back is running. Setting it by hand makes this left
  // contact the second one, which ends the run as backScene instead of starting another bounce.
  hero->doneBackHero = false;  // a bounce back is under way
  hero->oldPointBefore = {0, 0, 0};
  Collision c = ContactWith(block, {-0.5f, 1, 0});
  hero->OnCollisionEnter(c);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  EXPECT_EQ((*Events("crash")[0])["kind"].AsString(), "backScene");
}

TEST_F(Contacts, AHeadOnContactOnTheBoardCostsTheBoardNotTheRun) {
  SetUpRun();
  GameObject& wall = Obstacle({0, 1.5f, 2}, {3, 3, 2});
  // This box stands in another lane 20 m ahead and is cleared as well, so the clearing is not
  // limited to the obstacle that was hit.
  GameObject& other = Obstacle({5, 1.5f, 20}, {3, 3, 2});
  Modules::useSkis = true;
  hero->OnCollisionEnter(ContactWith(wall, {0, 1, 0.5f}));
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_FALSE(wall.activeSelf()) << "the way around is cleared";
  EXPECT_FALSE(other.activeSelf());
  EXPECT_EQ(Modules::distanceEnemy, 2);
}

TEST_F(Contacts, AHeadOnContactWithPlainSceneryDoesNothing) {
  SetUpRun();
  // Made with Box directly, so it has no BarrierInformation and is not on the barrier layer. The
  // head-on contact is still recorded as an event, but its outcome is "none".
  GameObject& scenery = Box("Scenery", {0, 1.5f, 3}, {3, 3, 2}, Layers::kDefault);
  hero->OnCollisionEnter(ContactWith(scenery, {0, 1, 0.5f}));
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ((*Events("contact").back())["outcome"].AsString(), "none");
}

// The touched object's id is stored even though the run is over, while the classing and its
// contact event are left out. Leaving play must not stop checkEnterExitCol from being updated.
TEST_F(Contacts, ContactsOutsidePlayOnlyRecordWhatTheRunnerTouched) {
  SetUpRun();
  Modules::statusGame = StatusGame::over;
  GameObject& block = Obstacle({0, 1.5f, 3}, {3, 3, 2});
  hero->OnCollisionEnter(ContactWith(block, {0, 1, 0.5f}));
  EXPECT_EQ(hero->checkEnterExitCol, block.instanceId());
  EXPECT_EQ(Count("contact"), 0);
}

TEST_F(Contacts, StoppingTheRunFreezesTheRunnerInItsIdlePose) {
  SetUpRun();
  hero->SetStopGame();
  EXPECT_EQ(Modules::statusGame, StatusGame::stop);
  EXPECT_EQ(hero->statusHero, StatusHero::fallB);
  EXPECT_EQ(player->playingClip(), "aniIdleMenu");
  // The chaser's pending fall back has to be cancelled too, or it would still fire during the
  // stop.
  EXPECT_FALSE(hero->IsInvoking(HeroController::kUpdateFarEnemy));
}

}  // namespace
}  // namespace qm::test

// Triggers: enter once per stay, exit on leaving, on moving parents, fast passes, hiding.
#include "PhysicsFixture.h"

namespace qm::test {
namespace {

// Adds nothing to PhysicsScene. The tests call Runner() before they touch runner or body.
class Triggers : public PhysicsScene {};

TEST_F(Triggers, ATriggerIsEnteredOnceHoweverLongTheBodyStaysAndLeftOnce) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  // Reaches 1.5 units to each side of x 0 and z 0 and from y -0.5 to 2.5, so a runner at the
  // origin is inside it from the first step.
  GameObject& zone = Box("Zone", {0, 1, 0}, {3, 3, 3});
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  // Records the zone's own events into the same log, so both sides of one contact can be counted.
  zone.AddComponent<ContactRecorder>(&log);
  Runner();
  Run(3.0);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Runner", "Zone"), 1);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Zone", "RunnerCollider"), 1) << "the trigger's side hears of it too";
  EXPECT_EQ(log.Count(K::TriggerExit, "Runner", "Zone"), 0);
  EXPECT_NEAR(runner->transform().position().y, 0.0f, 1e-4f) << "a trigger holds nothing up or back";
  EXPECT_EQ(log.Count(K::CollisionEnter, "Runner", "Zone"), 0);

  // x 5 lies well past the zone's side at 1.5 but still over the ground, which ends at 10, so only
  // the overlap with the zone changes.
  runner->transform().SetPosition({5, 0, 0});
  Run(0.1);
  EXPECT_EQ(log.Count(K::TriggerExit, "Runner", "Zone"), 1);
  EXPECT_EQ(log.Count(K::TriggerExit, "Zone", "RunnerCollider"), 1);
  runner->transform().SetPosition({0, 0, 0});
  Run(0.1);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Runner", "Zone"), 2) << "coming back is a new stay";
}

TEST_F(Triggers, TriggersOnAMovingParentAreEnteredAsTheyPassTheRunner) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 400});
  // The track carries its children towards the runner along z at 15 units a second.
  GameObject& t = Track(15.0f);
  GameObject& segment = engine.CreateObject("Segment", &t);
  segment.transform().SetLocalPosition({0, 0, 5});
  Trigger("CoinA", {0, 1, 5}, 0.5f, &segment);   // z 10 in the world
  Trigger("CoinB", {0, 1, 15}, 0.5f, &segment);  // z 20
  // Passes the runner's z at 1 s like the others do, but 5 units to the side.
  Trigger("CoinSide", {5, 1, 10}, 0.5f, &segment);
  Runner();
  // After 1 s the track has moved 15 units: CoinA has gone from z 10 to -5, so it was both entered
  // and left, while CoinB is at 5.
  Run(1.0);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Runner", "CoinA"), 1);
  EXPECT_EQ(log.Count(K::TriggerExit, "Runner", "CoinA"), 1);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Runner", "CoinB"), 0) << "still ahead at z 5";
  Run(1.0);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Runner", "CoinB"), 1);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Runner", "CoinSide"), 0) << "another lane";
  // Multiplying the step by 0.02 gives seconds: 0.6 s is step 30, and the tolerance of 0.06 allows
  // three steps either way.
  const ContactEvent* a = log.First(K::TriggerEnter, "Runner", "CoinA");
  // CoinA (radius 0.5) meets the runner's front face when its centre reaches z 1, after 9 / 15 s.
  EXPECT_NEAR(static_cast<double>(a->step) * 0.02, 9.0 / 15.0, 0.06);
}

TEST_F(Triggers, AFastPassThroughATriggerStillCounts) {
  // There is no ground in this scene, so with gravity on the runner would drop away from the
  // coin's path.
  world.gravity = Vec3(0.0f);
  GameObject& t = Track(300.0f);  // 5 units a frame against a 1-unit runner and 0.4-unit coins
  // From z 12.3 the coin moves to 7.3, 2.3 and -2.7 on successive frames. None of these touches
  // the runner, so the contact has to be found from the motion between them.
  Trigger("Coin", {0, 1, 12.3f}, 0.2f, &t);
  Runner();
  Run(0.3);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Runner", "Coin"), 1);
  EXPECT_EQ(log.Count(K::TriggerExit, "Runner", "Coin"), 1);
}

TEST_F(Triggers, AKinematicBodyEntersTriggersButStaticCollidersDoNot) {
  world.gravity = Vec3(0.0f);
  Trigger("Coin", {0, 1, 0}, 0.5f).AddComponent<ContactRecorder>(&log);
  // Overlaps both the coin and the runner, so the zero counts below come from the rules for static
  // and kinematic pairs and not from distance.
  GameObject& still = Box("StaticBlock", {0, 1, 0}, {1, 1, 1});
  Runner();
  body->isKinematic = true;
  Run(0.2);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Runner", "Coin"), 1);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Coin", "StaticBlock"), 0) << "two static colliders meet nothing";
  EXPECT_EQ(log.Count(K::CollisionEnter, "Runner", "StaticBlock"), 0) << "a kinematic body has no solid contacts";
  EXPECT_NEAR(runner->transform().position().y, 0.0f, 1e-6f) << "kinematic: no gravity, no push-out";
  (void)still;
}

TEST_F(Triggers, AHiddenTriggerIsIgnoredAndHidingItInsideReportsNoExit) {
  world.gravity = Vec3(0.0f);
  GameObject& coin = Trigger("Coin", {0, 1, 0}, 0.5f);
  // Hidden before the first step, so the runner starts inside a trigger that must not count yet.
  coin.SetActive(false);
  Runner();
  Run(0.2);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Runner", "Coin"), 0);
  coin.SetActive(true);
  Run(0.1);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Runner", "Coin"), 1);
  // The runner has not moved, so an exit reported here could come only from the hiding.
  coin.SetActive(false);
  Run(0.1);
  EXPECT_EQ(log.Count(K::TriggerExit, "Runner", "Coin"), 0) << "a collider that leaves reports nothing";
  coin.SetActive(true);
  Run(0.1);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Runner", "Coin"), 2) << "shown again around the runner: a new enter";
}

TEST_F(Triggers, HidingTheTriggerInItsOwnEnterCallbackIsSafe) {
  world.gravity = Vec3(0.0f);
  // Both coins overlap the runner from the start, so the second has to be reported properly
  // although the callback has just changed the scene for the first.
  GameObject& coinA = Trigger("CoinA", {0, 1, 0}, 0.5f);
  GameObject& coinB = Trigger("CoinB", {0, 1.2f, 0}, 0.5f);
  Runner();
  // As a pickup does: the runner hides what it touched; a clone made in the callback joins later.
  runner->GetComponent<ContactRecorder>()->onTrigger = [&](Collider& other) {
    other.gameObject().SetActive(false);
    // Cloning for CoinA alone ends the chain: CoinC's own enter runs this callback too but makes
    // no further copy.
    if (other.gameObject().name() == "CoinA") engine.Clone(coinB).SetName("CoinC");
  };
  Run(0.2);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Runner", "CoinA"), 1);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Runner", "CoinB"), 1);
  EXPECT_EQ(log.Count(K::TriggerEnter, "Runner", "CoinC"), 1) << "the copy is entered in a later step";
  EXPECT_FALSE(coinA.activeSelf());
  EXPECT_FALSE(coinB.activeSelf());
  EXPECT_EQ(log.Count(K::TriggerExit, "Runner", "CoinA"), 0);
}

}  // namespace
}  // namespace qm::test

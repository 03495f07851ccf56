// Contacts of a dynamic body with solid colliders: landing, standing, leaving, side and head-on
// hits, fast motion, kinematic pushes, and the callbacks that report them.
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

namespace qm::test {
namespace {

// Adds nothing to the scene; it names the suite and serves as the base of the parameterised ones
// below.
class Contacts : public PhysicsScene {};

TEST_F(Contacts, LandsOnABoxFromAFallAndStandsStillOnItForSeconds) {
  // The box is 1 high and centred at -0.5, so its top is at 0. The runner's position is at its
  // feet, and standing on the roof reads as y = 0.
  Box("Roof", {0, -0.5f, 0}, {4, 1, 4});
  Runner({0, 3, 0});
  Run(1.5);
  ASSERT_EQ(log.Count(K::CollisionEnter, "Runner", "Roof"), 1);
  const ContactEvent& landing = *log.First(K::CollisionEnter, "Runner", "Roof");
  // The contact point is measured from inside the runner's body and not from its feet, so a point
  // under it has a clearly negative y.
  EXPECT_LT(landing.localPoint.y, -0.4f) << "the landing contact lies under the runner";
  EXPECT_NEAR(landing.localPoint.x, 0.0f, 0.05f);
  EXPECT_NEAR(landing.normal.y, 1.0f, 1e-4f);
  EXPECT_LT(landing.relativeVelocity.y, -5.0f) << "impact speed of a 3 unit fall";
  EXPECT_NEAR(runner->transform().position().y, 0.0f, 1e-4f) << "no sinking into the roof";

  // The extremes start far out on the wrong side, so the first sample replaces both.
  float lowest = 1e9f, highest = -1e9f;
  probe->fn = [&] {
    const float y = runner->transform().position().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  };
  Run(4.0);
  EXPECT_LT(highest - lowest, 1e-5f) << "standing still does not jitter";
  EXPECT_EQ(log.Count(K::CollisionExit, "Runner", "Roof"), 0);
  EXPECT_EQ(log.Count(K::CollisionEnter, "Runner", "Roof"), 1);
  // Only the runner and the roof remain as a touching pair, with no leftovers from the landing.
  EXPECT_EQ(world.pairCount(), 1u);
}

TEST_F(Contacts, RunningOffTheEndOfABoxEndsTheContactAndTheRunnerFalls) {
  // The track carries its children toward -z at 10 units per second while the runner stays at z =
  // 0, so the world runs past beneath it.
  GameObject& t = Track(10.0f);
  Box("Roof", {0, -0.5f, 0}, {4, 1, 10}, &t);  // ends at z = +5
  Runner();
  // The value 1 means that no exit has been seen yet; the runner stands at 0, so a real reading
  // cannot be mistaken for it.
  float yAtExit = 1.0f, roofEndAtExit = 0.0f;
  probe->fn = [&] {
    if (log.Count(K::CollisionExit, "Runner", "Roof") == 1 && yAtExit == 1.0f) {
      yAtExit = runner->transform().position().y;
      roofEndAtExit = t.transform().position().z + 5.0f;
    }
  };
  // After 0.4 s the roof's end has come from +5 to about +1, still in front of the runner. It
  // passes the runner's back, at -0.5, after about 0.55 s.
  Run(0.4);
  EXPECT_EQ(log.Count(K::CollisionExit, "Runner", "Roof"), 0) << "still on the roof";
  EXPECT_NEAR(runner->transform().position().y, 0.0f, 1e-4f);
  Run(0.4);
  ASSERT_EQ(log.Count(K::CollisionExit, "Runner", "Roof"), 1);
  EXPECT_NEAR(yAtExit, 0.0f, 0.02f) << "the contact ends as the edge passes, before any real fall";
  EXPECT_LT(roofEndAtExit, -0.5f) << "the roof's end has passed the runner's back";
  // Allows the exit to be noticed up to 0.05 s late, which is half a unit of track.
  EXPECT_GT(roofEndAtExit, -0.5f - 10.0f * 0.05f);
  Run(0.6);
  EXPECT_LT(runner->transform().position().y, -0.5f) << "falling after the edge";
  EXPECT_NEAR(runner->transform().position().z, 0.0f, 1e-4f) << "the moving roof did not drag the runner";
}

TEST_F(Contacts, RunningAcrossTwoBoxesThatMeetNeitherBumpsNorDips) {
  GameObject& t = Track(20.0f);
  Box("RoofA", {0, -0.5f, 0}, {4, 1, 10}, &t);   // z -5..5
  Box("RoofB", {0, -0.5f, 10}, {4, 1, 10}, &t);  // z 5..15
  Runner();
  // Records the highest and lowest feet and the largest shift along z, so that a bump, a dip or a
  // push at the seam shows even if it is over before the run ends.
  float lowest = 1e9f, highest = -1e9f, farthestZ = 0.0f;
  probe->fn = [&] {
    const Vec3 p = runner->transform().position();
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
    farthestZ = std::max(farthestZ, std::abs(p.z));
  };
  Run(0.6);  // the seam passes under the runner at 0.25 s
  EXPECT_LT(highest, 1e-4f);
  EXPECT_GT(lowest, -1e-4f);
  EXPECT_LT(farthestZ, 1e-4f) << "the second box's end face did not catch the runner";
  EXPECT_EQ(log.Count(K::CollisionEnter, "Runner", "RoofB"), 1);
  EXPECT_EQ(log.Count(K::CollisionExit, "Runner", "RoofA"), 1);
  // The contact with the second box lies under the runner and not on its front, so the box was met
  // by its top and not by its end face.
  EXPECT_LT(log.First(K::CollisionEnter, "Runner", "RoofB")->localPoint.y, -0.4f);
}

// The wall is 1 wide and centred at boxX, and the target lies beyond its near face, so the runner
// keeps pressing against it: on the left the face is at -1 and the target at -3.
struct SideCase {
  const char* name;
  float boxX;
  float targetX;
  bool left;
};

class SideContacts : public Contacts, public ::testing::WithParamInterface<SideCase> {};

TEST_P(SideContacts, SideContactPointIsOnTheSideOfTheBody) {
  const SideCase& c = GetParam();
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Box("Wall", {c.boxX, 1.5f, 0}, {1, 3, 10});
  Runner();
  // Lets the runner settle on the ground first, then drops those events so that the log holds only
  // the slide.
  Run(0.2);
  log.events.clear();
  // Sideways motion is scripted: the runner moves toward its target x each frame.
  struct Slide : ComponentOf<Slide> {
    float target = 0;
    void Update() override {
      Vec3 p = transform().position();
      // The position is written straight to the transform every frame, ignoring the wall, so only
      // the physics step can hold the runner back.
      p.x = MoveTowards(p.x, target, 2.0f * engine().time().deltaTime);
      transform().SetPosition(p);
    }
  };
  runner->AddComponent<Slide>().target = c.targetX;
  float deepest = 0.0f;
  const float face = c.boxX + (c.left ? 0.5f : -0.5f);
  probe->fn = [&] {
    const float x = runner->transform().position().x;
    // The runner is half a unit wide to each side, so this is how far its flank lies inside the
    // wall; a negative value means a gap.
    const float inside = c.left ? (face - (x - 0.5f)) : ((x + 0.5f) - face);
    deepest = std::max(deepest, inside);
  };
  Run(2.0);
  const ContactEvent* e = log.First(K::CollisionEnter, "Runner", "Wall");
  ASSERT_NE(e, nullptr);
  if (c.left)
    EXPECT_LT(e->localPoint.x, -0.05f);
  else
    EXPECT_GT(e->localPoint.x, 0.05f);
  EXPECT_GT(e->localPoint.y, -0.4f) << "a side hit is not under the runner";
  // The normal points from the wall toward the runner: +x for a wall on the left, -x for one on
  // the right.
  EXPECT_NEAR(e->normal.x, c.left ? 1.0f : -1.0f, 1e-4f);
  // The solver leaves a small overlap, the slop, so that is the limit here and not zero.
  EXPECT_LT(deepest, world.penetrationSlop + 1e-4f) << "pushed back out of the wall every step";
}

INSTANTIATE_TEST_SUITE_P(BothSides, SideContacts,
                         ::testing::Values(SideCase{"Left", -1.5f, -3.0f, true}, SideCase{"Right", 1.5f, 3.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One approach of a wall on the moving track. Speed and frame time together decide how far the
// wall jumps between frames, and the depth how easily it could skip over the runner.
struct HeadOnCase {
  const char* name;
  float speed;      // track speed, units per second
  float wallDepth;  // along z
  double frameTime;
};

class HeadOn : public Contacts, public ::testing::WithParamInterface<HeadOnCase> {};

TEST_P(HeadOn, HeadOnContactWithATallBoxIsInFrontAndNeverPassedThrough) {
  const HeadOnCase& c = GetParam();
  GameObject& t = Track(c.speed);
  // The ground is not a child of the track, so it stays still and only the wall comes closer.
  Box("Ground", {0, -0.5f, 0}, {20, 1, 400});
  GameObject& wall = Box("Tall", {0, 3.0f, 12.0f}, {2, 6, c.wallDepth}, &t);
  Runner();
  bool passed = false;
  probe->fn = [&] {
    // The side of the wall that faces the runner, since the wall comes from +z.
    const float back = wall.transform().position().z - 0.5f * c.wallDepth;
    // Passed means that the runner's front, 0.5 ahead of its position, is further inside the wall
    // than the allowed slop and a little rounding.
    if (runner->transform().position().z + 0.5f > back + world.penetrationSlop + 1e-3f) passed = true;
  };
  Run(1.0, c.frameTime);
  const ContactEvent* e = log.First(K::CollisionEnter, "Runner", "Tall");
  ASSERT_NE(e, nullptr);
  EXPECT_LE(std::abs(e->localPoint.x), 0.05f) << "centred head-on";
  EXPECT_GT(e->localPoint.y, -0.4f) << "not under the runner";
  EXPECT_NEAR(e->localPoint.z, 0.5f, 0.01f) << "on the runner's front face";
  // The normal points back at the runner, against the direction it faces.
  EXPECT_NEAR(e->normal.z, -1.0f, 1e-4f);
  // The relative velocity is the runner's minus the wall's: the runner stands and the wall moves
  // toward -z, so z is positive.
  EXPECT_GT(e->relativeVelocity.z, 0.5f * c.speed) << "the runner ran into the wall (relative to it)";
  EXPECT_FALSE(passed) << "the wall carried the runner instead of passing through it";
  EXPECT_GT(runner->transform().position().y, -1e-3f) << "still on the ground";
}

// At 120 units per second the wall moves 2.4 units in a step of 0.02 s, more than its own 0.2 and
// the runner's depth of 1 together, so checking only the end positions could miss it. The third
// case moves the track 6 units in a single frame.
INSTANTIATE_TEST_SUITE_P(Speeds, HeadOn,
                         ::testing::Values(HeadOnCase{"Slow", 20.0f, 1.0f, 1.0 / 60.0},
                                           HeadOnCase{"TopSpeedThinWall", 120.0f, 0.2f, 1.0 / 30.0},
                                           HeadOnCase{"SlowFramesThinWall", 60.0f, 0.1f, 1.0 / 10.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, AFastFallLandsOnAThinFloorInsteadOfPassingThrough) {
  // The floor is only 0.1 thick with its top at 0, far less than the 6 units the runner falls in
  // one step.
  Box("Floor", {0, -0.05f, 0}, {4, 0.1f, 4});
  Runner({0, 20, 0});
  body->AddForce({0, -300, 0}, ForceMode::VelocityChange);  // 6 units per step
  Run(0.5);
  EXPECT_EQ(log.Count(K::CollisionEnter, "Runner", "Floor"), 1);
  EXPECT_NEAR(runner->transform().position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(body->velocity().y, 0.0f, 0.5f);
}

TEST_F(Contacts, ABodyPutIntoABoxIsPushedOutTheShortWay) {
  Box("Block", {0, 0, 0}, {4, 4, 4});
  Runner({0, 1.7f, 0});  // feet 0.3 below the block's top at y = 2
  // Without gravity, the only thing that can move the runner is being pushed out. The top is 0.3
  // away and the sides are much further, so it goes up.
  body->useGravity = false;
  Run(0.1);
  EXPECT_NEAR(runner->transform().position().y, 2.0f, 1e-3f);
  EXPECT_EQ(log.Count(K::CollisionEnter, "Runner", "Block"), 1);
}

TEST_F(Contacts, AKinematicBodyMovedByScriptPushesABoxButNotThroughAWall) {
  // Crate and paddle float at their height, so only the push along x matters.
  world.gravity = Vec3(0.0f);
  Box("Wall", {5.5f, 1, 0}, {1, 4, 4});  // face at x = 5
  GameObject& crate = Box("Crate", {2, 1, 0}, {1, 1, 1});
  Rigidbody& crateBody = crate.AddComponent<Rigidbody>();
  // The paddle's right face starts at 0.5 and the crate's left face at 1.5; at 4 units per second
  // they meet after 0.25 s.
  GameObject& paddle = Box("Paddle", {0, 1, 0}, {1, 3, 3});
  Rigidbody& paddleBody = paddle.AddComponent<Rigidbody>();
  paddleBody.isKinematic = true;
  struct Push : ComponentOf<Push> {
    void Update() override { transform().Translate({4.0f * engine().time().deltaTime, 0, 0}); }
  };
  paddle.AddComponent<Push>();
  float crateRight = 0.0f;
  float minGap = 1e9f, maxGap = -1e9f;
  probe->fn = [&] {
    const float x = crate.transform().position().x;
    crateRight = std::max(crateRight, x + 0.5f);
    // Measures only while the crate is being carried: after it has left its start at 2 and before
    // it is stopped at 4.5. Outside that stretch the distance to the paddle is not fixed.
    if (x > 2.01f && x < 4.49f) {
      minGap = std::min(minGap, x - paddle.transform().position().x);
      maxGap = std::max(maxGap, x - paddle.transform().position().x);
    }
  };
  Run(0.5);
  EXPECT_GT(crate.transform().position().x, 2.0f) << "the paddle reached the crate and pushes it";
  // After one second the paddle is at 4 and would have the crate at 5, but the wall's face at 5
  // stops the crate's centre at 4.5.
  Run(0.5);
  EXPECT_NEAR(crate.transform().position().x, 4.5f, 0.01f) << "pressed against the wall";
  EXPECT_NEAR(minGap, 1.0f, 0.01f) << "carried face to face after each step";
  EXPECT_NEAR(maxGap, 1.0f, 0.01f);
  Run(1.5);  // the paddle goes on through the crate and the wall
  // After 2.5 s in all the paddle has gone about 10 units, through both the crate and the wall,
  // since nothing pushes a kinematic body back.
  EXPECT_GT(paddle.transform().position().x, 8.0f) << "a kinematic body goes where the script puts it";
  EXPECT_LE(crateRight, 5.0f + world.penetrationSlop + 1e-4f) << "the crate was never inside the wall";
  EXPECT_FALSE(crateBody.isKinematic);
}

TEST_F(Contacts, TwoDynamicBodiesStackAndTheLowerOneCarriesTheUpper) {
  Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& lower = Box("Lower", {0, 0.5f, 0}, {1, 1, 1});
  lower.AddComponent<Rigidbody>().mass = 2.0f;
  // Starts above the lower box and a little to the side, but still over it, so it lands at 1.5,
  // one box height above the lower centre.
  GameObject& upper = Box("Upper", {0.2f, 3.0f, 0}, {1, 1, 1});
  upper.AddComponent<Rigidbody>();
  upper.AddComponent<ContactRecorder>(&log);
  Run(2.0);
  EXPECT_NEAR(lower.transform().position().y, 0.5f, 1e-3f);
  EXPECT_NEAR(upper.transform().position().y, 1.5f, 1e-2f);
  EXPECT_EQ(log.Count(K::CollisionEnter, "Upper", "Lower"), 1);
}

TEST_F(Contacts, CallbacksRunInThePhysicsStepBeforeTheFramesUpdate) {
  Box("Roof", {0, -0.5f, 0}, {4, 1, 4});
  Runner();  // standing on the roof from the start
  runner->GetComponent<ContactRecorder>()->noteUpdates = true;
  // Frame and step have the same length, so the first frame already has a step whose callbacks can
  // be compared with its Update.
  Run(0.1, 0.02);  // every frame has one step
  ASSERT_FALSE(log.events.empty());
  EXPECT_TRUE(log.events.front().inFixedStep);
  ASSERT_GE(log.order.size(), 2u);
  EXPECT_EQ(log.order[0], "enter:Roof") << "the landing of the first step comes before the first Update";
  EXPECT_EQ(log.order[1], "Update");
}

TEST_F(Contacts, CallbacksReachTheColliderObjectAndTheBodyObject) {
  Box("Roof", {0, -0.5f, 0}, {4, 1, 4}).AddComponent<ContactRecorder>(&log);
  Runner({0, 0.5f, 0});
  // The body sits on the runner and the collider on this child, so a recorder on each shows that
  // both objects are told.
  runner->FindChild("RunnerCollider")->AddComponent<ContactRecorder>(&log);
  Run(1.0);
  EXPECT_EQ(log.Count(K::CollisionEnter, "Runner", "Roof"), 1);
  EXPECT_EQ(log.Count(K::CollisionEnter, "RunnerCollider", "Roof"), 1);
  // The roof is told about the object that holds the collider, not the one that holds the body.
  const ContactEvent* roofSide = log.First(K::CollisionEnter, "Roof", "RunnerCollider");
  ASSERT_NE(roofSide, nullptr) << "the static side hears of it too";
  EXPECT_NEAR(roofSide->normal.y, -1.0f, 1e-4f) << "normals point toward the receiver";
}

TEST_F(Contacts, ACallbackMayDestroyOrHideObjectsOfThisAndLaterEvents) {
  // The two roofs meet at x = 0, and the runner is wide enough to touch both at once.
  GameObject& a = Box("A", {-0.3f, -0.5f, 0}, {0.6f, 1, 4});
  GameObject& b = Box("B", {0.3f, -0.5f, 0}, {0.6f, 1, 4});
  Runner({0, 0.5f, 0});
  // Both roofs are touched in the same step; the first callback destroys one and hides the other.
  runner->GetComponent<ContactRecorder>()->onEnter = [&](const Collision&) {
    engine.Destroy(a);
    b.SetActive(false);
  };
  Run(1.0);
  // Either roof may be reported first, so the counts are added up: exactly one landing in all,
  // whichever it was.
  EXPECT_EQ(log.Count(K::CollisionEnter, "Runner", "A") + log.Count(K::CollisionEnter, "Runner", "B"), 1)
      << "the second landing was skipped: its object went away in the first";
  EXPECT_EQ(log.Count(K::CollisionExit, "Runner", "A") + log.Count(K::CollisionExit, "Runner", "B"), 0)
      << "objects that leave report no exit";
  EXPECT_LT(runner->transform().position().y, -0.5f) << "nothing left to stand on";
  // Only the runner's collider is left: the hidden roof is not counted, just as the destroyed one
  // is not.
  EXPECT_EQ(world.colliderCount(), 1u);
}

TEST_F(Contacts, HiddenOrDisabledCollidersTakeNoPart) {
  GameObject& roof = Box("Roof", {0, -0.5f, 0}, {4, 1, 4});
  roof.SetActive(false);
  Runner({0, 1, 0});
  Run(0.5);
  EXPECT_LT(runner->transform().position().y, -0.1f) << "fell through the hidden roof";
  EXPECT_TRUE(log.events.empty());

  // Put back above the roof without its falling speed, so the landing is an ordinary one.
  runner->transform().SetPosition({0, 2, 0});
  body->SetVelocity(Vec3(0.0f));
  roof.SetActive(true);
  Run(1.0);
  EXPECT_NEAR(runner->transform().position().y, 0.0f, 1e-4f) << "shown again, it holds";
  EXPECT_EQ(log.Count(K::CollisionEnter, "Runner", "Roof"), 1);

  // Switches off only the collider and leaves the object active. This way of leaving reports no
  // exit either.
  roof.GetComponent<BoxCollider>()->SetEnabled(false);
  Run(0.5);
  EXPECT_LT(runner->transform().position().y, -0.1f) << "a disabled collider holds nothing";
  EXPECT_EQ(log.Count(K::CollisionExit, "Runner", "Roof"), 0);
}

TEST_F(Contacts, ASleepingBodyWakesWhenItsSupportIsHidden) {
  GameObject& roof = Box("Roof", {0, -0.5f, 0}, {4, 1, 4});
  Runner({0, 0.2f, 0});
  Run(2.0);
  ASSERT_TRUE(body->IsSleeping()) << "at rest for more than half a second";
  // Nothing touches the body here, so the world itself must wake what rested on the roof, or the
  // runner would hang asleep in the air.
  roof.SetActive(false);
  Run(0.5);
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_LT(runner->transform().position().y, -0.5f);
}

TEST_F(Contacts, AGetContactOutsideTheContactsIsAnError) {
  Collision c;
  EXPECT_EQ(c.contactCount(), 0);
  // An empty collision has no valid index, not even 0. After one contact is added, 0 is valid and
  // negative numbers are still refused.
  EXPECT_THROW(c.GetContact(0), std::out_of_range);
  c.AddContact(ContactPoint{});
  EXPECT_NO_THROW(c.GetContact(0));
  EXPECT_THROW(c.GetContact(-1), std::out_of_range);
}

}  // namespace
}  // namespace qm::test

// Bodies: gravity, kinematic mode, velocity and its changes, forces, drag, sleep and wake, copies.
#include "PhysicsFixture.h"

namespace qm::test {
namespace {

// Adds balls of radius 0.5 to the shared physics scene, so a ball resting on a floor whose top is
// at 0 has its centre at 0.5.
class Bodies : public PhysicsScene {
 protected:
  Rigidbody& Ball(const Vec3& at) {
    GameObject& g = engine.CreateObject("Ball");
    g.transform().SetPosition(at);
    g.AddComponent<SphereCollider>(0.5f);
    return g.AddComponent<Rigidbody>();
  }
};

TEST_F(Bodies, GravityIsASettingOfTheWorldAndCanBeSwitchedOffPerBody) {
  world.gravity = Vec3(0, -20, 0);
  Rigidbody& falling = Ball({0, 100, 0});
  Rigidbody& floating = Ball({5, 100, 0});
  floating.useGravity = false;
  Run(1.0);
  // Semi-implicit Euler over 50 steps: y drops by g * dt^2 * (1 + 2 + ... + 50).
  EXPECT_NEAR(falling.position().y, 100.0f - 20.0f * 0.0004f * 1275.0f, 1e-2f);
  // Each step adds 20 * 0.02 = 0.4 to the speed, which makes 20 after 50 steps. The drop above is
  // 10.2 and not 10, because every step moves with the speed it has just raised.
  EXPECT_NEAR(falling.velocity().y, -20.0f, 1e-3f);
  EXPECT_NEAR(floating.position().y, 100.0f, 1e-6f);
  EXPECT_EQ(floating.velocity(), Vec3(0.0f));
}

TEST_F(Bodies, AKinematicBodyGoesOnlyWhereItIsPutAndSwitchesBack) {
  Rigidbody& b = Ball({0, 10, 0});
  // The speed is set before the switch, so the check shows that a kinematic body ignores even a
  // velocity it already has.
  b.SetVelocity({0, 5, 0});
  b.isKinematic = true;
  Run(0.5);
  EXPECT_NEAR(b.position().y, 10.0f, 1e-6f) << "neither velocity nor gravity moves it";
  b.transform().SetPosition({0, 12, 0});
  Run(0.1);
  EXPECT_NEAR(b.position().y, 12.0f, 1e-6f);
  b.isKinematic = false;
  // Clears any speed left from before, so the fall that follows comes from gravity alone.
  b.SetVelocity(Vec3(0.0f));
  Run(0.5);
  EXPECT_LT(b.position().y, 11.0f) << "dynamic again, it falls";
}

TEST_F(Bodies, VelocityChangesImpulsesAndForcesFollowTheirModes) {
  world.gravity = Vec3(0.0f);
  struct Case {
    ForceMode mode;
    float mass;
    Vec3 push;
    Vec3 expectedVelocity;  // after one step
  };
  // A velocity change ignores mass, while an impulse is divided by it: -8 / 4 = -2. Forces also
  // depend on the step length, and accelerations do so without the mass.
  const Case cases[] = {
      {ForceMode::VelocityChange, 4.0f, {0, -7, 0}, {0, -7, 0}},
      {ForceMode::Impulse, 4.0f, {0, -8, 0}, {0, -2, 0}},
      {ForceMode::Force, 4.0f, {0, 400, 0}, {0, 2, 0}},         // (400 / 4) * 0.02
      {ForceMode::Acceleration, 4.0f, {100, 0, 0}, {2, 0, 0}},  // 100 * 0.02
  };
  for (const Case& c : cases) {
    Rigidbody& b = Ball({0, 0, 0});
    b.mass = c.mass;
    b.AddForce(c.push, c.mode);
    world.Simulate(0.02f);
    EXPECT_NEAR(glm::length(b.velocity() - c.expectedVelocity), 0.0f, 1e-5f) << static_cast<int>(c.mode);
    world.Simulate(0.02f);
    // If the push were still there in the second step, the speed would have grown from 2 to 4.
    if (c.mode == ForceMode::Force || c.mode == ForceMode::Acceleration) {
      EXPECT_NEAR(glm::length(b.velocity() - c.expectedVelocity), 0.0f, 1e-5f) << "a force lasts one step";
    }
    // The next case puts its ball at the same place, so this one must be gone at once or the two
    // would overlap and push each other.
    engine.DestroyImmediate(b.gameObject());
  }
}

TEST_F(Bodies, DragSlowsABodyDown) {
  world.gravity = Vec3(0.0f);
  Rigidbody& b = Ball({0, 0, 0});
  b.drag = 2.0f;
  b.SetVelocity({10, 0, 0});
  Run(1.0);
  // Each step divides the speed by 1 + 2 * 0.02 = 1.04, so 50 steps leave about 1.41 of the 10.
  EXPECT_NEAR(b.velocity().x, 10.0f * std::pow(1.0f / 1.04f, 50.0f), 1e-3f);
}

TEST_F(Bodies, AngularVelocityTurnsTheBodyAndContactsDoNot) {
  world.gravity = Vec3(0.0f);
  Rigidbody& b = Ball({0, 0, 0});
  b.angularDrag = 0.0f;
  b.SetAngularVelocity({0, glm::radians(90.0f), 0});
  Run(1.0);
  // Forward starts along +z, and a positive quarter turn about y brings it to +x.
  const Vec3 forward = b.transform().forward();
  EXPECT_NEAR(forward.x, 1.0f, 2e-3f) << "a quarter turn about y in one second";
  EXPECT_NEAR(forward.z, 0.0f, 2e-3f);
}

TEST_F(Bodies, SleepHoldsABodyUntilItIsWokenAndARestingBodyFallsAsleep) {
  Rigidbody& b = Ball({0, 10, 0});
  // The ball hangs in mid-air, so only sleep can keep it at 10.
  b.Sleep();
  EXPECT_TRUE(b.IsSleeping());
  Run(0.5);
  EXPECT_NEAR(b.position().y, 10.0f, 1e-6f) << "asleep: no gravity";
  b.WakeUp();
  Run(0.2);
  EXPECT_LT(b.position().y, 10.0f);
  b.Sleep();
  b.AddForce({0, 1, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(b.IsSleeping()) << "a velocity change wakes it";

  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  // The floor's top is at 0, so the ball is placed exactly touching it, and its falling speed is
  // cleared so that it counts as resting from the start.
  b.transform().SetPosition({0, 0.5f, 0});
  b.SetVelocity(Vec3(0.0f));
  // Sleep needs about half a second of rest: 0.3 s is too short, and 0.8 s in all is enough.
  Run(0.3);
  EXPECT_FALSE(b.IsSleeping());
  Run(0.5);
  EXPECT_TRUE(b.IsSleeping()) << "at rest on the floor for half a second";
  b.transform().SetPosition({0, 3, 0});
  Run(0.1);
  EXPECT_FALSE(b.IsSleeping()) << "moved by script, it wakes";
}

TEST_F(Bodies, ASleepingBodyIsWokenByACollidersMotionAroundIt) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Rigidbody& b = Ball({0, 0.5f, 0});
  Run(1.0);
  ASSERT_TRUE(b.IsSleeping());
  // The wall's near face is at 1.0 - 0.5 = 0.5, just where the ball's surface ends.
  GameObject& wall = Box("Wall", {1.0f, 0.5f, 0}, {1, 2, 2});  // touching the ball
  Run(0.1);
  EXPECT_FALSE(b.IsSleeping()) << "a collider appearing at it";
  // Lets the ball fall asleep again, so the next wake-up can come only from the wall's motion.
  Run(1.0);
  ASSERT_TRUE(b.IsSleeping());
  // Moves the wall by its transform alone, without a body, at 3 units per second. In one second
  // its face goes from 0.5 to -2.5, straight through the ball's place.
  struct Sweeper : ComponentOf<Sweeper> {
    void Update() override { transform().Translate({-3.0f * engine().time().deltaTime, 0, 0}); }
  };
  wall.AddComponent<Sweeper>();
  Run(1.0);
  EXPECT_LT(b.position().x, -0.3f) << "woken and pushed by the wall";
}

TEST_F(Bodies, ABodyCarriesTheCollidersOfItsChildrenAndLetsThemGoWhenRemoved) {
  GameObject& root = engine.CreateObject("Root");
  GameObject& child = Box("Child", {0, 0, 0}, {1, 1, 1}, &root);
  BoxCollider& c = *child.GetComponent<BoxCollider>();
  EXPECT_EQ(c.attachedRigidbody(), nullptr);
  // The collider was there first, so adding the body has to look for colliders among the children.
  Rigidbody& b = root.AddComponent<Rigidbody>();
  EXPECT_EQ(c.attachedRigidbody(), &b) << "a body added later takes the colliders below it";
  engine.DestroyComponent(b);
  Run(0.02);
  EXPECT_EQ(c.attachedRigidbody(), nullptr) << "static again once the body is gone";
  GameObject& other = engine.CreateObject("Other");
  Rigidbody& ob = other.AddComponent<Rigidbody>();
  ob.useGravity = false;
  child.transform().SetParent(&other.transform());
  // Brings the physics world up to date with the new parent without running a step.
  world.SyncTransforms();
  EXPECT_EQ(c.attachedRigidbody(), &ob) << "moved under another body";
}

TEST_F(Bodies, ACopyOfAnObjectHasItsOwnColliderAndBody) {
  GameObject& original = Box("Crate", {0, 5, 0}, {1, 2, 1});
  // The trigger flag and the mass are set to values that the checks can find again on the copy.
  original.GetComponent<BoxCollider>()->SetTrigger(true);
  original.AddComponent<Rigidbody>().mass = 3.0f;
  GameObject& copy = engine.Clone(original);
  EXPECT_EQ(world.colliderCount(), 2u);
  EXPECT_EQ(world.bodyCount(), 2u);
  BoxCollider* cc = copy.GetComponent<BoxCollider>();
  ASSERT_NE(cc, nullptr);
  EXPECT_EQ(cc->size(), Vec3(1, 2, 1));
  EXPECT_TRUE(cc->isTrigger());
  // The copied collider must point at the copy's own body, or destroying the original would leave
  // it attached to a body that is gone.
  EXPECT_EQ(cc->attachedRigidbody(), copy.GetComponent<Rigidbody>());
  EXPECT_FLOAT_EQ(copy.GetComponent<Rigidbody>()->mass, 3.0f);
  engine.DestroyImmediate(original);
  EXPECT_EQ(world.colliderCount(), 1u);
  Run(0.1);
  EXPECT_LT(copy.transform().position().y, 5.0f) << "the copy lives on and falls";
}

TEST_F(Bodies, ARunnerLikeBodyIsKickedDownLandsAndIsPutToSleepBetweenFrames) {
  // The runner's downward kick: clear both velocities, change the velocity straight down, wake.
  Box("Roof", {0, 1.5f, 0}, {4, 1, 4});  // top at 2
  Runner({0, 6, 0});
  body->SetVelocity(Vec3(0.0f));
  body->SetAngularVelocity(Vec3(0.0f));
  // The kick is 21 units per second downward, so the 4 units to the roof take less than 0.2 s and
  // the run of 0.4 s includes the landing.
  body->AddForce({0, -7.0f * 1.5f * 2.0f, 0}, ForceMode::VelocityChange);
  body->WakeUp();
  Run(0.4);
  EXPECT_NEAR(runner->transform().position().y, 2.0f, 1e-4f);
  EXPECT_EQ(log.Count(K::CollisionEnter, "Runner", "Roof"), 1);
  // Sleep also clears the velocity, so nothing is left to move the runner in the next run.
  body->Sleep();
  EXPECT_EQ(body->velocity(), Vec3(0.0f));
  Run(0.1);
  EXPECT_NEAR(runner->transform().position().y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace qm::test

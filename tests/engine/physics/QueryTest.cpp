// Ray casts, overlap spheres and bounds: what the runner's ground, ceiling and obstacle checks use.
#include <algorithm>

#include "PhysicsFixture.h"

namespace qm::test {
namespace {

class Queries : public PhysicsScene {
 protected:
  // Require throws for an unknown name, so a missing layer fails each test as its fixture is built
  // and not later as an empty mask.
  int terrain = Layers::Require("ZEP-Terrain");
  int barrier = Layers::Require("ZEP-Barrier");
};

// The first two rays start at y = 3, midway between Low's top at 1 and High's bottom at 5, so both
// expect a distance of 2.
TEST_F(Queries, ARayReportsTheNearestHitWithPointDistanceColliderAndObject) {
  Box("Low", {0, 0.5f, 0}, {2, 1, 2}, nullptr, terrain);   // top at 1
  Box("High", {0, 5.5f, 0}, {2, 1, 2}, nullptr, barrier);  // bottom at 5
  GameObject& far = Box("Far", {0, 0.5f, 30}, {2, 1, 2});
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 3, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject->name(), "Low");
  EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.distance, 2.0f, 1e-5f);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-5f) << "the hit height";
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
  EXPECT_EQ(hit.gameObject->layer(), terrain);
  // The direction has length 2, yet the distance stays 2 world units; measured in direction
  // lengths it would come out as 1.
  ASSERT_TRUE(world.Raycast({0, 3, 0}, {0, 2, 0}, hit)) << "the direction need not be unit length";
  EXPECT_EQ(hit.gameObject->name(), "High");
  EXPECT_NEAR(hit.distance, 2.0f, 1e-5f);
  EXPECT_NEAR(hit.normal.y, -1.0f, 1e-5f);
  EXPECT_FALSE(world.Raycast({0, 3, 0}, {0, -1, 0}, 1.5f)) << "beyond the maximum distance";
  EXPECT_TRUE(world.Raycast({0, 3, 0}, {0, -1, 0}, 2.0f)) << "exactly at the maximum distance";
  EXPECT_FALSE(world.Raycast({0, 3, 0}, {0, 0, 0})) << "no direction, no hit";
  // Low's near face is at z = -1 and Far's at 29, both on the ray's line.
  ASSERT_TRUE(world.Raycast({0, 0.5f, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject->name(), "Low") << "the first box along the way, not the farther one";
  (void)far;
}

TEST_F(Queries, LayerMasksAndTriggersFilterWhatARayHits) {
  // The three are stacked under the ray, the coin from 4 to 5, Top from 2 to 3 and Bottom from 0
  // to 1, so a filter that drops one uncovers the next.
  Box("Top", {0, 2.5f, 0}, {2, 1, 2}, nullptr, barrier);
  Box("Bottom", {0, 0.5f, 0}, {2, 1, 2}, nullptr, terrain);
  GameObject& coin = Trigger("Coin", {0, 4.5f, 0}, 0.5f);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject, &coin) << "triggers count by the world's default";
  // An explicit Ignore or Collide outranks queriesHitTriggers; the default argument follows it.
  ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, hit, PhysicsWorld::kNoLimit, kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject->name(), "Top");
  world.queriesHitTriggers = false;
  ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject->name(), "Top");
  ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, hit, PhysicsWorld::kNoLimit, kAllLayers, QueryTriggers::Collide));
  EXPECT_EQ(hit.gameObject, &coin);
  ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, hit, PhysicsWorld::kNoLimit, Layers::Bit(terrain)));
  EXPECT_EQ(hit.gameObject->name(), "Bottom") << "only the terrain layer";
  EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, hit, PhysicsWorld::kNoLimit, Layers::Mask({"ZEP-Night"})));
}

TEST_F(Queries, ARayStartingInsideAColliderDoesNotHitItSoAGroundSearchCanStepDown) {
  // Three floors; the search starts at the top and each next ray starts 0.1 below the last hit,
  // inside the floor it hit, as the runner's ground search does.
  for (int i = 0; i < 3; ++i) Box("Floor" + std::to_string(i), {0, -0.5f - 3.0f * i, 0}, {2, 1, 2});
  std::vector<std::string> hits;
  Vec3 from(0, 5, 0);
  RaycastHit hit;
  // From y = 5 the ray hits Floor0's top at 0, restarts at -0.1, passes out of that floor and hits
  // -3, then -6. It ends when nothing lies below -6.1. Were a start inside a hit, Floor0 would be
  // listed again.
  while (world.Raycast(from, {0, -1, 0}, hit)) {
    hits.push_back(hit.gameObject->name());
    from = Vec3(0, hit.point.y - 0.1f, 0);
  }
  EXPECT_EQ(hits, (std::vector<std::string>{"Floor0", "Floor1", "Floor2"}));
}

TEST_F(Queries, QueriesSeeCollidersWhereTheirTransformsStandNow) {
  GameObject& t = engine.CreateObject("Track");
  GameObject& box = Box("Box", {0, 0.5f, 10}, {1, 1, 1}, &t);
  Box("Rotated", {0, 0.5f, 40}, {4, 1, 1}, &t);
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}));
  // Moving the parent carries Box from z = 10 to 0, under the ray, and Rotated from 40 to 30.
  t.transform().SetPosition({0, 0, -10});  // no physics step in between
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject, &box);
  box.SetActive(false);
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0})) << "hidden objects are not hit";
  // A box long along x, turned a quarter about y, is long along z.
  GameObject& rotated = *t.FindChild("Rotated");
  // The length of 4 now covers z from 28 to 32 and the width covers x from -0.5 to 0.5: z = 31.5
  // is over the box and x = 1 beside it, the reverse of before the turn.
  rotated.transform().SetLocalEulerAngles({0, 90, 0});
  EXPECT_TRUE(world.Raycast({0, 5, 31.5f}, {0, -1, 0}));
  EXPECT_FALSE(world.Raycast({1.0f, 5, 30}, {0, -1, 0}));
}

TEST_F(Queries, AnOverlapSphereReturnsEveryColliderInItFilteredByLayer) {
  Box("BarrierNear", {3, 0, 0}, {1, 1, 1}, nullptr, barrier);         // 2.5 away
  Box("BarrierTouching", {0, 0, 5.5f}, {1, 1, 1}, nullptr, barrier);  // face exactly at 5
  Box("BarrierFar", {0, 0, 8}, {1, 1, 1}, nullptr, barrier);
  Box("Ground", {0, -2, 0}, {50, 1, 50}, nullptr, terrain);
  GameObject& coin = Trigger("Coin", {0, 2, 0}, 0.5f);
  // Its near face is 0.5 from the centre, so only being inactive keeps it out of the results
  // below.
  GameObject& hidden = Box("BarrierHidden", {1, 0, 0}, {1, 1, 1}, nullptr, barrier);
  hidden.SetActive(false);
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> n;
    for (Collider* c : cs) n.push_back(c->gameObject().name());
    return n;
  };
  EXPECT_EQ(names(world.OverlapSphere({0, 0, 0}, 5.0f, Layers::Bit(barrier))),
            (std::vector<std::string>{"BarrierNear", "BarrierTouching"}));
  EXPECT_EQ(names(world.OverlapSphere({0, 0, 0}, 5.0f)),
            (std::vector<std::string>{"BarrierNear", "BarrierTouching", "Ground", "Coin"}))
      << "all layers, triggers included, in the order they joined";
  EXPECT_EQ(names(world.OverlapSphere({0, 0, 0}, 5.0f, kAllLayers, QueryTriggers::Ignore)),
            (std::vector<std::string>{"BarrierNear", "BarrierTouching", "Ground"}));
  // Two stale entries go in; with radius 1 no active barrier is in reach, so an empty vector shows
  // that the query cleared it.
  std::vector<Collider*> out{nullptr, nullptr};
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 1.0f, out, Layers::Bit(barrier)), 0u);
  EXPECT_TRUE(out.empty()) << "the output is cleared";
  EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, -1.0f).empty());
  (void)coin;
}

TEST_F(Queries, BoundsFollowTheTransformAndContainPoints) {
  GameObject& parent = engine.CreateObject("Segment");
  GameObject& box = Box("Box", {0, 1, 0}, {2, 2, 4}, &parent);
  BoxCollider& c = *box.GetComponent<BoxCollider>();
  parent.transform().SetPosition({10, 0, 0});
  // b is a copy taken here, with centre (10, 1, 0) and extents (1, 1, 2); later checks call
  // bounds() again to see the new transform.
  const Bounds b = c.bounds();
  EXPECT_NEAR(b.center.x, 10.0f, 1e-5f);
  EXPECT_NEAR(b.extents.z, 2.0f, 1e-5f);
  EXPECT_TRUE(b.Contains({10, 1, 1.9f}));
  EXPECT_TRUE(b.Contains({11, 2, 2})) << "the boundary counts";
  EXPECT_FALSE(b.Contains({10, 1, 2.1f}));
  box.transform().SetLocalEulerAngles({0, 90, 0});
  EXPECT_NEAR(c.bounds().extents.x, 2.0f, 1e-4f) << "turned, the box is long along x";
  box.transform().SetLocalScale({1, 3, 1});
  EXPECT_NEAR(c.bounds().extents.y, 3.0f, 1e-4f);
  // The centre offset of 1 is scaled by 3 and added to the object's y of 1: 1 + 3 = 4.
  c.SetCenter({0, 1, 0});
  EXPECT_NEAR(c.bounds().center.y, 4.0f, 1e-4f) << "the centre is in the object's scaled space";
  // The scale is (1, 3, 1), so the radius becomes 0.5 x 3 = 1.5 even along x, where the scale is
  // 1.
  SphereCollider& s = box.AddComponent<SphereCollider>(0.5f);
  EXPECT_NEAR(s.bounds().extents.x, 1.5f, 1e-4f) << "a sphere takes the largest scale";
}

}  // namespace
}  // namespace qm::test

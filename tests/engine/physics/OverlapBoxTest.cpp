// Box queries: what the bot sees of the lanes ahead. A collider is found by its bounding box as
// its transform stands at the moment of the query; the boundary counts; layers, triggers and
// colliders that take no part filter it out.
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace qm::test {
namespace {

class OverlapBoxQuery : public PhysicsScene {
 protected:
  std::vector<std::string> Found(const geom::Aabb& box, LayerMask mask = kAllLayers,
                                 QueryTriggers triggers = QueryTriggers::UseWorldSetting) {
    world.OverlapBox(box, out, mask, triggers);
    std::vector<std::string> names;
    for (Collider* c : out) names.push_back(c->gameObject().name());
    return names;
  }
  static geom::Aabb Around(const Vec3& center, const Vec3& half) { return {center - half, center + half}; }

  std::vector<Collider*> out;
  int terrain = Layers::Require("ZEP-Terrain");
  int barrier = Layers::Require("ZEP-Barrier");
};

TEST_F(OverlapBoxQuery, TheBoundaryCountsAndAnyGapDoesNot) {
  // A unit cube at the origin, its faces at +-0.5; the query boxes come at it from every side.
  Box("Cube", {0, 0, 0}, {1, 1, 1});
  struct Case {
    const char* what;
    geom::Aabb box;
    bool found;
  };
  const float gap = 1e-4f;
  const Case cases[] = {
      {"touching the +x face", {{0.5f, -1, -1}, {2, 1, 1}}, true},
      {"touching the -y face from below", {{-1, -2, -1}, {1, -0.5f, 1}}, true},
      {"touching the +z face", {{-1, -1, 0.5f}, {1, 1, 3}}, true},
      {"touching only along an edge", {{0.5f, 0.5f, -1}, {1, 1, 1}}, true},
      {"touching only at a corner", {{0.5f, 0.5f, 0.5f}, {1, 1, 1}}, true},
      {"a hair beyond the +x face", {{0.5f + gap, -1, -1}, {2, 1, 1}}, false},
      {"a hair below the -y face", {{-1, -2, -1}, {1, -0.5f - gap, 1}}, false},
      {"a hair beyond the -z face", {{-1, -1, -3}, {1, 1, -0.5f - gap}}, false},
      {"inside it", Around({0.1f, 0, 0}, {0.1f, 0.1f, 0.1f}), true},
      {"around it", Around({0, 0, 0}, {5, 5, 5}), true},
      {"a flat box through it", {{-1, 0, -1}, {1, 0, 1}}, true},
      {"a point on its face", {{0, 0.5f, 0}, {0, 0.5f, 0}}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Found(c.box), c.found ? std::vector<std::string>{"Cube"} : std::vector<std::string>{}) << c.what;
}

TEST_F(OverlapBoxQuery, ATurnedBoxIsFoundByItsBoundingBox) {
  // A 2 x 1 x 1 bar turned a quarter about y lies along z: its bounding box is 1 wide in x and
  // 2 long in z.
  GameObject& bar = Box("Bar", {0, 0, 10}, {2, 1, 1});
  bar.transform().SetLocalEulerAngles({0, 90, 0});
  EXPECT_EQ(Found({{-0.1f, -0.1f, 10.9f}, {0.1f, 0.1f, 11.2f}}), std::vector<std::string>{"Bar"}) << "its new end";
  EXPECT_TRUE(Found({{0.6f, -0.1f, 9.9f}, {1.2f, 0.1f, 10.1f}}).empty()) << "where its end was before it turned";
  // Turned an eighth, the bar's bounding box covers corners the bar itself leaves empty: the query
  // is as wide as the box (the bot treats what it finds as lying in those lanes).
  bar.transform().SetLocalEulerAngles({0, 45, 0});
  const float reach = (2.0f + 1.0f) * 0.5f * 0.70710678f;  // half of (length + width) / sqrt 2
  EXPECT_EQ(Found({{reach - 0.05f, -0.1f, 10 + reach - 0.05f}, {reach + 1, 0.1f, 10 + reach + 1}}),
            std::vector<std::string>{"Bar"})
      << "the bounding box's corner";
  EXPECT_TRUE(Found({{reach + 0.05f, -0.1f, 9}, {reach + 1, 0.1f, 11}}).empty()) << "just past the bounding box";
}

TEST_F(OverlapBoxQuery, LayerMasksAndTriggersFilter) {
  Box("Barrier", {0, 0.5f, 5}, {1, 1, 1}, nullptr, barrier);
  Box("Ground", {0, -0.5f, 5}, {3, 1, 30}, nullptr, terrain);
  Trigger("Coin", {0, 1.5f, 5}, 0.3f);
  const geom::Aabb lane = {{-0.5f, -1, 0}, {0.5f, 3, 10}};
  EXPECT_EQ(Found(lane), (std::vector<std::string>{"Barrier", "Ground", "Coin"}))
      << "every layer, triggers as the world says (on), in the order they joined";
  EXPECT_EQ(Found(lane, Layers::Bit(barrier)), std::vector<std::string>{"Barrier"});
  EXPECT_EQ(Found(lane, Layers::Mask({"ZEP-Barrier", "ZEP-Terrain"})), (std::vector<std::string>{"Barrier", "Ground"}));
  EXPECT_TRUE(Found(lane, Layers::Mask({"ZEP-Night"})).empty());
  EXPECT_EQ(Found(lane, kAllLayers, QueryTriggers::Ignore), (std::vector<std::string>{"Barrier", "Ground"}));
  world.queriesHitTriggers = false;
  EXPECT_EQ(Found(lane), (std::vector<std::string>{"Barrier", "Ground"})) << "the world's setting now leaves them out";
  EXPECT_EQ(Found(lane, kAllLayers, QueryTriggers::Collide), (std::vector<std::string>{"Barrier", "Ground", "Coin"}));
}

TEST_F(OverlapBoxQuery, CollidersThatTakeNoPartAreNotFound) {
  GameObject& hidden = Box("Hidden", {0, 0, 1}, {1, 1, 1});
  GameObject& disabled = Box("Disabled", {0, 0, 2}, {1, 1, 1});
  GameObject& parent = engine.CreateObject("HiddenParent");
  Box("UnderHiddenParent", {0, 0, 3}, {1, 1, 1}, &parent);
  GameObject& doomed = Box("Doomed", {0, 0, 4}, {1, 1, 1});
  Box("Shown", {0, 0, 5}, {1, 1, 1});
  hidden.SetActive(false);
  disabled.GetComponent<BoxCollider>()->SetEnabled(false);
  parent.SetActive(false);
  engine.Destroy(doomed);
  const geom::Aabb all = {{-1, -1, 0}, {1, 1, 6}};
  EXPECT_EQ(Found(all), (std::vector<std::string>{"Doomed", "Shown"}))
      << "an object whose destruction is pending stays until the end of the frame";
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(Found(all), std::vector<std::string>{"Shown"});
  // Back in the world, a collider joins anew: it comes after those that stayed.
  disabled.GetComponent<BoxCollider>()->SetEnabled(true);
  hidden.SetActive(true);
  EXPECT_EQ(Found(all), (std::vector<std::string>{"Shown", "Disabled", "Hidden"}));
}

TEST_F(OverlapBoxQuery, CollidersAreFoundWhereTheyStandNowNotWhereTheLastStepLeftThem) {
  GameObject& track = Track(0.0f);
  Box("Near", {0, 0.5f, 10}, {1, 1, 1}, &track);
  GameObject& alone = Box("Alone", {3, 0.5f, 30}, {1, 1, 1});
  engine.Frame(0.02);  // a step records where everything stands
  track.transform().SetPosition({0, 0, -8});
  alone.transform().SetPosition({-3, 0.5f, 30});
  EXPECT_EQ(Found({{-0.5f, 0, 1.5f}, {0.5f, 1, 2.5f}}), std::vector<std::string>{"Near"}) << "moved with its parent";
  EXPECT_TRUE(Found({{-0.5f, 0, 9.4f}, {0.5f, 1, 10.6f}}).empty()) << "no longer where it was at the step";
  EXPECT_EQ(Found({{-3.5f, 0, 29}, {-2.5f, 1, 31}}), std::vector<std::string>{"Alone"});
  EXPECT_TRUE(Found({{2.5f, 0, 29}, {3.5f, 1, 31}}).empty());
}

TEST_F(OverlapBoxQuery, TheOutputIsClearedAndAnInvertedBoxFindsNothing) {
  Box("Cube", {0, 0, 0}, {1, 1, 1});
  out.assign(3, nullptr);
  EXPECT_EQ(world.OverlapBox({{5, 5, 5}, {6, 6, 6}}, out), 0u);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(world.OverlapBox({{-1, -1, -1}, {1, 1, 1}}, out), 1u);
  EXPECT_EQ(world.OverlapBox({{1, 1, 1}, {-1, -1, -1}}, out), 0u) << "min above max on every axis";
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace qm::test

// Track models are closed solids: a face missing from a model shows as a hole the camera looks
// through (back faces are culled).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "MeshChecks.h"
#include "content/models/track/TrackModels.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace qm::content::models {
namespace {

TEST(TrackModelsTest, EveryModelIsClosed) {
  Engine engine;
  const Vec3 train{3.6f, 5.0f, 20.0f};
  const struct {
    std::string name;
    std::function<void(GameObject&)> add;
  } models[] = {
      {"ground", [](GameObject& o) { AddGround(o, 20.0f, 1); }},
      {"jump barrier",
       [](GameObject& o) {
         AddBarrierJump(o, {3.8f, 1.2f, 0.6f});
       }},
      {"roll barrier",
       [](GameObject& o) {
         AddBarrierRoll(o, {3.8f, 4.4f, 0.6f}, 1.6f);
       }},
      {"block",
       [](GameObject& o) {
         AddBlock(o, {3.8f, 6.5f, 1.0f}, 2);
       }},
      {"oncoming train", [&](GameObject& o) { AddTrain(o, train, true); }},
      {"headlights", [&](GameObject& o) { AddHeadlights(o, train); }},
      {"ramp",
       [](GameObject& o) {
         AddRamp(o, {3.6f, 0.4f, 10.0f});
       }},
      {"wall",
       [](GameObject& o) {
         AddWall(o, {0.6f, 5.0f, 20.0f}, 0);
       }},
      {"cones",
       [](GameObject& o) {
         AddCones(o, {3.0f, 0.9f, 1.0f});
       }},
      {"puddle",
       [](GameObject& o) {
         AddPuddle(o, {3.8f, 0.1f, 1.0f});
       }},
      {"platform",
       [](GameObject& o) {
         AddPlatform(o, {3.8f, 1.2f, 6.0f});
       }},
      {"tunnel",
       [](GameObject& o) {
         AddTunnelPart(o, {19.0f, 1.0f, 10.0f});
       }},
      {"coin", [](GameObject& o) { AddCoin(o); }},
      {"magnet", [](GameObject& o) { AddPickup(o, TypeItems::magnet); }},
      {"mystery box", [](GameObject& o) { AddPickup(o, TypeItems::mysteryBox); }},
  };
  auto check = [&](const std::string& name, const std::function<void(GameObject&)>& add) {
    SCOPED_TRACE(name);
    GameObject& o = engine.CreateObject(name);
    add(o);
    const auto renderers = o.GetComponentsInChildren<MeshRenderer>();
    ASSERT_FALSE(renderers.empty());
    for (const MeshRenderer* r : renderers) {
      ASSERT_FALSE(r->mesh->indices.empty());
      // Millimetres: corners of one box computed along different faces may differ in the last bit.
      EXPECT_EQ(test::UnpairedEdges(*r->mesh, 1e3f), 0);
    }
  };
  for (const auto& m : models) check(m.name, m.add);
  for (const char* name : {"lamp", "building", "tree", "sign", "crane", "container", "rock", "cactus", "fence"})
    check(name, [name](GameObject& o) { ASSERT_TRUE(AddDecoration(o, name, 1)); });
}

// The coin stands upright across the lane, well under half of a 5 m lane. The runner, coming
// from -z, sees three faces at three depths: the rim nearest, the star standing proud of the
// field, and the field sunk between them.
TEST(TrackModelsTest, TheCoinShowsARaisedRimAndStarToTheRunner) {
  Engine engine;
  GameObject& coin = engine.CreateObject("Coin");
  AddCoin(coin);
  const Mesh& mesh = *coin.GetComponentInChildren<MeshRenderer>()->mesh;
  Vec3 lo(1e9f), hi(-1e9f);
  for (const auto& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  const Vec3 size = hi - lo;
  EXPECT_NEAR(size.x, size.y, 0.05f) << "round and upright";
  EXPECT_GT(size.x, 0.5f);
  EXPECT_LT(size.x, 2.0f) << "well under half a lane's width";
  EXPECT_LT(size.z, 0.2f);

  std::map<int, float> areaAtDepth;  // front-facing area by depth in millimetres
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
               c = mesh.vertices[mesh.indices[i + 2]].position;
    const Vec3 front = -glm::cross(b - a, c - a);  // twice the area, along the front normal
    if (front.z < 0.0f && std::fabs(front.z) > 0.99f * glm::length(front))
      areaAtDepth[static_cast<int>(std::lround(a.z * 1000.0f))] += 0.5f * glm::length(front);
  }
  ASSERT_EQ(areaAtDepth.size(), 3u) << "rim, star and field";
  auto depth = areaAtDepth.begin();
  const float rim = (depth++)->second, star = (depth++)->second, field = depth->second;
  const float disc = 3.14159265f * 0.25f * size.x * size.x;
  EXPECT_GT(field, 0.4f * disc) << "the field fills the middle";
  EXPECT_GT(star, 0.05f * disc);
  EXPECT_LT(star, field);
  EXPECT_GT(rim, 0.1f * disc);
  EXPECT_LT(rim, 0.5f * disc) << "a ring, not a full face";
}

}  // namespace
}  // namespace qm::content::models

// Track models are closed solids: a face missing from a model shows as a hole the camera looks
// through (back faces are culled).
#include <gtest/gtest.h>

#include <functional>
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

// The coin stands upright across the lane: the runner, coming from -z, sees a full disc.
TEST(TrackModelsTest, TheCoinShowsItsFaceToTheRunner) {
  Engine engine;
  GameObject& coin = engine.CreateObject("Coin");
  AddCoin(coin);
  const Mesh& mesh = *coin.GetComponentInChildren<MeshRenderer>()->mesh;
  float facingArea = 0.0f;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
               c = mesh.vertices[mesh.indices[i + 2]].position;
    const Vec3 front = -glm::cross(b - a, c - a);  // twice the area, along the front normal
    if (front.z < 0.0f && std::fabs(front.z) > 0.99f * glm::length(front)) facingArea += 0.5f * glm::length(front);
  }
  const float disc = 3.14159265f * 0.45f * 0.45f;
  EXPECT_NEAR(facingArea, disc, 0.1f * disc);  // a 12-sided disc of radius 0.45
}

}  // namespace
}  // namespace qm::content::models

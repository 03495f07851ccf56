// Every model the game builds is a closed surface wound outwards (back faces are culled, so a
// missing face is a hole and an inside-out part is invisible), within its triangle budget, and,
// except the ground and the city, small enough to be batched with the rest.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "MeshChecks.h"
#include "content/models/track/PickupModels.h"
#include "content/models/track/TrackModels.h"
#include "engine/core/Engine.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"

namespace qm::content::models {
namespace {

struct ModelCase {
  std::string name;
  std::function<void(GameObject&)> add;
  size_t triangleBudget;
  bool batched = true;
  bool budgetPerMesh = false;  // a train: the budget is each carriage's
};

std::vector<ModelCase> EveryModel() {
  std::vector<ModelCase> cases;
  for (int theme = 0; theme < 3; ++theme) {
    const std::string t = " theme " + std::to_string(theme);
    for (float length : {40.0f, 60.0f, 70.0f}) {
      const auto budget = static_cast<size_t>(length) * kGroundTriangleBudget;
      cases.push_back({"ground " + std::to_string(int(length)) + t,
                       [=](GameObject& o) { AddGround(o, length, theme); }, budget, false});
    }
    cases.push_back({"lane ground" + t, [=](GameObject& o) { AddLaneGround(o, 20.0f, theme, false); },
                     kObstacleTriangleBudget});
    cases.push_back({"floor piece" + t, [=](GameObject& o) { AddLaneGround(o, 15.0f, theme, true); },
                     kObstacleTriangleBudget});
    cases.push_back({"block" + t, [=](GameObject& o) { AddBlock(o, {3.8f, 6.5f, 1.0f}, theme); },
                     kObstacleTriangleBudget});
    cases.push_back({"wall" + t, [=](GameObject& o) { AddWall(o, {0.6f, 5.0f, 20.0f}, theme); },
                     kObstacleTriangleBudget});
    for (std::string_view name : DecorationNames())
      cases.push_back({std::string(name) + t, [=](GameObject& o) { ASSERT_TRUE(AddDecoration(o, name, theme)); },
                       kDecorationTriangleBudget});
  }
  for (float length : {10.0f, 20.0f, 30.0f, 40.0f})
    for (bool oncoming : {false, true}) {
      const Vec3 size{3.6f, 5.0f, length};
      cases.push_back({(oncoming ? "oncoming train " : "train ") + std::to_string(int(length)),
                       [=](GameObject& o) { AddTrain(o, size, oncoming); }, kCarriageTriangleBudget, true,
                       true});
    }
  const std::vector<ModelCase> obstacles{
      {"headlights", [](GameObject& o) { AddHeadlights(o, {3.6f, 5.0f, 20.0f}); }, kObstacleTriangleBudget},
      {"jump barrier", [](GameObject& o) { AddBarrierJump(o, {3.8f, 1.2f, 0.6f}); }, kObstacleTriangleBudget},
      {"roll barrier", [](GameObject& o) { AddBarrierRoll(o, {3.8f, 4.4f, 0.6f}, 1.6f); }, kObstacleTriangleBudget},
      {"ramp", [](GameObject& o) { AddRamp(o, {3.6f, 0.4f, 10.0f}); }, kObstacleTriangleBudget},
      {"cones", [](GameObject& o) { AddCones(o, {3.0f, 0.9f, 1.0f}); }, kObstacleTriangleBudget},
      {"puddle", [](GameObject& o) { AddPuddle(o, {3.8f, 0.1f, 1.0f}); }, kObstacleTriangleBudget},
      {"platform", [](GameObject& o) { AddPlatform(o, {3.8f, 1.2f, 6.0f}); }, kObstacleTriangleBudget},
      {"tunnel roof", [](GameObject& o) { AddTunnelPart(o, {19.0f, 1.0f, 30.0f}); }, kObstacleTriangleBudget},
      {"tunnel wall", [](GameObject& o) { AddTunnelPart(o, {1.0f, 8.0f, 30.0f}); }, kObstacleTriangleBudget},
      {"coin", [](GameObject& o) { AddCoin(o); }, kCoinTriangleBudget},
      {"city", [](GameObject& o) { AddCity(o); }, kCityTriangleBudget, false},
  };
  cases.insert(cases.end(), obstacles.begin(), obstacles.end());
  for (int i = 0; i < kTypeItemsCount; ++i)
    cases.push_back({"pickup " + std::string(TypeItemsName(static_cast<TypeItems>(i))),
                     [i](GameObject& o) { AddPickup(o, static_cast<TypeItems>(i)); },
                     i == static_cast<int>(TypeItems::coin) ? kCoinTriangleBudget : kPickupTriangleBudget});
  for (int i = 0; i < kMissionItemCount; ++i)
    cases.push_back({"mission item " + std::to_string(i), [i](GameObject& o) { AddMissionItem(o, i); },
                     kPickupTriangleBudget});
  for (char c : {'A', 'M', 'W'})
    cases.push_back({std::string("letter ") + c, [c](GameObject& o) { AddLetterToken(o, c); }, kPickupTriangleBudget});
  return cases;
}

// Triangles whose winding shows their back on the side their normals point to.
int InsideOutTriangles(const Mesh& m) {
  int wrong = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
    const Vec3 front = -glm::cross(b.position - a.position, c.position - a.position);  // left-handed world
    if (glm::length(front) < 1e-9f) continue;                                          // a sliver has no side
    if (glm::dot(front, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
  }
  return wrong;
}

// Six times the enclosed volume: positive when the closed surface is wound outwards.
double SignedVolume6(const Mesh& m) {
  double v = 0.0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
               c = m.vertices[m.indices[i + 2]].position;
    v -= static_cast<double>(glm::dot(a, glm::cross(b, c)));
  }
  return v;
}

TEST(ModelBudgets, EveryModelIsClosedWoundOutwardsAndWithinItsBudget) {
  Engine engine;
  for (const ModelCase& model : EveryModel()) {
    SCOPED_TRACE(model.name);
    GameObject& o = engine.CreateObject(model.name);
    model.add(o);
    const auto renderers = o.GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    size_t triangles = 0;
    for (const MeshRenderer* r : renderers) {
      const Mesh& mesh = *r->mesh;
      ASSERT_FALSE(mesh.indices.empty());
      triangles += mesh.triangleCount();
      if (model.budgetPerMesh) {
        EXPECT_LE(mesh.triangleCount(), model.triangleBudget);
      }
      // Millimetres: corners of one box computed along different faces may differ in the last bit.
      EXPECT_EQ(test::UnpairedEdges(mesh, 1e3f), 0);
      EXPECT_EQ(InsideOutTriangles(mesh), 0);
      EXPECT_GT(SignedVolume6(mesh), 0.0);
      if (model.batched) {
        EXPECT_LE(mesh.vertices.size(), GlRenderer::kStreamVertexLimit) << "too big to batch";
      }
    }
    if (!model.budgetPerMesh) {
      EXPECT_LE(triangles, model.triangleBudget);
    }
    if (std::getenv("QM_MODEL_COUNTS")) std::printf("%-28s %6zu triangles\n", model.name.c_str(), triangles);
  }
}

// The coin stands upright at about a third of a lane (5 m) across: readable from far down the
// track, and a disc rather than a drum.
TEST(ModelBudgets, TheCoinIsAboutAThirdOfALaneAcross) {
  Engine engine;
  GameObject& coin = engine.CreateObject("Coin");
  AddCoin(coin);
  const Bounds& bounds = coin.GetComponentInChildren<MeshRenderer>()->mesh->bounds();
  const Vec3 size = bounds.max() - bounds.min();
  EXPECT_NEAR(size.x, kCoinDiameter, 0.05f);
  EXPECT_NEAR(size.y, kCoinDiameter, 0.05f);
  EXPECT_GT(size.x, 0.25f * 5.0f);
  EXPECT_LT(size.x, 0.4f * 5.0f);
  EXPECT_LT(size.z, 0.2f * size.x);
}

}  // namespace
}  // namespace qm::content::models

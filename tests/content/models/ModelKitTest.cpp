// The procedural model kit: closed, outward-facing shapes with their colours, and figures whose
// bones pivot at their joints.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "MeshChecks.h"
#include "content/models/Figure.h"
#include "content/models/MeshKit.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "tests/demo/DemoModels.h"
#include "tests/demo/DemoScene.h"

namespace qm::content {
namespace {

using test::UnpairedEdges;

// Front faces (counter-clockwise seen from the front, in our left-handed world) point away from
// the centre of a convex shape.
int InwardFaces(const Mesh& m, Vec3 centre) {
  int inward = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
               c = m.vertices[m.indices[i + 2]].position;
    // In numbers, a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) has the cross product (0, 0, 1), so
    // its front looks towards -z.
    const Vec3 front = -glm::cross(b - a, c - a);
    // The cross product's length is twice the triangle's area; below 1e-7 its direction is only
    // rounding noise, so the triangle is not judged.
    if (glm::dot(front, front) < 1e-14f) continue;
    // Compares the face's direction with the line from the centre to the face's midpoint. This
    // holds only for convex shapes with the centre strictly inside.
    inward += glm::dot(front, (a + b + c) / 3.0f - centre) <= 0 ? 1 : 0;
  }
  return inward;
}

TEST(ModelKitTest, ShapesAreClosedAndFaceOutward) {
  // Each centre has to lie inside its finished shape, after any transform, because both the face
  // check and the normal check measure from it. It need not be the exact middle.
  const struct {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    Vec3 centre;
  } shapes[] = {
      {"box",
       [](MeshBuilder& b) {
         AddBox(b, {1, 2, 3}, {2, 1, 0.5f});
       },
       {1, 2, 3}},
      {"bevelled box",
       [](MeshBuilder& b) {
         AddBevelledBox(b, {0, 0, 0}, {2, 1, 1.5f}, 0.2f);
       },
       {0, 0, 0}},
      {"bevel too large",
       [](MeshBuilder& b) {
         // The bevel is larger than the whole box, and the result must still be closed and face
         // outwards.
         AddBevelledBox(b, {0, 0, 0}, {1, 1, 1}, 5.0f);
       },
       {0, 0, 0}},
      {"cylinder",
       [](MeshBuilder& b) {
         AddCylinder(b, {0, 0, 0}, 0.5f, 2, 9);
       },
       {0, 1, 0}},
      {"cone",
       [](MeshBuilder& b) {
         AddCone(b, {0, 0, 0}, 1, 2, 7);
       },
       {0, 0.5f, 0}},
      {"prism",
       [](MeshBuilder& b) {
         // The shape stands on the given point, so its centre is half the height up: 0.2 / 2 =
         // 0.1.
         AddPrism(b, {0, 0, 0}, 0.5f, 0.5f, 0.2f, 12);
       },
       {0, 0.1f, 0}},
      {"tapered prism",
       [](MeshBuilder& b) {
         AddPrism(b, {1, 0, 0}, 3, 1.8f, 3.5f, 5);
       },
       {1, 1.5f, 0}},
      {"prism wider at the top",
       [](MeshBuilder& b) {
         AddPrism(b, {0, 0, 0}, 0.5f, 2, 0.5f, 6);
       },
       {0, 0.25f, 0}},
      {"pyramid",
       [](MeshBuilder& b) {
         // A top radius of 0 draws the upper ring together into one point. Edges whose two ends
         // weld together and triangles without area are passed over by the checks, so only the
         // real sides and the base count.
         AddPrism(b, {0, 0, 0}, 1, 0, 1, 4);
       },
       {0, 0.25f, 0}},
      {"turned prism",
       [](MeshBuilder& b) {
         // The transform has to be set before the shape is added. The prism starts 0.1 below the
         // origin, half its height, so the quarter turn about x leaves its centre at the origin.
         b.SetTransform(glm::rotate(Mat4(1.0f), 1.5707963f, Vec3(1, 0, 0)));
         AddPrism(b, {0, -0.1f, 0}, 0.5f, 0.5f, 0.2f, 12);
       },
       {0, 0, 0}},
      {"sphere",
       [](MeshBuilder& b) {
         AddSphere(b, {0, 1, 0}, 1, 5, 8);
       },
       {0, 1, 0}},
      {"capsule",
       [](MeshBuilder& b) {
         AddCapsule(b, {0, 0, 0}, 0.3f, 2, 8);
       },
       {0, 1, 0}},
      {"turned and mirrored box",
       [](MeshBuilder& b) {
         // Scaling x by -1 mirrors the shape and with it the winding of its triangles, so the
         // builder has to turn them round again or every face would look inwards.
         b.SetTransform(glm::rotate(glm::scale(Mat4(1.0f), {-1, 1, 1}), 0.7f, Vec3(0, 1, 0)));
         AddBox(b, {0, 0, 0}, {1, 2, 3});
       },
       {0, 0, 0}},
      {"extruded hexagon",
       [](MeshBuilder& b) {
         std::vector<Vec2> hex;
         // 1.047 is about a sixth of a full turn, giving corners such as (1, 0) and (0.5, 0.866).
         // They run counter-clockwise, while the L in the next test runs clockwise, so both
         // directions are covered.
         for (int i = 0; i < 6; ++i) hex.push_back({std::cos(i * 1.047f), std::sin(i * 1.047f)});
         AddExtrusion(b, hex, 1);
       },
       {0, 0, 0}},
  };
  for (const auto& s : shapes) {
    // A fresh builder for each shape keeps the transform set by one entry from reaching the next.
    MeshBuilder b;
    s.build(b);
    const auto mesh = b.Build();
    ASSERT_FALSE(mesh->indices.empty()) << s.name;
    EXPECT_EQ(UnpairedEdges(*mesh), 0) << s.name;
    EXPECT_EQ(InwardFaces(*mesh, s.centre), 0) << s.name;
    // The normals the lighting uses point out of the shape too.
    for (const Vertex& v : mesh->vertices) ASSERT_GT(glm::dot(v.normal, v.position - s.centre), -1e-4f) << s.name;
  }
}

TEST(ModelKitTest, ConcaveOutlinesExtrudeIntoClosedSolids) {
  // An L, given clockwise.
  const std::vector<Vec2> l = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
  const std::vector<int> tris = TriangulatePolygon(l);
  // An outline of n corners splits into n - 2 triangles: six corners give four, with three indices
  // each.
  ASSERT_EQ(tris.size(), 4u * 3u);
  float area = 0;
  for (size_t i = 0; i < tris.size(); i += 3) {
    const Vec2 a = l[static_cast<size_t>(tris[i])], b = l[static_cast<size_t>(tris[i + 1])],
               c = l[static_cast<size_t>(tris[i + 2])];
    // Half the cross product's size, whichever way the triangle winds; (0, 0), (0, 2), (1, 2)
    // gives 1. The L is a square of 4 less a corner of 1, so the sum must be 3.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  EXPECT_NEAR(area, 3.0f, 1e-5f);  // no triangle outside the L, none missing
  MeshBuilder b;
  AddExtrusion(b, l, 0.5f);
  EXPECT_EQ(UnpairedEdges(*b.Build()), 0);
  // Two points enclose nothing, and the answer is an empty list.
  EXPECT_TRUE(TriangulatePolygon({{0, 0}, {1, 1}}).empty());
  // Enough points this time, but they go out and back along one line with a corner repeated, so
  // there is again no area to fill.
  EXPECT_TRUE(TriangulatePolygon({{0, 0}, {1, 1}, {1, 1}, {0, 0}}).empty());
}

TEST(ModelKitTest, ShapesTakeTheBuildersColour) {
  MeshBuilder b;
  b.SetColor({1, 0, 0, 1});
  AddBox(b, {0, 0, 0}, {1, 1, 1});
  // The vertex count between the two shapes marks where the colour changes. Vertices before it
  // must stay red, since a new colour applies only to what is added afterwards.
  const size_t red = b.vertexCount();
  b.SetColor({0, 0, 1, 0.5f});
  AddSphere(b, {3, 0, 0}, 1, 3, 4);
  const auto mesh = b.Build();
  for (size_t i = 0; i < mesh->vertices.size(); ++i)
    EXPECT_EQ(mesh->vertices[i].color, i < red ? PackColor({1, 0, 0, 1}) : PackColor({0, 0, 1, 0.5f}));
}

TEST(ModelKitTest, FigureBonesAreNamedChildrenThatPivotAtTheirJoints) {
  Engine engine;
  FigureStyle style;
  style.height = 1.8f;
  GameObject& figure = BuildFigure(engine, style);
  for (const char* name : bone::kAll) EXPECT_NE(FindBone(figure, name), nullptr) << name;
  // The parents decide what moves together: a hand follows its arm and a foot its leg, while the
  // board hangs on the figure itself and is not carried by a limb.
  EXPECT_EQ(FindBone(figure, bone::kHandL)->parentObject(), FindBone(figure, bone::kArmL));
  EXPECT_EQ(FindBone(figure, bone::kFootR)->parentObject(), FindBone(figure, bone::kLegR));
  EXPECT_EQ(FindBone(figure, bone::kBoard)->parentObject(), &figure);
  EXPECT_EQ(FindBone(figure, bone::kBack)->parentObject(), FindBone(figure, bone::kTorso));
  // Body parts show a mesh; the attachment points do not.
  EXPECT_NE(FindBone(figure, bone::kHead)->GetComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(FindBone(figure, bone::kBoard)->GetComponent<MeshRenderer>(), nullptr);
  // The figure's left is -x; the back point is behind it (-z).
  EXPECT_LT(FindBone(figure, bone::kHandL)->transform().position().x, 0);
  EXPECT_GT(FindBone(figure, bone::kHandR)->transform().position().x, 0);
  EXPECT_LT(FindBone(figure, bone::kBack)->transform().position().z, 0);
  // Feet at the ground, the top of the head at the figure's height.
  float top = -1e9f, bottom = 1e9f;
  for (MeshRenderer* r : figure.GetComponentsInChildren<MeshRenderer>())
    for (const Vertex& v : r->mesh->vertices) {
      // Vertices are stored relative to their bone, so they are brought into world space before
      // heights from different parts are compared.
      const float y = r->transform().TransformPoint(v.position).y;
      top = std::max(top, y);
      bottom = std::min(bottom, y);
    }
  EXPECT_NEAR(top, 1.8f, 0.05f);
  EXPECT_NEAR(bottom, 0.0f, 0.05f);
  // Turning the arm about its shoulder swings the hand forward and up; the shoulder stays.
  GameObject& arm = *FindBone(figure, bone::kArmL);
  // Both positions are copied before the turn; reading them afterwards would compare the new pose
  // with itself.
  const Vec3 shoulder = arm.transform().position(), hand = FindBone(figure, bone::kHandL)->transform().position();
  // The angles are in degrees. A quarter turn of -90 about x takes a hand hanging straight down by
  // some length to the same length in front of the shoulder, so z and y should both grow.
  arm.transform().SetLocalEulerAngles({-90, 0, 0});
  // Only the rotation changes, so the joint's position must come back exactly equal, without a
  // tolerance.
  EXPECT_EQ(arm.transform().position(), shoulder);
  const Vec3 raised = FindBone(figure, bone::kHandL)->transform().position();
  EXPECT_GT(raised.z, hand.z + 0.4f);
  EXPECT_GT(raised.y, hand.y + 0.4f);
}

TEST(ModelKitTest, AScaledFigureScalesEveryPart) {
  Engine engine;
  FigureStyle small;
  small.height = 0.9f;
  GameObject& figure = BuildFigure(engine, small);
  // The sum is the height of the head joint at full size, 1.57. The factor 0.5 is 0.9 / 1.8, so
  // the joint is expected at 0.785.
  EXPECT_NEAR(FindBone(figure, bone::kHead)->transform().position().y, 0.5f * (0.95f + 0.06f + 0.56f), 1e-4f);
}

TEST(ModelKitTest, DemoModelsShareOneMaterialAndTheSceneBuilds) {
  Engine engine;
  Renderer& renderer = Renderer::Of(engine);
  GameObject& figure = demo::BuildDemoFigure(engine);
  GameObject& tram = demo::BuildDemoTram(engine);
  // The same material object is expected on every part, not one that merely looks the same.
  for (MeshRenderer* r : figure.GetComponentsInChildren<MeshRenderer>()) EXPECT_EQ(r->material, ModelMaterial());
  EXPECT_EQ(tram.GetComponent<MeshRenderer>()->material, ModelMaterial());
  const Bounds& b = tram.GetComponent<MeshRenderer>()->mesh->bounds();
  EXPECT_GE(b.size().z, 10.0f);  // the body, and the lamps standing out in front
  EXPECT_LT(b.size().z, 10.2f);
  EXPECT_NEAR(b.min().y, 0.0f, 0.01f);
  // The scene is added to an engine that already holds 12 figure parts and a tram. It brings 240 +
  // 12 + 1 + 1 = 254 renderers of its own, so the count below is 267; building another model in
  // this test changes that sum.
  const demo::DemoSceneParts parts = demo::AddDemoScene(engine);
  ASSERT_NE(parts.camera, nullptr);
  EXPECT_TRUE(renderer.settings().fog);
  EXPECT_NE(renderer.settings().skybox, nullptr);
  // 240 boxes and coins on the track, 12 figure parts, a tram and a shadow (and the two extra models).
  EXPECT_EQ(renderer.meshRenderers().size(), 240u + 12u + 1u + 1u + 12u + 1u);
  EXPECT_EQ(renderer.particleSystems().size(), 1u);
}

}  // namespace
}  // namespace qm::content

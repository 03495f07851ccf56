/*
 * Builds two demo models from code-made meshes. The figure comes ready from BuildFigure, then gets
 * a cap hung on its head bone and a running pose set bone by bone. The tram goes through a single
 * MeshBuilder and ends as one mesh on one object. The builder keeps its current colour and
 * transform from call to call, so a part takes whatever was set last and the order of those calls
 * matters.
 */
#include "tests/demo/DemoModels.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/models/Figure.h"
#include "content/models/MeshKit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace qm::demo {

using namespace content;  // the model kit the demo is built from

GameObject& BuildDemoFigure(Engine& engine, GameObject* parent) {
  FigureStyle style;
  style.shirt = {0.95f, 0.45f, 0.1f, 1};
  style.trousers = {0.15f, 0.3f, 0.6f, 1};
  style.shoes = {0.2f, 0.85f, 0.4f, 1};
  GameObject& figure = BuildFigure(engine, style, parent, "DemoFigure");
  // A cap on the head, its peak forward.
  if (GameObject* head = FindBone(figure, bone::kHead)) {
    // Built around the head bone's own origin, so the cap follows the head. The peak spans z 0.10
    // to 0.22 and the crown reaches 0.125, so the two overlap without a gap.
    MeshBuilder b;
    b.SetColor({0.9f, 0.1f, 0.15f, 1});
    AddCylinder(b, {0, 0.22f, -0.01f}, 0.135f, 0.07f, 10);
    AddBox(b, {0, 0.23f, 0.16f}, {0.22f, 0.02f, 0.12f});
    GameObject& cap = engine.CreateObject("Cap", head);
    cap.AddComponent<MeshRenderer>(b.Build(), ModelMaterial());
  }
  // Mid-stride.
  auto turn = [&](const char* name, Vec3 euler) {
    // Replaces the bone's local rotation instead of adding to it; a bone that isn't found is
    // skipped.
    if (GameObject* g = FindBone(figure, name)) g->transform().SetLocalEulerAngles(euler);
  };
  turn(bone::kArmL, {35, 0, 0});
  turn(bone::kArmR, {-40, 0, 0});
  turn(bone::kLegL, {-30, 0, 0});
  turn(bone::kLegR, {25, 0, 0});
  turn(bone::kFootR, {30, 0, 0});
  turn(bone::kTorso, {8, 0, 0});
  return figure;
}

GameObject& BuildDemoTram(Engine& engine, GameObject* parent) {
  MeshBuilder b;
  const Color body{0.85f, 0.2f, 0.2f, 1}, stripe{0.98f, 0.92f, 0.75f, 1}, glass{0.2f, 0.3f, 0.4f, 1};
  const Color dark{0.12f, 0.12f, 0.14f, 1}, metal{0.55f, 0.57f, 0.6f, 1};
  b.SetColor(body);
  // Spans y 0.4 to 2.7, which is where the roof outline starts.
  AddBevelledBox(b, {0, 1.55f, 0}, {2.6f, 2.3f, 10.0f}, 0.18f);
  b.SetColor(stripe);
  // 0.04 wider than the body, so it stands 0.02 proud on both sides and doesn't flicker against
  // the wall.
  AddBox(b, {0, 1.0f, 0}, {2.64f, 0.25f, 9.7f});
  // Windows along both sides and across the front.
  b.SetColor(glass);
  for (int i = 0; i < 5; ++i) {
    const float z = -3.6f + 1.8f * static_cast<float>(i);
    AddBox(b, {-1.31f, 1.95f, z}, {0.04f, 0.8f, 1.3f});
    AddBox(b, {1.31f, 1.95f, z}, {0.04f, 0.8f, 1.3f});
  }
  AddBox(b, {0, 2.0f, -5.01f}, {2.1f, 0.9f, 0.04f});
  // Arched roof: an extruded outline along the car's length.
  b.SetColor(stripe);
  std::vector<Vec2> roof;
  for (int i = 0; i <= 8; ++i) {
    // Runs from 0 to pi: the outline goes from (1.25, 2.7) over the top at (0, 3.05) to (-1.25,
    // 2.7).
    const float a = 3.14159265f * static_cast<float>(i) / 8.0f;
    roof.push_back({std::cos(a) * 1.25f, 2.7f + std::sin(a) * 0.35f});
  }
  b.SetTransform(glm::translate(Mat4(1.0f), {0, 0, 0}));
  AddExtrusion(b, roof, 9.6f);
  b.SetColor(metal);
  AddBox(b, {0, 3.15f, 0}, {0.5f, 0.2f, 2.0f});  // pantograph base
  // Lights on the front.
  b.SetColor({1, 0.95f, 0.6f, 1});
  AddSphere(b, {-0.8f, 0.9f, -5.02f}, 0.14f, 3, 8);
  AddSphere(b, {0.8f, 0.9f, -5.02f}, 0.14f, 3, 8);
  // Wheels: cylinders turned to lie along x.
  b.SetColor(dark);
  for (float z : {-3.5f, -2.3f, 2.3f, 3.5f}) {
    // The rotation applies first and takes +y to +x, then the move puts the wheel at its axle.
    // Height 0.35 equals the radius, so the wheels touch the ground.
    b.SetTransform(glm::translate(Mat4(1.0f), {-1.15f, 0.35f, z}) *
                   glm::rotate(Mat4(1.0f), glm::radians(-90.0f), {0, 0, 1}));
    AddCylinder(b, {0, 0, 0}, 0.35f, 2.3f, 12);
  }
  // Without this reset the underframe would be placed in the last wheel's turned frame.
  b.SetTransform(Mat4(1.0f));
  b.SetColor(dark);
  AddBox(b, {0, 0.45f, 0}, {2.2f, 0.3f, 9.0f});  // underframe
  GameObject& tram = engine.CreateObject("DemoTram", parent);
  tram.AddComponent<MeshRenderer>(b.Build(), ModelMaterial());
  return tram;
}

}  // namespace qm::demo

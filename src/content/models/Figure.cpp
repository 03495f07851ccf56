/*
 * Builds a blocky human figure as a tree of named bones, each with its own mesh, so that turning a
 * bone moves everything attached below it. Hips hang from the root, torso and legs from the hips,
 * head and arms from the torso, hands and feet from their limbs. BuildFigure reuses one
 * MeshBuilder: it creates a bone, adds shapes in that bone's own space, and Show turns them into a
 * renderer and empties the builder for the next bone. FindBone later reaches the bones by name.
 */
#include "content/models/Figure.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/models/MeshKit.h"
#include "engine/render/MeshRenderer.h"

namespace qm::content {

namespace {

GameObject& Bone(Engine& engine, const char* name, GameObject& parent, Vec3 localPosition) {
  GameObject& o = engine.CreateObject(name, &parent);
  o.transform().SetLocalPosition(localPosition);
  return o;
}

// Call it once a bone's shapes are complete. Clearing the builder and resetting its transform
// keeps one bone's geometry and placement out of the next; the colour is set anew by each bone.
void Show(GameObject& bone, MeshBuilder& b) {
  bone.AddComponent<MeshRenderer>(b.Build(), ModelMaterial());
  b.Clear();
  b.SetTransform(Mat4(1.0f));
}

}  // namespace

MaterialPtr ModelMaterial() {
  // Made on the first call and shared by every model that asks for it, so changing it later
  // changes them all. The base is white because the colours come from the vertices.
  static const MaterialPtr material = [] {
    auto m = Material::Lit({1, 1, 1, 1}, "Model");
    m->vertexColors = true;
    m->rimLight = 0.35f;  // figures stand out from the world behind them
    return m;
  }();
  return material;
}

GameObject& BuildFigure(Engine& engine, const FigureStyle& style, GameObject* parent, std::string name) {
  Engine::BuildScope scope(engine);
  // Every offset and size below is multiplied by s. A height of 0.9 gives s = 0.5 and puts the
  // hips at 0.475 instead of 0.95.
  const float s = style.height / 1.8f;  // proportions are drawn for a 1.8 tall figure
  GameObject& root = engine.CreateObject(std::move(name), parent);
  MeshBuilder b;

  GameObject& hips = Bone(engine, bone::kHips, root, Vec3(0, 0.95f, 0) * s);
  b.SetColor(style.trousers);
  AddBevelledBox(b, Vec3(0, -0.02f, 0) * s, Vec3(0.36f, 0.16f, 0.22f) * s, 0.03f * s);
  Show(hips, b);

  GameObject& torso = Bone(engine, bone::kTorso, hips, Vec3(0, 0.06f, 0) * s);
  b.SetColor(style.shirt);
  AddBevelledBox(b, Vec3(0, 0.25f, 0) * s, Vec3(0.42f, 0.5f, 0.24f) * s, 0.05f * s);
  b.SetColor(style.skin);
  AddCylinder(b, Vec3(0, 0.49f, 0) * s, 0.06f * s, 0.08f * s, 8);  // neck
  Show(torso, b);

  GameObject& head = Bone(engine, bone::kHead, torso, Vec3(0, 0.56f, 0) * s);
  b.SetColor(style.skin);
  AddBevelledBox(b, Vec3(0, 0.12f, 0) * s, Vec3(0.22f, 0.26f, 0.24f) * s, 0.05f * s);
  b.SetColor(style.hair);
  AddBevelledBox(b, Vec3(0, 0.24f, -0.015f) * s, Vec3(0.24f, 0.07f, 0.26f) * s, 0.02f * s);
  b.SetColor({0.1f, 0.1f, 0.12f, 1});  // eyes, on the face toward +z
  AddBox(b, Vec3(-0.05f, 0.14f, 0.12f) * s, Vec3(0.03f, 0.04f, 0.01f) * s);
  AddBox(b, Vec3(0.05f, 0.14f, 0.12f) * s, Vec3(0.03f, 0.04f, 0.01f) * s);
  Show(head, b);

  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -1.0f : 1.0f;  // left is -x
    GameObject& arm = Bone(engine, side == 0 ? bone::kArmL : bone::kArmR, torso, Vec3(x * 0.27f, 0.45f, 0) * s);
    b.SetColor(style.shirt);
    // Limb shapes lie below the bone's origin, so the origin acts as the shoulder or hip joint.
    // The sleeve reaches down to -0.3 and the forearm up to -0.52 + 0.26 = -0.26, an overlap that
    // hides the seam.
    AddCapsule(b, Vec3(0, -0.3f, 0) * s, 0.065f * s, 0.34f * s, 8);
    b.SetColor(style.skin);
    AddCapsule(b, Vec3(0, -0.52f, 0) * s, 0.055f * s, 0.26f * s, 8);
    Show(arm, b);
    GameObject& hand = Bone(engine, side == 0 ? bone::kHandL : bone::kHandR, arm, Vec3(0, -0.56f, 0) * s);
    b.SetColor(style.skin);
    AddSphere(b, Vec3(0, -0.04f, 0) * s, 0.06f * s, 3, 6);
    Show(hand, b);

    GameObject& leg = Bone(engine, side == 0 ? bone::kLegL : bone::kLegR, hips, Vec3(x * 0.1f, -0.06f, 0) * s);
    b.SetColor(style.trousers);
    AddCapsule(b, Vec3(0, -0.82f, 0) * s, 0.08f * s, 0.84f * s, 8);
    Show(leg, b);
    // The ankle ends up at 0.95 - 0.06 - 0.82 = 0.07 above the root, and the foot box reaches 0.07
    // below it, so the root lies at ground level. Change these lengths together or the figure
    // floats or sinks.
    GameObject& foot = Bone(engine, side == 0 ? bone::kFootL : bone::kFootR, leg, Vec3(0, -0.82f, 0) * s);
    b.SetColor(style.shoes);
    AddBevelledBox(b, Vec3(0, -0.02f, 0.05f) * s, Vec3(0.13f, 0.1f, 0.28f) * s, 0.03f * s);
    b.SetColor({0.95f, 0.95f, 0.95f, 1});
    // Slightly wider and longer than the shoe, so the sole shows around its edge instead of
    // sharing its side faces.
    AddBox(b, Vec3(0, -0.065f, 0.05f) * s, Vec3(0.135f, 0.02f, 0.285f) * s);  // sole
    Show(foot, b);
  }

  // These two bones get no mesh and serve as places to attach things: one 0.02 behind the torso's
  // back face, the other at the root's origin, which needs no scaling.
  Bone(engine, bone::kBack, torso, Vec3(0, 0.3f, -0.14f) * s);
  Bone(engine, bone::kBoard, root, Vec3(0, 0, 0));
  return root;
}

GameObject* FindBone(const GameObject& figure, std::string_view boneName) { return figure.FindDescendant(boneName); }

}  // namespace qm::content

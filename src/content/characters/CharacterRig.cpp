/*
 * Turns a character's shape factors into lengths in design units, and from those makes either a
 * jointed figure with meshes or a set of boxes around the posed bones. Both ways start from the
 * same proportions and run the same drawing code, the body first and the character's own parts
 * after it, so the measured boxes match the built figure. Geometry collects in one mesh builder
 * per bone, already scaled to world units. Building hangs the resulting meshes on the bones, while
 * measuring converts their bounds back to design units.
 */
#include "content/characters/CharacterRig.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "content/models/Figure.h"
#include "content/models/MeshKit.h"
#include "engine/render/MeshRenderer.h"

namespace qm::content {

namespace {
// The scale is worked out last, from the changed lengths, so the skull and its hair allowance
// reach s.height whatever the other factors are. With every factor at 1 the crown is 1.56 + 0.25 *
// 1.08 = 1.83, and a height of 1.8 gives a scale of about 0.984. A larger head therefore makes the
// rest of the body smaller. Ankle, pelvis, waist and neck take no factor.
RigMeasures Proportions(const BodyShape& s) {
  RigMeasures m;
  m.shin *= s.legs;
  m.thigh *= s.legs;
  m.hipWidth *= s.hips;
  m.torso *= s.torso;
  m.headHeight *= s.head;
  m.headWidth *= s.head;
  m.headDepth *= s.head;
  m.shoulder *= s.shoulders * s.chest;
  m.upperArm *= s.arms;
  m.forearm *= s.arms;
  // Shoulders widen the chest only above a factor of about 1.11: 1.15 gives 1.035, while 1.05
  // gives 0.945 and is held at 1.
  m.chestWidth *= s.chest * std::max(1.0f, s.shoulders * 0.9f);
  m.chestDepth *= s.chest;
  m.limb = s.limbs;
  const float crown = m.headY() + m.headHeight * 1.08f;  // a little hair above the skull
  m.scale = s.height / crown;
  m.total = crown;
  return m;
}
}  // namespace

// The cases follow the order of kPosedBonePaths, so a change of order there must be repeated here
// and in PosedBoneParent. An index outside the list gives no offset.
Vec3 RigMeasures::BoneOffset(int i) const {
  const float l = -1.0f, r = 1.0f;  // the figure's left is -x
  switch (i) {
    case 0:
      return {0, hipsY(), 0};
    case 1:
      return {0, waist, 0};
    case 2:
      return {0, torso + neck, 0};
    case 3:
      return {l * shoulder, torso - 0.05f, 0};
    case 4:
      return {r * shoulder, torso - 0.05f, 0};
    case 5:
    case 6:
      return {0, -upperArm, 0};
    case 7:
    case 8:
      return {0, -forearm, 0};
    case 9:
      return {l * hipWidth, -pelvis, 0};
    case 10:
      return {r * hipWidth, -pelvis, 0};
    case 11:
    case 12:
      return {0, -thigh, 0};
    case 13:
    case 14:
      return {0, -shin, 0};
  }
  return Vec3(0.0f);
}

// Every parent has a lower index than its children, which lets BuildRig create the bones in a
// single pass. Index 5, the left forearm, gives 3, the left arm.
int PosedBoneParent(int i) {
  static constexpr int kParents[kPosedBoneCount] = {-1, 0, 1, 1, 1, 3, 4, 5, 6, 0, 0, 9, 10, 11, 12};
  return i >= 0 && i < kPosedBoneCount ? kParents[i] : -1;
}

// Finds the bone's builder or adds one. The scale stands left of `local`, so offsets inside
// `local` are design units too. Adding a bone can move the vector's storage, so an earlier
// reference holds only while no new bone is added; DrawBody has created all fifteen before a dress
// runs.
MeshBuilder& BodyParts::At(std::string_view bone, const Mat4& local) {
  auto it = std::find_if(parts_.begin(), parts_.end(), [&](const Part& p) { return p.bone == bone; });
  if (it == parts_.end()) {
    parts_.push_back(Part{std::string(bone), {}});
    it = parts_.end() - 1;
  }
  it->builder.SetTransform(glm::scale(Mat4(1.0f), Vec3(m_.scale)) * local);
  return it->builder;
}

namespace {

// Scales the offset and not the bone, so children inherit no scale and meshes must arrive already
// scaled, as At makes them.
GameObject& Bone(Engine& engine, const char* name, GameObject& parent, Vec3 designPosition, float scale) {
  GameObject& o = engine.CreateObject(name, &parent);
  o.transform().SetLocalPosition(designPosition * scale);
  return o;
}

void DrawHead(BodyParts& parts, const BodyColors& c) {
  const RigMeasures& m = parts.measures();
  // 1 for the default head width; the features of the face grow with it.
  const float k = m.headWidth / 0.21f;
  MeshBuilder& b = parts.At(bone::kHead);
  b.SetColor(c.skin);
  AddBevelledBox(b, {0, m.headHeight * 0.5f, 0.005f}, {m.headWidth, m.headHeight, m.headDepth}, 0.05f * k);
  // Ears, nose and a face toward +z: big eyes read at the size a runner is seen.
  AddSphere(b, {-m.headWidth * 0.5f, m.headHeight * 0.48f, -0.01f * k}, 0.03f * k, 3, 6);
  AddSphere(b, {m.headWidth * 0.5f, m.headHeight * 0.48f, -0.01f * k}, 0.03f * k, 3, 6);
  const float face = m.headDepth * 0.5f + 0.005f;
  AddBevelledBox(b, {0, m.headHeight * 0.4f, face + 0.008f * k}, Vec3(0.03f, 0.045f, 0.03f) * k, 0.008f * k);
  for (float x : {-1.0f, 1.0f}) {
    b.SetColor({0.97f, 0.97f, 0.97f, 1});
    AddBox(b, {x * 0.046f * k, m.headHeight * 0.56f, face}, Vec3(0.05f, 0.055f, 0.01f) * k);
    b.SetColor(c.eyes);
    // The pupil's front lies 0.004 * k ahead of the white's, otherwise the white would cover it.
    AddBox(b, {x * 0.043f * k, m.headHeight * 0.55f, face + 0.004f * k}, Vec3(0.028f, 0.042f, 0.01f) * k);
  }
  b.SetColor({0.78f, 0.38f, 0.36f, 1});
  AddBox(b, {0, m.headHeight * 0.24f, face}, Vec3(0.045f, 0.01f, 0.01f) * k);
}

void DrawBody(BodyParts& parts, const BodyColors& c) {
  const RigMeasures& m = parts.measures();
  MeshBuilder& hips = parts.At(bone::kHips);
  hips.SetColor(c.trousers);
  AddBevelledBox(hips, {0, -0.03f, 0}, {2 * m.hipWidth + 0.14f * m.limb, 0.17f, m.chestDepth * 0.95f}, 0.04f);

  MeshBuilder& torso = parts.At(bone::kTorso);
  torso.SetColor(c.shirt);
  // The two boxes overlap: this one ends at 0.61 of the torso's length and the chest begins at
  // 0.42, so no gap shows between them.
  AddBevelledBox(torso, {0, m.torso * 0.3f, 0}, {m.chestWidth * 0.86f, m.torso * 0.62f, m.chestDepth * 0.92f}, 0.05f);
  AddBevelledBox(torso, {0, m.torso * 0.7f, 0}, {m.chestWidth, m.torso * 0.56f, m.chestDepth}, 0.06f);
  torso.SetColor(c.skin);
  AddCylinder(torso, {0, m.torso - 0.02f, 0}, 0.05f * m.limb, m.neck + 0.05f, 8);
  DrawHead(parts, c);

  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    MeshBuilder& arm = parts.At(left ? bone::kArmL : bone::kArmR);
    arm.SetColor(c.upperArms);
    AddSphere(arm, {0, -0.01f, 0}, 0.068f * m.limb, 4, 8);
    AddCapsule(arm, {0, -m.upperArm - 0.03f, 0}, 0.054f * m.limb, m.upperArm + 0.06f, 8);
    MeshBuilder& fore = parts.At(left ? rig::kForearmL : rig::kForearmR);
    fore.SetColor(c.forearms);
    AddCapsule(fore, {0, -m.forearm - 0.01f, 0}, 0.047f * m.limb, m.forearm + 0.06f, 8);
    MeshBuilder& hand = parts.At(left ? bone::kHandL : bone::kHandR);
    hand.SetColor(c.hands);
    AddSphere(hand, {0, -0.045f, 0.005f}, 0.052f * m.limb, 4, 8);

    MeshBuilder& thigh = parts.At(left ? bone::kLegL : bone::kLegR);
    thigh.SetColor(c.thighs);
    AddCapsule(thigh, {0, -m.thigh - 0.03f, 0}, 0.076f * m.limb, m.thigh + 0.1f, 8);
    MeshBuilder& shin = parts.At(left ? rig::kShinL : rig::kShinR);
    shin.SetColor(c.shins);
    AddCapsule(shin, {0, -m.shin, 0}, 0.062f * m.limb, m.shin + 0.05f, 8);
    MeshBuilder& foot = parts.At(left ? bone::kFootL : bone::kFootR);
    foot.SetColor(c.shoes);
    AddBevelledBox(foot, {0, -m.ankle + 0.055f, 0.045f}, {0.115f, 0.09f, 0.26f}, 0.03f);
    foot.SetColor(c.soles);
    // Half the sole's height of 0.024 is 0.012, so its underside is exactly `ankle` below the
    // joint, which is y = 0 for a figure at rest.
    AddBox(foot, {0, -m.ankle + 0.012f, 0.045f}, {0.12f, 0.024f, 0.265f});
  }
}

// The whole figure's geometry: the body, then the character's own parts.
void DrawParts(BodyParts& parts, const BodyColors& colors, const Dress& dress) {
  DrawBody(parts, colors);
  // An empty Dress means a bare figure; calling it unchecked would throw.
  if (dress) dress(parts);
}

// Boxes of the posed bones' geometry in design units (the builders work in world units).
void MeasureBoxes(BodyParts& parts, RigMeasures& m) {
  const float toDesign = 1.0f / m.scale;
  parts.ForEachPart([&](const std::string& boneName, MeshBuilder& b) {
    // Without vertices there is nothing to measure, and the bone keeps its default box.
    if (b.vertexCount() == 0) return;
    for (int i = 0; i < kPosedBoneCount; ++i) {
      const std::string_view path = kPosedBonePaths[i];
      // For the path "Hips" rfind finds no slash and npos + 1 wraps to 0, so the whole path is
      // compared.
      if (path.substr(path.rfind('/') + 1) != boneName) continue;
      const Bounds box = b.Build()->bounds();
      m.boxes[static_cast<size_t>(i)] = Bounds::FromMinMax(box.min() * toDesign, box.max() * toDesign);
    }
  });
}

}  // namespace

RigMeasures MeasureRig(const BodyShape& shape) { return MeasureBody(shape, {}, {}); }

// `parts` keeps a reference to m, so the proportions must be complete before anything is drawn.
// Only the boxes are filled in afterwards.
RigMeasures MeasureBody(const BodyShape& shape, const BodyColors& colors, const Dress& dress) {
  RigMeasures m = Proportions(shape);
  BodyParts parts(m);
  DrawParts(parts, colors, dress);
  MeasureBoxes(parts, m);
  return m;
}

GameObject& BuildRig(Engine& engine, const BodyShape& shape, const BodyColors& colors, const Dress& dress,
                     GameObject* parent, std::string name) {
  Engine::BuildScope scope(engine);
  const RigMeasures m = Proportions(shape);
  const float s = m.scale;
  GameObject& root = engine.CreateObject(std::move(name), parent);

  GameObject* posed[kPosedBoneCount] = {};
  for (int i = 0; i < kPosedBoneCount; ++i) {
    const std::string_view path = kPosedBonePaths[i];
    const std::string name(path.substr(path.rfind('/') + 1));
    const int parentIndex = PosedBoneParent(i);
    posed[i] = &Bone(engine, name.c_str(), parentIndex < 0 ? root : *posed[parentIndex], m.BoneOffset(i), s);
  }
  GameObject& torso = *posed[1];
  Bone(engine, bone::kBack, torso, {0, m.torso * 0.62f, -m.chestDepth * 0.5f - 0.02f}, s);
  // A child of the root and not of the pelvis, so the motion of the hips does not carry it along.
  Bone(engine, bone::kBoard, root, {0, 0, 0}, s);

  BodyParts parts(m);
  DrawParts(parts, colors, dress);
  parts.ForEachPart([&](const std::string& boneName, MeshBuilder& b) {
    if (b.vertexCount() == 0) return;
    // Geometry given to a name that has no bone in this figure is dropped without an error.
    if (GameObject* target = FindBone(root, boneName)) target->AddComponent<MeshRenderer>(b.Build(), ModelMaterial());
  });
  return root;
}

}  // namespace qm::content

#pragma once
// The characters' jointed figure. It carries the model kit's bones under the same names (see
// content/models/Figure.h), so boards and power-up models find them, and adds an elbow and a knee
// to every limb, which a run cycle needs:
//
//   Character root (soles on y = 0, facing +z; the figure's left is -x)
//   |- Hips                        pelvis, the root of the body's motion
//   |  |- Torso                    waist joint
//   |  |  |- Head                  neck joint
//   |  |  |- ArmL - ForearmL - HandL     shoulder, elbow, wrist
//   |  |  |- ArmR - ForearmR - HandR
//   |  |  `- Back                  attachment point behind the shoulders (no mesh)
//   |  |- LegL - ShinL - FootL     hip, knee, ankle
//   |  `- LegR - ShinR - FootR
//   `- Board                       attachment point under the soles (no mesh)
//
// Every bone pivots at its joint and rests unrotated: limbs hang straight down. Proportions are
// drawn in design units (an adult about 1.84 tall) and scaled to the character's height.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"

namespace qm::content {

// The bones the characters add to the model kit's.
namespace rig {
inline constexpr const char* kForearmL = "ForearmL";
inline constexpr const char* kForearmR = "ForearmR";
inline constexpr const char* kShinL = "ShinL";
inline constexpr const char* kShinR = "ShinR";
}  // namespace rig

// Paths of the animated bones below the root (clip curves address them).
namespace bonepath {
inline constexpr const char* kHips = "Hips";
inline constexpr const char* kTorso = "Hips/Torso";
inline constexpr const char* kHead = "Hips/Torso/Head";
inline constexpr const char* kArmL = "Hips/Torso/ArmL";
inline constexpr const char* kArmR = "Hips/Torso/ArmR";
inline constexpr const char* kForearmL = "Hips/Torso/ArmL/ForearmL";
inline constexpr const char* kForearmR = "Hips/Torso/ArmR/ForearmR";
inline constexpr const char* kHandL = "Hips/Torso/ArmL/ForearmL/HandL";
inline constexpr const char* kHandR = "Hips/Torso/ArmR/ForearmR/HandR";
inline constexpr const char* kLegL = "Hips/LegL";
inline constexpr const char* kLegR = "Hips/LegR";
inline constexpr const char* kShinL = "Hips/LegL/ShinL";
inline constexpr const char* kShinR = "Hips/LegR/ShinR";
inline constexpr const char* kFootL = "Hips/LegL/ShinL/FootL";
inline constexpr const char* kFootR = "Hips/LegR/ShinR/FootR";
inline constexpr const char* kBoard = "Board";
}  // namespace bonepath

// The bones a pose turns, in the order poses and measures list them.
inline constexpr int kPosedBoneCount = 15;
inline constexpr const char* kPosedBonePaths[kPosedBoneCount] = {
    bonepath::kHips,     bonepath::kTorso,    bonepath::kHead,  bonepath::kArmL,  bonepath::kArmR,
    bonepath::kForearmL, bonepath::kForearmR, bonepath::kHandL, bonepath::kHandR, bonepath::kLegL,
    bonepath::kLegR,     bonepath::kShinL,    bonepath::kShinR, bonepath::kFootL, bonepath::kFootR};

// Proportions as factors of the adult design.
struct BodyShape {
  float height = 1.8f;     // world units, soles to the top of the head
  float head = 1.0f;       // head size (children have larger heads)
  float legs = 1.0f;       // leg length
  float torso = 1.0f;      // torso length
  float arms = 1.0f;       // arm length
  float shoulders = 1.0f;  // shoulder width
  float hips = 1.0f;       // hip width
  float chest = 1.0f;      // torso width and depth
  float limbs = 1.0f;      // limb thickness
};

struct BodyColors {
  Color skin{0.93f, 0.76f, 0.62f, 1};
  Color eyes{0.12f, 0.1f, 0.1f, 1};
  Color shirt{0.2f, 0.55f, 0.9f, 1};
  Color upperArms{0.2f, 0.55f, 0.9f, 1};  // sleeves, or the skin for bare arms
  Color forearms{0.93f, 0.76f, 0.62f, 1};
  Color hands{0.93f, 0.76f, 0.62f, 1};
  Color trousers{0.2f, 0.22f, 0.3f, 1};  // the pelvis
  Color thighs{0.2f, 0.22f, 0.3f, 1};
  Color shins{0.2f, 0.22f, 0.3f, 1};
  Color shoes{0.95f, 0.3f, 0.2f, 1};
  Color soles{0.95f, 0.95f, 0.95f, 1};
};

// Sizes of a figure in design units, and the scale to world units.
struct RigMeasures {
  float scale = 1.0f;
  float ankle = 0.08f;       // sole to ankle joint
  float shin = 0.41f;        // knee to ankle
  float thigh = 0.43f;       // hip joint to knee
  float hipWidth = 0.1f;     // hip joint from the middle
  float pelvis = 0.05f;      // Hips bone above the hip joints
  float waist = 0.07f;       // Torso bone above the Hips bone
  float torso = 0.47f;       // waist to the base of the neck
  float neck = 0.05f;        // base of the neck to the Head bone
  float headHeight = 0.25f;  // chin to crown
  float headWidth = 0.21f;
  float headDepth = 0.23f;
  float shoulder = 0.22f;  // shoulder joint from the middle
  float upperArm = 0.28f;  // shoulder to elbow
  float forearm = 0.25f;   // elbow to wrist
  float chestWidth = 0.36f;
  float chestDepth = 0.21f;
  float limb = 1.0f;    // thickness factor
  float total = 1.84f;  // soles to crown
  // The box around each posed bone's meshes, accessories included, in the bone's own space
  // (design units); poses use them to find the body's lowest point.
  std::array<Bounds, kPosedBoneCount> boxes{};

  float hipsY() const { return ankle + shin + thigh + pelvis; }   // rest height of the Hips bone
  float headY() const { return hipsY() + waist + torso + neck; }  // rest height of the Head bone
  // Rest place of posed bone i in its parent's space (design units; the Hips in the root's).
  Vec3 BoneOffset(int i) const;
};

// Index of posed bone i's parent in kPosedBonePaths; -1 for the Hips (the root's child).
int PosedBoneParent(int i);

// Proportions of a bare figure of that shape.
RigMeasures MeasureRig(const BodyShape& shape);

// Mesh builders of the bones while a figure is built: accessories (hair, hats, collars) are added
// to the bone they move with, in design units around that bone's joint.
class BodyParts {
 public:
  explicit BodyParts(const RigMeasures& m) : m_(m) {}
  // The builder of a bone (one of the mesh-carrying bones above), its transform set to the design
  // scale times `local`. A bone has one builder: the transform holds until the next At for it.
  MeshBuilder& At(std::string_view bone, const Mat4& local = Mat4(1.0f));
  const RigMeasures& measures() const { return m_; }

  // Every bone that got geometry, with its builder.
  template <class Fn>
  void ForEachPart(Fn&& fn) {
    for (Part& p : parts_) fn(p.bone, p.builder);
  }

 private:
  struct Part {
    std::string bone;
    MeshBuilder builder;
  };
  const RigMeasures& m_;
  std::vector<Part> parts_;
};

using Dress = std::function<void(BodyParts&)>;

// Proportions of a dressed figure, its accessories in the bones' boxes.
RigMeasures MeasureBody(const BodyShape& shape, const BodyColors& colors, const Dress& dress);

// Builds the figure: the body drawn with `colors`, then `dress` adds the character's own parts.
GameObject& BuildRig(Engine& engine, const BodyShape& shape, const BodyColors& colors, const Dress& dress,
                     GameObject* parent, std::string name);

}  // namespace qm::content

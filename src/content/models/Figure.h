#pragma once
// Articulated figures: every body part is a bone, a child object named after it with its own
// mesh, pivoting at its joint (the shoulder for an arm, the hip for a leg), so clips turn bones
// and later models attach items (a board under the feet, a jetpack on the back) by bone name.
//
//   Figure (feet on the ground, facing +z)
//   |- Hips
//   |  |- Torso
//   |  |  |- Head
//   |  |  |- ArmL - HandL      (L and R: the figure's own left and right; its left is -x)
//   |  |  |- ArmR - HandR
//   |  |  `- Back              (attachment point behind the shoulders, no mesh)
//   |  |- LegL - FootL
//   |  `- LegR - FootR
//   `- Board                   (attachment point under the feet, no mesh)
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"

namespace qm::content {

namespace bone {
inline constexpr const char* kHips = "Hips";
inline constexpr const char* kTorso = "Torso";
inline constexpr const char* kHead = "Head";
inline constexpr const char* kArmL = "ArmL";
inline constexpr const char* kArmR = "ArmR";
inline constexpr const char* kHandL = "HandL";
inline constexpr const char* kHandR = "HandR";
inline constexpr const char* kBack = "Back";
inline constexpr const char* kLegL = "LegL";
inline constexpr const char* kLegR = "LegR";
inline constexpr const char* kFootL = "FootL";
inline constexpr const char* kFootR = "FootR";
inline constexpr const char* kBoard = "Board";
inline constexpr const char* kAll[] = {kHips, kTorso, kHead, kArmL,  kArmR,  kHandL, kHandR,
                                       kBack, kLegL,  kLegR, kFootL, kFootR, kBoard};
}  // namespace bone

struct FigureStyle {
  float height = 1.8f;  // top of the head above the soles
  Color skin{0.93f, 0.76f, 0.62f, 1};
  Color hair{0.25f, 0.15f, 0.08f, 1};
  Color shirt{0.2f, 0.55f, 0.9f, 1};
  Color trousers{0.2f, 0.22f, 0.3f, 1};
  Color shoes{0.95f, 0.3f, 0.2f, 1};
};

// Builds a figure under parent; all its parts share one vertex-coloured material.
GameObject& BuildFigure(Engine& engine, const FigureStyle& style, GameObject* parent = nullptr,
                        std::string name = "Figure");
// The figure's bone of that name (searched through the whole figure), or null.
GameObject* FindBone(const GameObject& figure, std::string_view boneName);
// The material shared by every procedural model: lit, vertex colours, bent with the world.
MaterialPtr ModelMaterial();

}  // namespace qm::content

#pragma once
// Low-poly models of the track: ground and rails, obstacles, coins and pickups, decoration and the
// city around the track. Meshes are built once per shape and size and shared by every copy.
#include <memory>
#include <string_view>

#include "content/models/track/PickupModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "game/core/TypeItems.h"

namespace qm::content::models {

// Each adds a MeshRenderer (or a few child renderers) to `parent`, modelled in metres around the
// parent's origin. `size` is the obstacle's width, height and length.
void AddGround(GameObject& parent, float length, int theme);
// One lane's 5 m of road; givesWay: a bonus-road floor piece, marked as loose.
void AddLaneGround(GameObject& parent, float length, int theme, bool givesWay);
void AddBarrierJump(GameObject& parent, const Vec3& size);
void AddBarrierRoll(GameObject& parent, const Vec3& size, float clearance);
void AddBlock(GameObject& parent, const Vec3& size, int theme);
void AddTrain(GameObject& parent, const Vec3& size, bool oncoming);
void AddRamp(GameObject& parent, const Vec3& slabSize);
void AddWall(GameObject& parent, const Vec3& size, int theme);
void AddCones(GameObject& parent, const Vec3& size);
void AddPuddle(GameObject& parent, const Vec3& size);
void AddPlatform(GameObject& parent, const Vec3& size);
void AddTunnelPart(GameObject& parent, const Vec3& size);
void AddHeadlights(GameObject& parent, const Vec3& trainSize);
void AddCoin(GameObject& parent);
// Decoration by name; false for a name no model has.
bool AddDecoration(GameObject& parent, std::string_view name, int theme);
bool HasDecoration(std::string_view name);
// The skyline around the normal track: blocks of buildings on both sides, far out.
// The backdrop city; returns its material (its own, so it can fade alone).
MaterialPtr AddCity(GameObject& parent);

}  // namespace qm::content::models

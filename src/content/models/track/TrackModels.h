#pragma once
// Low-poly models of the track: ground and rails, obstacles, coins and pickups, decoration and the
// city around the track. Meshes are built once per shape and size and shared by every copy.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "content/models/track/PickupModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "game/core/TypeItems.h"

namespace qm::content::models {

// Triangle budgets of one model (checked for every model by the model tests). Everything but the
// ground and the city is small enough (at most the renderer's 2048 streamed vertices) to be drawn
// in one batch with every other model of the track material; the ground of a segment and the city
// keep buffers of their own, one draw call each.
inline constexpr size_t kCoinTriangleBudget = 300;         // dozens in view, turning
inline constexpr size_t kPickupTriangleBudget = 900;       // pickups, mission items, letters
inline constexpr size_t kObstacleTriangleBudget = 1000;    // barriers, blocks, ramps, walls, ...
inline constexpr size_t kCarriageTriangleBudget = 800;     // a train's carriage (one mesh each)
inline constexpr size_t kDecorationTriangleBudget = 1000;  // one decoration
inline constexpr size_t kGroundTriangleBudget = 80;        // per metre of ground
inline constexpr size_t kCityTriangleBudget = 20000;       // the whole backdrop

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
// Every decoration name, in a fixed order.
std::vector<std::string_view> DecorationNames();
// The skyline around the normal track: blocks of buildings on both sides, far out.
// The backdrop city; returns its material (its own, so it can fade alone).
MaterialPtr AddCity(GameObject& parent);

}  // namespace qm::content::models

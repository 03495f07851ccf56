#pragma once
// The chaser and the police car of the menu.
//
//   Chaser  (root: soles at y 0, facing +z)  ClipPlayer, EnemyController
//   |- Hips ...   the jointed figure of the model kit, dressed as a patrol officer
//   `- Board      (the figure's attachment point; hidden and shown with the rest)
//
// The chaser's direct children are its visible model: EnemyController shows and hides them.
// Templates "Chaser" and "PoliceCar".
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace qm {
class EnemyController;
class PageMainGame;
}  // namespace qm

namespace qm::content {

inline constexpr const char* kChaserTemplate = "Chaser";
inline constexpr const char* kPoliceCarTemplate = "PoliceCar";

// Scene values of the chaser. Near: just behind the runner, low in the run camera's view; far:
// behind the camera (which follows 7 m behind the runner), out of sight. A little left of the
// runner's line, so the runner never hides it.
inline constexpr float kChaserPointX = -0.9f;
inline constexpr float kChaserPointZNear = -2.4f;
inline constexpr float kChaserPointZFar = -14.0f;
// On the menu: standing behind the runner at its left, in the menu camera's view.
inline constexpr Vec3 kChaserMenuPoint{-1.4f, 0.3f, 0.8f};
// The patrol car parked at the side of the track on the menu, its lights flashing.
inline constexpr Vec3 kPoliceCarMenuPoint{4.6f, 0.0f, 3.5f};

// Fills the chaser's scene fields: clips, clip player, near, far and start points.
void ApplyChaserSetup(EnemyController& chaser);
GameObject& BuildChaser(Engine& engine, GameObject* parent = nullptr);
GameObject& BuildPoliceCar(Engine& engine, GameObject* parent = nullptr);
void RegisterChaserTemplates(Engine& engine);

// The page's chaser and police car: their templates and where they stand on the menu (the page
// makes them anew at each return to the menu).
void SetMenuChaserAndCar(PageMainGame& page);

}  // namespace qm::content

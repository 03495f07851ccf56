#pragma once
// The main camera's run framing: the follow component with its offsets and smoothing, and the
// animator that holds the menu view and swings to the run view when play is triggered ("TriPlay"),
// arriving in "CameraMenuRun" where following takes over.
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace qm::content {

// Behind and above the runner: the runner stands in the lower third of the portrait view and the
// track reads far ahead. Also the camera's pose once the menu swing has ended.
inline constexpr Vec3 kRunCameraOffset{0.0f, 4.5f, -7.0f};
inline constexpr Vec3 kRunCameraAngles{17.0f, 0.0f, 0.0f};
// The menu view: closer, over the coins lying behind the runner standing in the middle lane.
inline constexpr Vec3 kMenuCameraPoint{0.0f, 3.8f, -5.8f};
inline constexpr Vec3 kMenuCameraAngles{14.0f, 0.0f, 0.0f};
inline constexpr float kRunCameraTimeFollow = 0.25f;
inline constexpr float kMenuToRunSeconds = 0.6f;
// The trigger that starts the swing from the menu view to the run view.
inline constexpr const char* kTriggerPlay = "TriPlay";

// Adds the run camera's components to the main camera object and puts it in the menu view.
void AddRunCamera(GameObject& camera);

}  // namespace qm::content

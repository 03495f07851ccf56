#pragma once
// What the power-ups put on the runner, drawn by us: the sneakers on both feet, the magnet in the
// right hand (with its pull and its field), the jetpack on the back (with its flames), the
// hoverbike under the feet (with its thrusters); and the effects the runner and camera show: the
// multiplier's glow, the trampoline's spring burst and the speed lines of a flight.
#include "engine/core/Engine.h"

namespace qm::content {

// Tuning of the pulls (MagnetController) the models carry.
inline constexpr float kMagnetReach = 10.0f;
inline constexpr float kSneakerReach = 8.0f;
inline constexpr float kPullStep = 0.8f;  // per physics step: 40 m/s
inline constexpr float kCatchRadius = 0.6f;

// Builds the five model templates (hidden) under parent, each with the placement of every
// character, and registers them as Modules::itemShoeLeft ... itemCable.
void AddPowerUpModels(Engine& engine, GameObject& parent);
// The multiplier's glow and the trampoline's burst on the runner (HeroController::effectXPoint,
// effectJumper), and the flight's speed lines in front of the camera (Modules::parSpeedFly).
void AddPowerUpEffects(Engine& engine, GameObject& runner, GameObject& camera);

}  // namespace qm::content

#pragma once
// The playable runner templates: each character of content/characters made into a runner, with its
// physics body, the collider child that the roll halves, the point its ground and ceiling rays
// start from, the point the run intro starts it at, its HeroController and the lane-runner tuning.
//
//   Hero <name>  (root: feet at y 0, facing +z, layer ZEP-Hero)  Rigidbody, ClipPlayer, HeroController
//   |- Hips ...        the figure's bones (attachment bones "Board", "Back", hands, feet)
//   |- Collider        a unit box scaled 0.9 x 2 x 0.9, centred 1 up (1.6 m roll bars need a roll)
//   |- PointCheckRay   0.5 up, inside the collider even while rolling
//   `- PointShowHero   4 m behind the runner: where the run intro puts it before it runs in
//
// Templates are registered as "Hero/<idHero>" ("Hero/001" .. "Hero/007").
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "game/runner/HeroController.h"

namespace qm::content {

// The scene values of the runner's tuning fields (see docs/architecture.md, Runner).
void ApplyRunnerTuning(HeroController& hero);

// Builds character `index` as a runner under parent. Throws std::out_of_range for a bad index.
GameObject& BuildRunner(Engine& engine, int index, GameObject* parent = nullptr);
std::string RunnerTemplateName(std::string_view idHero);
// Registers one template per character.
void RegisterRunnerTemplates(Engine& engine);

}  // namespace qm::content

#pragma once
// What the main scene needs for steering a run: the touch area over the run view with the main
// page's gesture recogniser ("CamContent", PageMainGame), and the selected character as the runner.
#include "engine/core/Engine.h"

namespace qm::content {

// Under the main page's container, as its first children so every HUD element drawn later lies
// above the touch area and takes its own presses: "TouchArea" (stretched over the screen) and
// "CamContent" with the PageMainGame component.
GameObject& BuildRunInput(Engine& engine, GameObject& containMainGame);
// The runner for Modules::codeHeroUse (the first character when the code is unknown), standing on
// the track in the centre lane, stored in Modules::mainCharacter.
GameObject& PlaceRunner(Engine& engine, GameObject& parent);

}  // namespace qm::content

#pragma once
// The dialogs that interrupt a run, on the main page's dialog canvas: save-me (after a fatal
// crash), buy-keys (a revive the keys do not cover), the first-play bonus box, pause and the
// resume countdown. They go into the page's fields (mesSaveMeBox, mesNotEnoughKey, bonusFirstBox,
// mesPauseGame, mesCountTime, and the texts the page writes and relabels: textNeedKeys,
// textTotalKeySave, textButApply, textButCancel, the bonus box's labels); the shared ones reach
// the global state with the page's registration, where the runner and the run lifecycle find
// them. The page opens pause, which hands over to the countdown.
#include "engine/core/GameObject.h"
#include "game/ui/PageMainGame.h"

namespace qm::content {

// Template of the countdown's number effect.
inline constexpr const char* kCountEffectTemplate = "UI/EffectCountTime";

// Builds the five dialogs hidden, as the last children of `canvas` (so they lie over the others).
void BuildRunDialogs(GameObject& canvas, PageMainGame& page);

}  // namespace qm::content

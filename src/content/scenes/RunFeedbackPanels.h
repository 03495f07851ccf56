#pragma once
// The run's feedback objects in the main scene: the floating "+N" effect (its hidden template and
// the HUD spot it rises from), the race result and bonus-road banners, the cracked-screen overlay
// and the revive burst. The main page registers them in the global state.
#include "engine/core/Engine.h"

namespace qm::content {

struct RunFeedbackPanels {
  GameObject* panelEffectAddPoint = nullptr;  // hidden template: child "TextXPoint", rises and fades
  GameObject* containEffectAddPoint = nullptr;
  GameObject* panelTextEffectWinLose = nullptr;  // second child holds texts 0, 1, 2
  GameObject* panelTextEffectBonus = nullptr;    // second child holds texts 0, 1
  GameObject* panelCrackGlass = nullptr;
  GameObject* parReborn = nullptr;  // 3D effect, placed at the runner when it plays
};

// The interface parts go under `hud` (a stretched element of the run's canvas), the 3D effect under
// `world`. The cracked screen lies over the run's view but under every HUD element and dialog: it
// is put right after the hud's first child (the run's touch area, which takes the presses nothing
// above it takes).
RunFeedbackPanels BuildRunFeedbackPanels(Engine& engine, GameObject& hud, GameObject& world);

// The cracked-screen picture in the icon library.
inline constexpr const char* kCrackGlassIcon = "CrackGlass";

}  // namespace qm::content

#pragma once
// Plays the banner sound (Modules::audioBonusText) each time its object is shown, as a one-shot
// sound, so it follows the sound-effects setting like every other effect.
#include "engine/core/Component.h"

namespace qm {

class PlayAudioOnEnable : public ComponentOf<PlayAudioOnEnable> {
 public:
  void OnEnable() override;
};

}  // namespace qm

/*
 * Plays the clip through a static Modules call and keeps no state.
 */
#include "game/core/PlayAudioOnEnable.h"

#include "game/core/Modules.h"

namespace qm {

void PlayAudioOnEnable::OnEnable() { Modules::PlayAudioClipFree(Modules::audioBonusText, false); }

}  // namespace qm

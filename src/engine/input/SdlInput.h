#pragma once
// Turns SDL events into Input events: mouse and touch positions become screen pixels with the
// origin at the bottom left; keys, the Android back key, game controllers and quit requests.
#include <SDL2/SDL_events.h>

#include "engine/input/Input.h"

namespace qm {

// Key of an SDL key code (Unknown for keys the game has no name for).
Key KeyFromSdl(SDL_Keycode code);

// Hands one SDL event to the input system. Returns false for events it does not use.
bool HandleSdlEvent(Input& input, const SDL_Event& event);

}  // namespace qm

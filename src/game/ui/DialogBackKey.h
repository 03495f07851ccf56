#pragma once
// The device's back key on an open dialog: it closes the dialog, as its close button does.
#include "engine/core/GameObject.h"

namespace qm {

// True when the back key was pressed this frame and should close `dialog`: the dialog is shown
// and not already closing, and the press is not the one that opened it (`openedFrame`, the frame
// count at its opening; the menu opens the settings with the same key).
bool BackKeyCloses(const GameObject& dialog, long long openedFrame = -1);

}  // namespace qm

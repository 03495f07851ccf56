// Content builds on the game and the engine: this one must compile, which shows that the refusals
// beside it come from the layers and not from a broken probe.
#include "engine/core/Engine.h"
#include "game/core/Modules.h"

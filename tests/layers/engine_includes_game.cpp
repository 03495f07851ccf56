// The engine knows nothing of the game.
#include "game/core/Modules.h"

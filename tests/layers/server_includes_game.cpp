// The score server stands apart from the game.
#include "game/core/Modules.h"

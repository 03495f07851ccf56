#include "game/core/SplashManager.h"

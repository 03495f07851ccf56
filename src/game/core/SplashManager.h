#pragma once
// Marks the splash object of the start scene; it has no behaviour of its own.
#include "engine/core/Component.h"

namespace qm {

class SplashManager : public ComponentOf<SplashManager> {};

}  // namespace qm

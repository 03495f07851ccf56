#pragma once
// Pictures of the house ads, drawn from vector shapes of ours.
#include "engine/core/Math.h"
#include "engine/render/VectorArt.h"

namespace qm::house_art {

// A runner mid-stride in a shirt of the given colour.
VectorArt Runner(Color shirt);
// A hoverboard over its glow.
VectorArt Hoverboard();
// A calendar page with a star: today's challenge.
VectorArt Challenge();
// A coin, the reward of a video.
VectorArt Coin();

}  // namespace qm::house_art

#pragma once
// The world's looks (the bend's drift, traffic lights, effect sounds) draw from generators of their
// own, so a seeded run lays out the same track and pickups with or without them and whatever they
// draw. Each is seeded by its object, so one seed still gives one picture.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace qm {

inline Random LooksRandom(const Component& owner) {
  constexpr uint64_t kLooksSeed = 0x9e3779b97f4a7c15ULL;
  return Random(kLooksSeed ^ static_cast<uint64_t>(owner.gameObject().instanceId()));
}

}  // namespace qm

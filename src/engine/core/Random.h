#pragma once
// One seedable generator for the whole game, so a seed replays a run exactly.
#include <cstdint>

namespace qm {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed5eedULL) { Seed(seed); }
  void Seed(uint64_t seed);

  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive]; the bounds may come in either order.
  float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1], both ends included.
  float Value();
  uint32_t NextU32();

 private:
  uint64_t state_[2];
};

}  // namespace qm

/*
 * Expands a seed into two state words, steps them on each draw and scales the drawn bits to
 * integer or float ranges.
 */
#include "engine/core/Random.h"

namespace qm {

static uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

void Random::Seed(uint64_t seed) {
  // Each call advances seed, so the two words differ and cannot both be zero, where xorshift would
  // stick.
  state_[0] = SplitMix(seed);
  state_[1] = SplitMix(seed);
}

uint32_t Random::NextU32() {
  // xorshift128+
  uint64_t s1 = state_[0];
  const uint64_t s0 = state_[1];
  state_[0] = s0;
  s1 ^= s1 << 23;
  state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

int Random::Range(int minInclusive, int maxExclusive) {
  // Returns without a draw, so the sequence does not advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // With span 6, a draw of 0x80000000 gives offset 3.
  return static_cast<int>(minInclusive + static_cast<int64_t>((static_cast<uint64_t>(NextU32()) * span) >> 32));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  // Equal bounds still use up one draw.
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace qm

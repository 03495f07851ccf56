#pragma once
// The kind of a pickup and, elsewhere, of shop items, rewards and consumables.
#include <cstdint>

namespace qm {

enum class TypeItems : int32_t {
  coin = 0,
  key = 1,
  sneaker = 2,
  magnet = 3,
  jetpack = 4,
  trampoline = 5,
  xpoint = 6,
  hoverboard = 7,
  scoreBooster = 8,
  headStart = 9,
  mysteryBox = 10,
  hoverbike = 11,  // the head-start flight
  balloon = 12,
  missions = 13,
  challenge = 14,
  nextGate = 15,
  roadBonus = 16,
  boxBonus = 17,
  startTunner = 18,
  endTunner = 19,
};

inline constexpr int kTypeItemsCount = 20;

}  // namespace qm

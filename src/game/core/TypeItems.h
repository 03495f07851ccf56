#pragma once
// The kind of a pickup and, elsewhere, of shop items, rewards and consumables.
#include <cstdint>
#include <string_view>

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

// The kind's name as the code writes it ("coin", "startTunner"); "unknown" outside the range.
constexpr std::string_view TypeItemsName(TypeItems kind) {
  constexpr std::string_view kNames[kTypeItemsCount] = {
      "coin",       "key",          "sneaker",   "magnet",     "jetpack",     "trampoline", "xpoint",
      "hoverboard", "scoreBooster", "headStart", "mysteryBox", "hoverbike",   "balloon",    "missions",
      "challenge",  "nextGate",     "roadBonus", "boxBonus",   "startTunner", "endTunner"};
  const int i = static_cast<int>(kind);
  return i >= 0 && i < kTypeItemsCount ? kNames[i] : std::string_view("unknown");
}

}  // namespace qm

/*
 * Converts clip kinds to names and back, and picks the clip kind that an action takes in a run
 * mode. The pickers are plain switches without state, while the range tests at the end compare
 * enum values. Adding or moving a kind therefore touches the enum, the name table and possibly the
 * ends of those ranges together.
 */
#include "game/runner/TypeAniRun.h"

#include <array>

namespace qm {
namespace {

// Position is the enum value: "jumpNormal" stands at index 12 because TypeAniRun::jumpNormal is
// 12. A surplus name fails to compile, but a forgotten one only leaves an empty name at the end
// and shifts those after the gap.
constexpr std::array<std::string_view, kTypeAniRunCount> kNames = {
    "none",
    "idleMenu",
    "runNormal",
    "runMagnet",
    "runSkis",
    "runSkisMagnet",
    "runRocket",
    "runRocketMagnet",
    "runCable",
    "runCableMagnet",
    "runJumper",
    "runBonus",
    "jumpNormal",
    "jumpPower",
    "jumpMagnet",
    "jumpMagnetPower",
    "jumpSkis",
    "jumpSkisPower",
    "jumpSkisMagnet",
    "jumpSkisMagnetPower",
    "fallNormal",
    "fallMagnet",
    "fallSkis",
    "fallSkisMagnet",
    "fallRocket",
    "fallCable",
    "fallJumper",
    "moveNormalLeft",
    "moveMagnetLeft",
    "moveSkisLeft",
    "moveSkisMagnetLeft",
    "moveRocketLeft",
    "moveRocketMagnetLeft",
    "moveCableLeft",
    "moveCableMagnetLeft",
    "moveNormalRight",
    "moveMagnetRight",
    "moveSkisRight",
    "moveSkisMagnetRight",
    "moveRocketRight",
    "moveRocketMagnetRight",
    "moveCableRight",
    "moveCableMagnetRight",
    "downNormal",
    "downMagnet",
    "downSkis",
    "downSkisMagnet",
    "callSkis",
    "balloonUp",
    "balloonDown",
    "balloonDriver",
    "seeSideLeft",
    "seeSideRight",
    "wallLeftSkis",
    "wallRightSkis",
    "wallLeftSkisMagnet",
    "wallRightSkisMagnet",
    "dieFront",
    "dieBack",
    "dieBackScene",
    "dieCatch",
};

constexpr int Of(TypeAniRun k) { return static_cast<int>(k); }
// Both ends belong to the range.
constexpr bool Between(TypeAniRun k, TypeAniRun first, TypeAniRun last) {
  return Of(k) >= Of(first) && Of(k) <= Of(last);
}

}  // namespace

std::string_view TypeAniRunName(TypeAniRun kind) {
  const int i = Of(kind);
  // The bounds test covers integers cast to the enum: 60 gives "dieCatch", 61 and -1 give "?".
  return i >= 0 && i < kTypeAniRunCount ? kNames[static_cast<size_t>(i)] : std::string_view("?");
}

// Matches the whole name, case included. The text "none" parses to TypeAniRun::none, which is a
// result and differs from the nullopt given for an unknown name.
std::optional<TypeAniRun> ParseTypeAniRun(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<TypeAniRun>(i);
  return std::nullopt;
}

TypeAniRun SideAniOf(TypeAniRun mode, bool left) {
  using T = TypeAniRun;
  switch (mode) {
    case T::runNormal:
      return left ? T::moveNormalLeft : T::moveNormalRight;
    case T::runMagnet:
      return left ? T::moveMagnetLeft : T::moveMagnetRight;
    case T::runSkis:
      return left ? T::moveSkisLeft : T::moveSkisRight;
    case T::runSkisMagnet:
      return left ? T::moveSkisMagnetLeft : T::moveSkisMagnetRight;
    case T::runRocket:
      return left ? T::moveRocketLeft : T::moveRocketRight;
    case T::runRocketMagnet:
      return left ? T::moveRocketMagnetLeft : T::moveRocketMagnetRight;
    case T::runCable:
      return left ? T::moveCableLeft : T::moveCableRight;
    case T::runCableMagnet:
      return left ? T::moveCableMagnetLeft : T::moveCableMagnetRight;
    // runJumper ends here too: it counts as a run mode but has no sideways clip.
    default:
      return T::none;
  }
}

// Only the foot and board modes have jumps, so rocket, cable and jumper modes give none whatever
// power says.
TypeAniRun JumpAniOf(TypeAniRun mode, bool power) {
  using T = TypeAniRun;
  switch (mode) {
    case T::runNormal:
      return power ? T::jumpPower : T::jumpNormal;
    case T::runMagnet:
      return power ? T::jumpMagnetPower : T::jumpMagnet;
    case T::runSkis:
      return power ? T::jumpSkisPower : T::jumpSkis;
    case T::runSkisMagnet:
      return power ? T::jumpSkisMagnetPower : T::jumpSkisMagnet;
    default:
      return T::none;
  }
}

TypeAniRun RollAniOf(TypeAniRun mode) {
  using T = TypeAniRun;
  switch (mode) {
    case T::runNormal:
      return T::downNormal;
    case T::runMagnet:
      return T::downMagnet;
    case T::runSkis:
      return T::downSkis;
    case T::runSkisMagnet:
      return T::downSkisMagnet;
    default:
      return T::none;
  }
}

// fallRocket, fallCable and fallJumper exist as kinds but are not handed out here; their modes get
// none.
TypeAniRun FallAniOf(TypeAniRun mode) {
  using T = TypeAniRun;
  switch (mode) {
    case T::runNormal:
      return T::fallNormal;
    case T::runMagnet:
      return T::fallMagnet;
    case T::runSkis:
      return T::fallSkis;
    case T::runSkisMagnet:
      return T::fallSkisMagnet;
    default:
      return T::none;
  }
}

// Takes no run mode and so never answers none; a caller has to know already that the runner is on
// a board.
TypeAniRun WallAniOf(bool wallLeft, bool magnet) {
  using T = TypeAniRun;
  if (magnet) return wallLeft ? T::wallLeftSkisMagnet : T::wallRightSkisMagnet;
  return wallLeft ? T::wallLeftSkis : T::wallRightSkis;
}

// Covers values 2 to 10; runBonus is 11 and stays just outside.
bool IsRunAni(TypeAniRun kind) { return Between(kind, TypeAniRun::runNormal, TypeAniRun::runJumper); }
bool IsJumpAni(TypeAniRun kind) { return Between(kind, TypeAniRun::jumpNormal, TypeAniRun::jumpSkisMagnetPower); }
// Covers 12 to 26 in one range, which works because the fall kinds follow directly on the last
// jump kind, 19.
bool IsJumpOrFallAni(TypeAniRun kind) { return Between(kind, TypeAniRun::jumpNormal, TypeAniRun::fallJumper); }

}  // namespace qm

#pragma once
// Kinds of runner clips. The same type names the run mode (which power-ups shape the body pose,
// values runNormal..runJumper) and the kind of clip playing now (any value). The mapping helpers
// below answer "which clip kind does this action take in this run mode"; none means the mode has
// no clip for the action.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qm {

enum class TypeAniRun : int32_t {
  none = 0,
  idleMenu = 1,
  runNormal = 2,
  runMagnet = 3,
  runSkis = 4,
  runSkisMagnet = 5,
  runRocket = 6,
  runRocketMagnet = 7,
  runCable = 8,
  runCableMagnet = 9,
  runJumper = 10,
  runBonus = 11,
  jumpNormal = 12,
  jumpPower = 13,
  jumpMagnet = 14,
  jumpMagnetPower = 15,
  jumpSkis = 16,
  jumpSkisPower = 17,
  jumpSkisMagnet = 18,
  jumpSkisMagnetPower = 19,
  fallNormal = 20,
  fallMagnet = 21,
  fallSkis = 22,
  fallSkisMagnet = 23,
  fallRocket = 24,
  fallCable = 25,
  fallJumper = 26,
  moveNormalLeft = 27,
  moveMagnetLeft = 28,
  moveSkisLeft = 29,
  moveSkisMagnetLeft = 30,
  moveRocketLeft = 31,
  moveRocketMagnetLeft = 32,
  moveCableLeft = 33,
  moveCableMagnetLeft = 34,
  moveNormalRight = 35,
  moveMagnetRight = 36,
  moveSkisRight = 37,
  moveSkisMagnetRight = 38,
  moveRocketRight = 39,
  moveRocketMagnetRight = 40,
  moveCableRight = 41,
  moveCableMagnetRight = 42,
  downNormal = 43,
  downMagnet = 44,
  downSkis = 45,
  downSkisMagnet = 46,
  callSkis = 47,
  balloonUp = 48,
  balloonDown = 49,
  balloonDriver = 50,
  seeSideLeft = 51,
  seeSideRight = 52,
  wallLeftSkis = 53,
  wallRightSkis = 54,
  wallLeftSkisMagnet = 55,
  wallRightSkisMagnet = 56,
  dieFront = 57,
  dieBack = 58,
  dieBackScene = 59,
  dieCatch = 60,
};

inline constexpr int kTypeAniRunCount = 61;

std::string_view TypeAniRunName(TypeAniRun kind);
std::optional<TypeAniRun> ParseTypeAniRun(std::string_view name);

// Clip kinds by run mode; none where the mode has no such clip.
TypeAniRun SideAniOf(TypeAniRun mode, bool left);
// The jump of the mode, its power-jump variant with the sneakers.
TypeAniRun JumpAniOf(TypeAniRun mode, bool power);
TypeAniRun RollAniOf(TypeAniRun mode);
// The fall without a jump (only the foot and board modes have one).
TypeAniRun FallAniOf(TypeAniRun mode);
// The wall-ride pose of a board mode, toward the wall side.
TypeAniRun WallAniOf(bool wallLeft, bool magnet);

// Run clips runNormal..runJumper: the kinds a run mode can take.
bool IsRunAni(TypeAniRun kind);
// Jump clips jumpNormal..jumpSkisMagnetPower.
bool IsJumpAni(TypeAniRun kind);
// Jump or fall clips jumpNormal..fallJumper: the runner is in the air.
bool IsJumpOrFallAni(TypeAniRun kind);

}  // namespace qm

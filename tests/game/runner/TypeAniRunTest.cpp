/*
 * Pins the run animation kinds and the lookups built on them: names against parsing, run modes
 * against their action kinds, and the index ranges behind the predicates. The loops cast every
 * integer below kTypeAniRunCount to the enum, so inserting or reordering kinds moves the ranges
 * and fails the last test. The tests call plain functions and share no state, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/runner/TypeAniRun.h"

namespace qm {
namespace {

using T = TypeAniRun;

TEST(TypeAniRun, NamesAreUniqueAndReadBack) {
  std::set<std::string> names;
  for (int i = 0; i < kTypeAniRunCount; ++i) {
    const auto k = static_cast<T>(i);
    const std::string name(TypeAniRunName(k));
    // insert reports false in second when the name is already in the set, so two kinds sharing a
    // name fail here.
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(ParseTypeAniRun(name), k);
  }
  EXPECT_EQ(TypeAniRunName(T::dieCatch), "dieCatch");
  EXPECT_EQ(static_cast<int>(T::dieCatch), 60);
  EXPECT_EQ(TypeAniRunName(static_cast<T>(61)), "?");
  EXPECT_FALSE(ParseTypeAniRun("runFast"));
}

// T::none marks an action the mode lacks: rocket and cable modes only move sideways, jumper and
// bonus have no action kinds.
TEST(TypeAniRun, EachRunModeHasItsActionKinds) {
  struct Row {
    T mode, left, right, jump, power, roll, fall;
  } rows[] = {
      {T::runNormal, T::moveNormalLeft, T::moveNormalRight, T::jumpNormal, T::jumpPower, T::downNormal, T::fallNormal},
      {T::runMagnet, T::moveMagnetLeft, T::moveMagnetRight, T::jumpMagnet, T::jumpMagnetPower, T::downMagnet,
       T::fallMagnet},
      {T::runSkis, T::moveSkisLeft, T::moveSkisRight, T::jumpSkis, T::jumpSkisPower, T::downSkis, T::fallSkis},
      {T::runSkisMagnet, T::moveSkisMagnetLeft, T::moveSkisMagnetRight, T::jumpSkisMagnet, T::jumpSkisMagnetPower,
       T::downSkisMagnet, T::fallSkisMagnet},
      {T::runRocket, T::moveRocketLeft, T::moveRocketRight, T::none, T::none, T::none, T::none},
      {T::runRocketMagnet, T::moveRocketMagnetLeft, T::moveRocketMagnetRight, T::none, T::none, T::none, T::none},
      {T::runCable, T::moveCableLeft, T::moveCableRight, T::none, T::none, T::none, T::none},
      {T::runCableMagnet, T::moveCableMagnetLeft, T::moveCableMagnetRight, T::none, T::none, T::none, T::none},
      {T::runJumper, T::none, T::none, T::none, T::none, T::none, T::none},
      {T::runBonus, T::none, T::none, T::none, T::none, T::none, T::none},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(TypeAniRunName(r.mode));
    EXPECT_EQ(SideAniOf(r.mode, true), r.left);
    EXPECT_EQ(SideAniOf(r.mode, false), r.right);
    EXPECT_EQ(JumpAniOf(r.mode, false), r.jump);
    EXPECT_EQ(JumpAniOf(r.mode, true), r.power);
    EXPECT_EQ(RollAniOf(r.mode), r.roll);
    EXPECT_EQ(FallAniOf(r.mode), r.fall);
  }
  // The first argument picks the left wall, the second the magnet variant.
  EXPECT_EQ(WallAniOf(true, false), T::wallLeftSkis);
  EXPECT_EQ(WallAniOf(false, true), T::wallRightSkisMagnet);
}

// Index 11 is in none of the ranges; 20 to 26 count as jump-or-fall but not as jump.
TEST(TypeAniRun, RangesSeparateRunningJumpingAndFalling) {
  for (int i = 0; i < kTypeAniRunCount; ++i) {
    const auto k = static_cast<T>(i);
    EXPECT_EQ(IsRunAni(k), i >= 2 && i <= 10) << i;
    EXPECT_EQ(IsJumpAni(k), i >= 12 && i <= 19) << i;
    EXPECT_EQ(IsJumpOrFallAni(k), i >= 12 && i <= 26) << i;
  }
}

}  // namespace
}  // namespace qm

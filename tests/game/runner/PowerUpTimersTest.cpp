// The HUD timers of the power-ups: the slot each takes, restarting, counting, and ending the
// power-up on the runner when the time is up.
#include <gtest/gtest.h>

#include "PowerUpFixture.h"

namespace qm::test {
namespace {

// These tests check how HUD timers choose a slot, move, count and close, and what their end does
// to the power-up. Slot choice is first tested alone as a plain calculation; the rest open timers
// through Modules::SetPanelShowItem and let the world run. Even slots form the left column and odd
// ones the right, with rows 60 apart. Since the runner never takes the item here, the tests set
// flags such as useMagnet themselves and watch whether the closing timer clears them.
TEST(TimerSlots, FirstFreeSlotAndOnlyTheRightColumnWhileConsumablesAreOwned) {
  struct Case {
    std::vector<int> used;
    bool consumables;
    int expected;
  };
  const Case cases[] = {
      {{}, false, 0},           {{}, true, 1},     {{0}, false, 1},         {{0, 1}, false, 2}, {{2, 0, 1}, false, 3},
      {{0, 2}, false, 1},       {{1}, true, 3},    {{1, 3}, true, 5},       {{3}, true, 1},     {{0}, true, 1},
      {{0, 1, 2, 3}, false, 4}, {{5, 1}, true, 3}, {{1, 0, 3, 2}, true, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Modules::NextTimerSlot(c.used, c.consumables), c.expected)
        << "used " << c.used.size() << " consumables " << c.consumables;
}

class TimerStack : public PowerUpWorld {};

TEST_F(TimerStack, ThreeTimersStackInTheirSlotsWithAndWithoutConsumables) {
  struct Case {
    int headStarts;
    int slots[3];
    Vec2 places[3];
  };
  // One owned head start is enough to count as consumables and keeps the left column free, so the
  // three timers take 1, 3 and 5. Slot 5 is the third row on the right, at y = 2 * 60 = 120.
  const Case cases[] = {
      {0, {0, 1, 2}, {{-490, 0}, {250, 0}, {-490, 60}}},
      {1, {1, 3, 5}, {{250, 0}, {250, 60}, {250, 120}}},
  };
  SetUpRun();
  for (const Case& c : cases) {
    Modules::totalHeadStart = c.headStarts;
    const TypeItems kinds[] = {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint};
    PanelShowUseItem* made[3];
    for (int i = 0; i < 3; ++i) made[i] = Modules::SetPanelShowItem(kinds[i], "IconMagnet");
    RunSeconds(1.0);
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(made[i], nullptr);
      EXPECT_EQ(made[i]->numberSlot, c.slots[i]);
      // Pushed down into its place, it rests there.
      EXPECT_NEAR(Place(*made[i]).x, c.places[i].x, 1.0f) << c.headStarts << " " << i;
      EXPECT_NEAR(Place(*made[i]).y, c.places[i].y, 1.0f) << c.headStarts << " " << i;
    }
    // The second case needs an empty stack, otherwise the same kinds would restart their old
    // timers in the old slots.
    for (PanelShowUseItem* p : Timers()) p->RemovePanel(false);
    RunSeconds(0.5);
    EXPECT_TRUE(Timers().empty());
  }
}

TEST_F(TimerStack, ASecondPickupRestartsTheSameTimer) {
  SetUpRun();
  Modules::useMagnet = true;
  PanelShowUseItem* first = Modules::SetPanelShowItem(TypeItems::magnet, "IconMagnet");
  RunSeconds(3.0);
  // Three seconds are about 150 steps, so the reset to 0 below is a clear drop.
  ASSERT_GT(first->runTimeCool, 100);
  PanelShowUseItem* again = Modules::SetPanelShowItem(TypeItems::magnet, "IconMagnet");
  EXPECT_EQ(again, first);
  EXPECT_EQ(first->runTimeCool, 0);
  EXPECT_EQ(Timers().size(), 1u);
  // The restarted time runs its full length from the second pickup: at least 5 s more.
  RunSeconds(4.9);
  EXPECT_TRUE(Modules::useMagnet);
  RunSeconds(5.5);
  EXPECT_FALSE(Modules::useMagnet);
}

TEST_F(TimerStack, DurationsFollowTheUpgradeLevel) {
  struct Case {
    int level;
    double stillOn, endedBy;
  };
  // The first time lies just under the shortest duration. The second is the longest duration plus
  // 0.3 s for the closing and a small margin: 10 + 0.3 + 0.1 = 10.4 at level 0.
  const Case cases[] = {{0, 4.9, 10.4}, {Modules::maxLevelItem, 34.9, 40.4}};
  SetUpRun();
  for (const Case& c : cases) {
    Modules::levelUpgradePower = c.level;
    Modules::usePower = true;
    ASSERT_NE(Modules::SetPanelShowItem(TypeItems::sneaker, "IconSneakers"), nullptr);
    RunSeconds(c.stillOn);
    EXPECT_TRUE(Modules::usePower) << "level " << c.level;
    RunSeconds(c.endedBy - c.stillOn);
    EXPECT_FALSE(Modules::usePower) << "level " << c.level;
    EXPECT_TRUE(Timers().empty());
  }
}

TEST_F(TimerStack, TheClosingPanelEndsItsPowerUpOnTheRunnerOnce) {
  SetUpRun();
  Modules::xPointPlayer = 4;
  // This is the part of the multiplier that the power-up added, so its end must leave 4 - 2 = 2. A
  // second end would subtract again.
  Modules::numberXpoint = 2;
  Modules::useXPoint = true;
  PanelShowUseItem* timer = Modules::SetPanelShowItem(TypeItems::xpoint, "IconMultiplier");
  Run(2);
  timer->RemovePanel(true);
  // A long frame holds many physics steps: the end still comes once.
  engine.Frame(0.2);
  EXPECT_TRUE(Modules::useXPoint);  // closing, 0.3 s
  // The second frame brings the closing to 0.4 s, past its 0.3 s, and the third leaves room for a
  // repeated end to show up in the event counts.
  engine.Frame(0.2);
  engine.Frame(0.2);
  EXPECT_FALSE(Modules::useXPoint);
  EXPECT_EQ(Modules::xPointPlayer, 2);
  EXPECT_EQ(Events("powerup_end").size(), 1u);
  EXPECT_EQ(Events("powerup_timer_closed").size(), 1u);
}

TEST_F(TimerStack, APanelRemovedByTheRunnerDoesNotCallItBack) {
  SetUpRun();
  Modules::useMagnet = true;
  // With false the panel leaves without telling the runner, so whoever removes it this way has to
  // end the power-up itself.
  Modules::SetPanelShowItem(TypeItems::magnet, "IconMagnet")->RemovePanel(false);
  RunSeconds(0.5);
  EXPECT_TRUE(Timers().empty());
  EXPECT_TRUE(Modules::useMagnet);
  EXPECT_TRUE(Events("powerup_end").empty());
}

TEST_F(TimerStack, APickupWhileItsPanelClosesKeepsThePowerUp) {
  SetUpRun();
  Modules::useMagnet = true;
  PanelShowUseItem* timer = Modules::SetPanelShowItem(TypeItems::magnet, "IconMagnet");
  Run(2);
  timer->RemovePanel(true);
  // Three steps are 0.06 s, so the panel is still inside its 0.3 s closing when the pickup
  // arrives.
  Run(3);
  ASSERT_TRUE(timer->closing());
  EXPECT_EQ(Modules::SetPanelShowItem(TypeItems::magnet, "IconMagnet"), timer);
  // One second outlasts the interrupted closing, so an end that was still pending would have
  // cleared useMagnet by now.
  RunSeconds(1.0);
  EXPECT_TRUE(Modules::useMagnet);
  EXPECT_EQ(Timers().size(), 1u);
  EXPECT_FALSE(timer->closing());
}

TEST_F(TimerStack, OtherTimersStandStillDuringAFlightWhileTheJetpackTimerRuns) {
  SetUpRun();
  PanelShowUseItem* magnet = Modules::SetPanelShowItem(TypeItems::magnet, "IconMagnet");
  PanelShowUseItem* jetpack = Modules::SetPanelShowItem(TypeItems::jetpack, "IconJetpack");
  Run(2);
  Modules::useRocket = true;
  const int magnetSteps = magnet->runTimeCool, jetpackSteps = jetpack->runTimeCool;
  RunSeconds(2.0);
  EXPECT_EQ(magnet->runTimeCool, magnetSteps);
  // Two seconds are 100 steps, and one step of slack is allowed. The magnet's count, in contrast,
  // must not change at all.
  EXPECT_GE(jetpack->runTimeCool, jetpackSteps + 99);
  Modules::useRocket = false;
  // The flight flag is cleared first, so the standstill that follows comes from the flyScene
  // status alone.
  Modules::statusGame = StatusGame::flyScene;
  RunSeconds(0.5);
  EXPECT_EQ(magnet->runTimeCool, magnetSteps);
}

TEST_F(TimerStack, PanelsAboveALeavingOneFallIntoItsPlace) {
  SetUpRun();
  PanelShowUseItem* p[5];
  const TypeItems kinds[] = {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint, TypeItems::jetpack,
                             TypeItems::hoverbike};
  // The five timers take slots 0 to 4: 0, 2 and 4 on the left, 1 and 3 on the right. When 0
  // leaves, 2 becomes 0 and 4 becomes 2, each one row lower.
  for (int i = 0; i < 5; ++i) p[i] = Modules::SetPanelShowItem(kinds[i], "IconMagnet");
  RunSeconds(0.5);
  p[0]->RemovePanel(false);  // the lowest of the left column
  RunSeconds(1.5);
  EXPECT_EQ(p[2]->numberSlot, 0);
  EXPECT_EQ(p[4]->numberSlot, 2);
  EXPECT_EQ(p[1]->numberSlot, 1);  // the right column keeps its places
  EXPECT_EQ(p[3]->numberSlot, 3);
  EXPECT_NEAR(Place(*p[2]).y, 0.0f, 1.0f);
  EXPECT_NEAR(Place(*p[4]).y, 60.0f, 1.0f);
  EXPECT_NEAR(Place(*p[3]).y, 60.0f, 1.0f);
}

TEST_F(TimerStack, TheRunEndingDestroysEveryTimerWithoutEndingItsPowerUp) {
  SetUpRun();
  Modules::usePower = true;
  Modules::SetPanelShowItem(TypeItems::sneaker, "IconSneakers");
  Run(2);
  Modules::statusGame = StatusGame::over;
  Run(2);
  EXPECT_TRUE(Timers().empty());
  // Unlike RemovePanel(true), the end of the run removes the panel and leaves the power-up's flag
  // set.
  EXPECT_TRUE(Modules::usePower);
}

TEST_F(TimerStack, TheHoverboardTimerShowsTheBoardsLeftAndOthersNoNumber) {
  SetUpRun();
  Modules::totalSkis = 4;
  PanelShowUseItem* board = Modules::SetPanelShowItem(TypeItems::hoverboard, "IconHoverboard");
  PanelShowUseItem* magnet = Modules::SetPanelShowItem(TypeItems::magnet, "IconMagnet");
  // The number is one less than the boards owned: 4 gives "3".
  EXPECT_EQ(board->gameObject().FindChild("Number")->GetComponent<ui::Text>()->text(), "3");
  EXPECT_EQ(magnet->gameObject().FindChild("Number")->GetComponent<ui::Text>()->text(), "");
  EXPECT_FLOAT_EQ(board->gameObject().FindChild("RunTime")->GetComponent<ui::Image>()->fillAmount(), 1.0f);
}

TEST_F(TimerStack, NoContainerNoTimer) {
  SetUpRun();
  Modules::containMesItems.reset();
  // Without a container the call returns null, so callers must be ready for that.
  EXPECT_EQ(Modules::SetPanelShowItem(TypeItems::magnet, "IconMagnet"), nullptr);
}

}  // namespace
}  // namespace qm::test

// The runner collecting pickups: coins, counters, tunnel markers, and what it leaves alone.
#include <gtest/gtest.h>

#include "RunnerFixture.h"
#include "engine/ui/Text.h"
#include "game/world/ItemInformation.h"

namespace qm::test {
namespace {

// These tests place pickups by hand and check what a touch does to the shared counters and flags
// in Modules, to the pickup object and to the event log. One coin is moved step by step through
// the runner so that the engine reports the contact; the other tests call the runner's
// OnTriggerEnter directly, which needs no simulation steps. A pickup that was taken is recognised
// by its inactive object, one that was refused or left alone by its active one. SetUpRun has to
// come first, because it provides the runner that Touch uses.
class Collect : public RunnerWorld {
 protected:
  ItemInformation& Pickup(TypeItems kind, Vec3 at) {
    GameObject& o = engine.CreateObject("Pickup");
    o.transform().SetPosition(at);
    engine.CreateObject("Model", &o);
    o.AddComponent<SphereCollider>(0.6f).SetTrigger(true);
    auto& item = o.AddComponent<ItemInformation>();
    item.typeItem = kind;
    return item;
  }
  void Touch(ItemInformation& item) { hero->OnTriggerEnter(*item.gameObject().GetComponent<Collider>()); }
};

TEST_F(Collect, ACoinPassingThroughTheRunnerIsTakenOnce) {
  SetUpRun();
  GameObject& text = engine.CreateObject("TextCoinPlay");
  auto& label = text.AddComponent<ui::Text>();
  Modules::textCoinPlay = &text;
  ItemInformation& coin = Pickup(TypeItems::coin, {0, 1, 6});
  coin.CallStart();
  // The coin moves 0.25 a step from z = 6, so it reaches z = 0 after 24 steps and ends at -9. It
  // goes in and out of the runner, which would reveal a second count.
  for (int i = 0; i < 60; ++i) {
    coin.transform().SetPosition(coin.transform().position() - Vec3(0, 0, 0.25f));
    Run(1);
  }
  EXPECT_EQ(Modules::coinPlayer, 1);
  EXPECT_FALSE(coin.gameObject().activeSelf());
  EXPECT_FALSE(coin.startNow);
  EXPECT_EQ(label.text(), "1");
  ASSERT_EQ(Events("pickup").size(), 1u);
  EXPECT_EQ((*Events("pickup")[0])["kind"].AsString(), "coin");
}

TEST_F(Collect, ACoinWaitingToBeRevealedCannotBeTaken) {
  SetUpRun();
  ItemInformation& coin = Pickup(TypeItems::coin, {0, 1, 0});
  // Only the first child is hidden while the pickup itself stays active, so the refusal depends on
  // the model's state.
  coin.transform().children().front()->gameObject().SetActive(false);
  Touch(coin);
  EXPECT_EQ(Modules::coinPlayer, 0);
  EXPECT_TRUE(coin.gameObject().activeSelf());
}

TEST_F(Collect, CountersRiseToTheirCaps) {
  struct Case {
    TypeItems kind;
    int* counter;
    int start, expected;
  };
  SetUpRun();
  const Case cases[] = {
      {TypeItems::key, &Modules::totalKey, 3, 4},
      {TypeItems::hoverboard, &Modules::totalSkis, Modules::maxHoverboard, Modules::maxHoverboard},
      {TypeItems::headStart, &Modules::totalHeadStart, Modules::maxHeadstart - 1, Modules::maxHeadstart},
      {TypeItems::headStart, &Modules::totalHeadStart, Modules::maxHeadstart, Modules::maxHeadstart},
      {TypeItems::scoreBooster, &Modules::totalScoreBooster, Modules::maxScorebooster, Modules::maxScorebooster},
      {TypeItems::mysteryBox, &Modules::totalMysteryBox, 0, 1},
  };
  // A pickup taken at the cap still disappears, but its counter stays put: a head start at
  // maxHeadstart - 1 rises to the cap, and one at the cap adds nothing.
  for (const Case& c : cases) {
    *c.counter = c.start;
    ItemInformation& item = Pickup(c.kind, {0, 1, 0});
    Touch(item);
    EXPECT_EQ(*c.counter, c.expected) << static_cast<int>(c.kind);
    EXPECT_FALSE(item.gameObject().activeSelf());
  }
}

TEST_F(Collect, TunnelMarkersLockAndUnlockTheHeadStartAndStay) {
  SetUpRun();
  ItemInformation& entry = Pickup(TypeItems::startTunner, {0, 1, 0});
  Touch(entry);
  EXPECT_FALSE(Modules::allowUseHoverbike);
  EXPECT_TRUE(entry.gameObject().activeSelf());
  // The exit is touched while the lock from the entry is still on, so the flag turning true is the
  // exit's own effect.
  ItemInformation& exit = Pickup(TypeItems::endTunner, {0, 1, 0});
  Touch(exit);
  EXPECT_TRUE(Modules::allowUseHoverbike);
}

TEST_F(Collect, NothingIsCollectedOutsidePlay) {
  SetUpRun();
  Modules::statusGame = StatusGame::over;
  ItemInformation& coin = Pickup(TypeItems::coin, {0, 1, 0});
  Touch(coin);
  EXPECT_EQ(Modules::coinPlayer, 0);
  EXPECT_TRUE(coin.gameObject().activeSelf());
}

}  // namespace
}  // namespace qm::test

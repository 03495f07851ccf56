// The coin magnet: what each kind of magnet pulls, that a pulled coin counts once whether it
// arrives or is touched, and that coins in flight are put back when their target or the run ends.
#include <gtest/gtest.h>

#include "RunnerFixture.h"
#include "game/runner/MagnetController.h"
#include "game/runner/MoveToMagnet.h"
#include "game/world/ItemInformation.h"

namespace qm::test {
namespace {

class Magnets : public RunnerWorld {
 protected:
  void SetUp() override {
    SetUpRun();
    segment = &engine.CreateObject("Segment");
  }
  // A coin on the segment; its visible part is its first child.
  GameObject& Coin(Vec3 at, bool revealed = true) {
    GameObject& o = engine.CreateObject("Coin", segment);
    o.transform().SetPosition(at);
    engine.CreateObject("Model", &o).SetActive(revealed);
    o.AddComponent<SphereCollider>(0.6f).SetTrigger(true);
    o.AddComponent<ItemInformation>().typeItem = TypeItems::coin;
    return o;
  }
  MagnetController& Magnet(TypeMagnet kind, GameObject& on) {
    auto& m = on.AddComponent<MagnetController>();
    m.typeMagnet = kind;
    m.radiusMagnet = 10.0f;
    m.speedMove = 0.5f;
    m.radiusEnd = 0.3f;
    return m;
  }
  // The magnet in the runner's hand, a child of the runner.
  MagnetController& HandMagnet() {
    GameObject& hand = engine.CreateObject("Magnet", &hero->gameObject());
    hand.transform().SetLocalPosition({0.3f, 1.0f, 0.3f});
    return Magnet(TypeMagnet::magnet, hand);
  }
  // The runner at the top of a high jump, 3 m up in the right lane (held there, unlike the
  // fixture's runner in the centre lane, which its own rules bring down and whose touch would
  // take the coins).
  GameObject& HighRunner() {
    GameObject& high = engine.CreateObject("HighRunner");
    high.transform().SetPosition({5, 3, 0});
    Modules::mainCharacter = &high;
    return high;
  }
  static bool Pulled(const GameObject& coin) { return coin.GetComponent<MoveToMagnet>() != nullptr; }

  GameObject* segment = nullptr;
};

TEST_F(Magnets, TheMagnetPullsACoinInReachToItselfAndCountsItOnce) {
  HandMagnet();
  GameObject& coin = Coin({5, 1, 6});
  RunUntil([&] { return Pulled(coin); }, 0.5);
  ASSERT_TRUE(Pulled(coin));
  EXPECT_EQ(coin.transform().parent(), nullptr);  // off its segment while it flies
  EXPECT_FALSE(coin.GetComponent<Collider>()->enabled());
  // Touched by the runner on its way in, it is not counted then.
  hero->OnTriggerEnter(*coin.GetComponent<Collider>());
  EXPECT_EQ(Modules::coinPlayer, 0);
  RunUntil([&] { return !coin.activeSelf(); }, 2.0);
  EXPECT_EQ(Modules::coinPlayer, 1);
  EXPECT_FALSE(Pulled(coin));
  EXPECT_EQ(coin.transform().parent(), &segment->transform());
  EXPECT_TRUE(coin.GetComponent<Collider>()->enabled());
  RunSeconds(1.0);
  EXPECT_EQ(Modules::coinPlayer, 1);
  ASSERT_EQ(Events("pickup").size(), 1u);
  const auto pulls = Events("magnet_pull");
  ASSERT_FALSE(pulls.empty());
  EXPECT_EQ((*pulls[0])["kind"].AsString(), "magnet");
}

TEST_F(Magnets, ManyCoinsAndTwoMagnetsStillCountEachCoinOnce) {
  HandMagnet();
  GameObject& second = engine.CreateObject("Other", &hero->gameObject());
  Magnet(TypeMagnet::magnet, second);
  std::vector<GameObject*> coins;
  for (int i = 0; i < 12; ++i) coins.push_back(&Coin({static_cast<float>(i % 3 - 1) * 5.0f, 1, 2.0f + i * 0.5f}));
  RunSeconds(3.0);
  EXPECT_EQ(Modules::coinPlayer, 12);
  for (GameObject* c : coins) {
    EXPECT_FALSE(c->activeSelf());
    EXPECT_FALSE(Pulled(*c));
  }
}

TEST_F(Magnets, AHiddenCoinOrAnotherPickupIsNeverPulled) {
  HandMagnet();
  GameObject& waiting = Coin({0, 1, 4}, false);
  GameObject& key = Coin({0, 1, 5});
  key.GetComponent<ItemInformation>()->typeItem = TypeItems::key;
  RunSeconds(1.0);
  EXPECT_FALSE(Pulled(waiting));
  EXPECT_FALSE(Pulled(key));
  EXPECT_EQ(Modules::coinPlayer, 0);
}

TEST_F(Magnets, TheRunnersOwnMagnetsTakeOnlyCoinsPassedOverInItsLane) {
  struct Case {
    const char* name;
    Vec3 coin;  // the runner is at (5, 3, 0)
    bool pulled;
  };
  const Case cases[] = {
      {"below and behind in the lane", {5.4f, 1, -1}, true}, {"ahead", {5, 1, 2}, false},
      {"at the runner's height", {5, 3, -1}, false},         {"above", {5, 4, -1}, false},
      {"more than half a unit aside", {5.6f, 1, -1}, false},
  };
  GameObject& leaping = HighRunner();
  for (TypeMagnet kind : {TypeMagnet::sneaker, TypeMagnet::hoverboard}) {
    GameObject& holder = engine.CreateObject("Shoe", &leaping);
    MagnetController& m = Magnet(kind, holder);
    for (const Case& c : cases) {
      GameObject& coin = Coin(c.coin);
      Run(8);
      EXPECT_EQ(Pulled(coin) || !coin.activeSelf(), c.pulled) << TypeMagnetName(kind) << ": " << c.name;
      coin.SetActive(false);
    }
    engine.DestroyComponent(m);
    Run(1);
  }
}

TEST_F(Magnets, WhileTheMagnetIsOnTheShoesAndBoardStandAside) {
  struct Case {
    TypeMagnet kind;
    bool useMagnet, usePower, pulls;
  };
  const Case cases[] = {
      {TypeMagnet::sneaker, true, false, false},    {TypeMagnet::sneaker, false, true, true},
      {TypeMagnet::hoverboard, true, false, false}, {TypeMagnet::hoverboard, false, true, false},
      {TypeMagnet::hoverboard, false, false, true},
  };
  GameObject& leaping = HighRunner();
  for (const Case& c : cases) {
    Modules::useMagnet = c.useMagnet;
    Modules::usePower = c.usePower;
    GameObject& holder = engine.CreateObject("Holder", &leaping);
    MagnetController& m = Magnet(c.kind, holder);
    GameObject& coin = Coin({5, 1, -1});
    Run(8);
    EXPECT_EQ(Pulled(coin) || !coin.activeSelf(), c.pulls) << TypeMagnetName(c.kind) << c.useMagnet << c.usePower;
    coin.SetActive(false);
    engine.DestroyComponent(m);
    Run(1);
  }
}

TEST_F(Magnets, CoinsInFlightArePutBackUncountedWhenTheTargetGoesOrTheRunEnds) {
  for (bool runEnds : {false, true}) {
    Modules::statusGame = StatusGame::play;
    MagnetController& magnet = HandMagnet();
    magnet.speedMove = 0.05f;  // slow enough to still be flying
    GameObject& coin = Coin({4, 1, 8});
    RunUntil([&] { return Pulled(coin); }, 0.5);
    ASSERT_TRUE(Pulled(coin));
    if (runEnds)
      Modules::statusGame = StatusGame::over;
    else
      engine.Destroy(magnet.gameObject());  // the power-up ended: its model goes
    Run(3);
    EXPECT_FALSE(Pulled(coin));
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_EQ(coin.transform().parent(), &segment->transform());
    EXPECT_EQ(Modules::coinPlayer, 0);
    if (runEnds) engine.Destroy(magnet.gameObject());
    Run(1);
  }
}

TEST_F(Magnets, ALongStepStillLandsTheCoinOnItsTarget) {
  MagnetController& magnet = HandMagnet();
  magnet.speedMove = 3.0f;
  magnet.radiusEnd = 0.1f;
  GameObject& coin = Coin({3, 1, 6});
  RunSeconds(1.0);
  EXPECT_EQ(Modules::coinPlayer, 1);
  EXPECT_FALSE(coin.activeSelf());
}

TEST_F(Magnets, WithGameTimeStoppedNothingIsPulledOrMoves) {
  HandMagnet();
  GameObject& coin = Coin({4, 1, 8});
  RunUntil([&] { return Pulled(coin); }, 0.5);
  const Vec3 at = coin.transform().position();
  GameObject& later = Coin({-4, 1, 8});
  engine.time().timeScale = 0.0f;
  RunSeconds(1.0);
  EXPECT_EQ(coin.transform().position(), at);
  EXPECT_FALSE(Pulled(later));
  engine.time().timeScale = 1.0f;
}

}  // namespace
}  // namespace qm::test

// Pickups on a segment (placement, reveal near the runner, hiding behind it) and the air coin
// trail of flights, on small fixtures with a real engine.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/EventLog.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Modules.h"
#include "game/world/HighItemsController.h"
#include "game/world/ItemInformation.h"
#include "game/world/SegmentContent.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace qm::test {
namespace {

// Modules is global, so it is reset both before and after each test to keep flags and object
// pointers from reaching the next one.
class Pickups : public ::testing::Test {
 protected:
  Pickups() {
    engine.MakeCurrent();
    Modules::ResetToDefaults();
    // With "YES" placement hides pickups, which would defeat most tests here.
    Modules::gameGuide = "NO";
    Modules::statusGame = StatusGame::play;
    runner = &engine.CreateObject("Runner");
    Modules::mainCharacter = runner;
  }
  // The body runs before the engine member is destroyed, so Modules is reset while the objects it
  // points to still exist.
  ~Pickups() override { Modules::ResetToDefaults(); }

  // A pickup at z with one visible child (a coin's model).
  ItemInformation& Pickup(TypeItems kind, float z, bool high = false) {
    GameObject& o = engine.CreateObject("Pickup");
    o.transform().SetPosition({0.0f, 1.0f, z});
    GameObject& model = engine.CreateObject("Model", &o);
    auto& item = o.AddComponent<ItemInformation>();
    item.typeItem = kind;
    item.heightItem = high;
    item.meshShow = &model;
    return item;
  }
  static bool Shown(const ItemInformation& item) { return item.gameObject().activeSelf(); }
  // A coin waiting to be revealed is active itself while its model is off, so the two flags are
  // read separately. The pickup must have a child, since the first one is taken without a check.
  static bool ModelShown(const ItemInformation& item) {
    return item.transform().children().front()->gameObject().activeSelf();
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
  }

  Engine engine;
  GameObject* runner = nullptr;
};

TEST_F(Pickups, ACoinGroupIsPlacedHiddenAndRevealedOnceWithinRange) {
  ItemInformation& coin = Pickup(TypeItems::coin, Modules::rangeShowCoin + 1.0f);
  coin.CallStart();
  EXPECT_TRUE(Shown(coin));
  EXPECT_FALSE(ModelShown(coin));
  // checkShowItems marks a coin still waiting for its reveal; it is cleared once the model
  // appears.
  EXPECT_TRUE(coin.checkShowItems);
  Step();
  EXPECT_FALSE(ModelShown(coin)) << "still beyond rangeShowCoin";
  coin.transform().SetPosition({0.0f, 1.0f, Modules::rangeShowCoin});
  Step();
  EXPECT_TRUE(ModelShown(coin)) << "exactly at rangeShowCoin is near enough";
  EXPECT_FALSE(coin.checkShowItems);
}

TEST_F(Pickups, ACoinAlreadyBehindTheRunnerIsNotRevealedAndHidesFarBehind) {
  ItemInformation& coin = Pickup(TypeItems::coin, 0.0f);  // level with the runner: not ahead
  coin.CallStart();
  Step();
  EXPECT_FALSE(ModelShown(coin));
  // Half a unit short of the limit the coin stays; exactly at the limit, below, it is hidden.
  coin.transform().SetPosition({0.0f, 1.0f, -Modules::rangeHireBack + 0.5f});
  Step();
  EXPECT_TRUE(Shown(coin));
  coin.transform().SetPosition({0.0f, 1.0f, -Modules::rangeHireBack});
  Step();
  EXPECT_FALSE(Shown(coin));
}

TEST_F(Pickups, DuringAJetpackFlightGroundCoinsHideAndFloatingOnesReveal) {
  // Set before CallStart, because placement itself turns ground coins away during a flight.
  Modules::useRocket = true;
  ItemInformation& ground = Pickup(TypeItems::coin, 20.0f);
  ItemInformation& floating = Pickup(TypeItems::coin, 20.0f, true);
  ground.CallStart();
  floating.CallStart();
  EXPECT_FALSE(Shown(ground));
  EXPECT_TRUE(Shown(floating));
  Step();
  EXPECT_TRUE(ModelShown(floating));
}

TEST_F(Pickups, AGroundCoinPlacedBeforeAFlightIsNotRevealedDuringIt) {
  ItemInformation& coin = Pickup(TypeItems::coin, 20.0f);
  coin.CallStart();
  // The flight begins after placement, so here the per-frame reveal has to hold the coin back. It
  // stays waiting, and the first step after the flight reveals it.
  Modules::useCable = true;
  Step(3);
  EXPECT_FALSE(ModelShown(coin));
  Modules::useCable = false;
  Step();
  EXPECT_TRUE(ModelShown(coin));
}

TEST_F(Pickups, MissionAndChallengePickupsNeedOneInUse) {
  ItemInformation& mission = Pickup(TypeItems::missions, 20.0f);
  // Rules out the random draw as the reason for hiding; what remains is that no mission is in use.
  mission.percentShow = 100;
  mission.CallStart();
  EXPECT_FALSE(Shown(mission));
  ItemInformation& letter = Pickup(TypeItems::challenge, 20.0f);
  Modules::dataChallengeUse = "1;RUN";
  Modules::listTextRequire = {"R", "U", "N"};
  letter.CallStart();
  EXPECT_FALSE(Shown(letter)) << "no model for the letter in the challenge list";
}

TEST_F(Pickups, PlacementDependsOnThePhaseAndTheGuide) {
  struct Case {
    StatusGame phase;
    float z;
    bool shown;
  };
  // In the menu and start phases a pickup must lie beyond 30, so 30 itself is refused and 31
  // accepted. In play 5 is enough, and after game over even 80 is not.
  const Case cases[] = {
      {StatusGame::play, 5.0f, true},    {StatusGame::menu, 5.0f, false},  {StatusGame::menu, 31.0f, true},
      {StatusGame::start, 30.0f, false}, {StatusGame::over, 80.0f, false}, {StatusGame::flyScene, 40.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StatusGameName(c.phase));
    Modules::statusGame = c.phase;
    ItemInformation& key = Pickup(TypeItems::key, c.z);
    key.CallStart();
    EXPECT_EQ(Shown(key), c.shown);
  }
  Modules::statusGame = StatusGame::play;
  Modules::gameGuide = "YES";
  // Same phase and distance as the first row above, where the key was shown, so the guide alone
  // makes the difference.
  ItemInformation& key = Pickup(TypeItems::key, 5.0f);
  key.CallStart();
  EXPECT_FALSE(Shown(key));
}

TEST_F(Pickups, APickupNotDrawnShowsItsAlternativeWhoseChildrenStartAsPickups) {
  ItemInformation& magnet = Pickup(TypeItems::magnet, 20.0f);
  magnet.percentShow = 0;
  GameObject& coins = engine.CreateObject("Coins");
  coins.SetActive(false);
  ItemInformation& coin = Pickup(TypeItems::coin, 20.0f);
  coin.transform().SetParent(&coins.transform(), true);
  // Switched off separately from its group, so activating the group alone would not make the coin
  // count as shown.
  coin.gameObject().SetActive(false);
  magnet.objectOther = &coins;
  magnet.CallStart();
  EXPECT_FALSE(Shown(magnet));
  EXPECT_TRUE(coins.activeSelf());
  EXPECT_TRUE(Shown(coin));
  EXPECT_TRUE(coin.checkShowItems) << "the alternative's coins were started";
}

TEST_F(Pickups, TheModelSpinsAtItsSpeedWhileLive) {
  ItemInformation& key = Pickup(TypeItems::key, 20.0f);
  key.CallStart();
  Step(45);  // 0.9 s at 50 degrees a second
  const Quat q = key.meshShow->transform().localRotation();
  // A unit quaternion's w is the cosine of half the angle, hence twice the arc cosine. The
  // absolute value is taken because q and -q are the same rotation, and the cap at 1 keeps
  // rounding from pushing acos out of its domain. 0.9 s at 50 degrees a second gives 45.
  EXPECT_NEAR(glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(q.w)))), 45.0f, 0.5f);
  key.ResetItem();
  EXPECT_FALSE(key.startNow);
  // A w of 1 in magnitude means no rotation: the reset undoes the spin.
  EXPECT_NEAR(std::fabs(key.meshShow->transform().localRotation().w), 1.0f, 1e-6f);
}

// ---- the air trail

class AirTrail : public Pickups {
 protected:
  // Builds the trail's pool by hand: forty coins and one of each of four power-ups, switched off
  // until the controller places them. The log sink counts "air_items" events, which tells a test
  // when power-ups were offered.
  AirTrail() {
    GameObject& pool = engine.CreateObject("PoolOthers");
    Modules::poolOthers = &pool;
    trail = &pool.AddComponent<HighItemsController>();
    for (int i = 0; i < 40; ++i) trail->listCoins.emplace_back(&AirItem(pool, TypeItems::coin));
    for (TypeItems k : {TypeItems::magnet, TypeItems::xpoint, TypeItems::jetpack, TypeItems::hoverbike})
      trail->listItems.emplace_back(&AirItem(pool, k));
    EventLog::SetEnabled(true);
    EventLog::SetSink([this](const std::string& line) {
      if (line.find("\"air_items\"") != std::string::npos) ++offers;
    });
  }
  ~AirTrail() override {
    // The sink captured this fixture, so it must be detached before the fixture goes away.
    EventLog::SetSink(nullptr);
    EventLog::SetEnabled(false);
  }
  GameObject& AirItem(GameObject& pool, TypeItems kind) {
    GameObject& o = engine.CreateObject("Air", &pool);
    engine.CreateObject("Model", &o);
    auto& item = o.AddComponent<ItemInformation>();
    item.typeItem = kind;
    item.heightItem = true;
    // Inactive means free for use; the tests hand a coin back the same way.
    o.SetActive(false);
    return o;
  }
  // Moves every shown air pickup toward the runner, as the track would carry it.
  void Advance(float dz) {
    for (auto* list : {&trail->listCoins, &trail->listItems})
      for (const Ref<GameObject>& o : *list)
        if (o->activeSelf()) o->transform().SetPosition(o->transform().position() - Vec3(0, 0, dz));
  }
  // Sideways positions of the coins in use, nearest first: pairs sort by z before x.
  std::vector<float> PlacedXs() {
    std::vector<std::pair<float, float>> zx;
    for (const Ref<GameObject>& o : trail->listCoins)
      if (o->activeSelf()) zx.emplace_back(o->transform().position().z, o->transform().position().x);
    std::sort(zx.begin(), zx.end());
    std::vector<float> xs;
    for (auto& [z, x] : zx) xs.push_back(x);
    return xs;
  }
  HighItemsController* trail = nullptr;
  int offers = 0;
};

TEST_F(AirTrail, TheTrailChangesLaneOnlyThroughTheMiddleWithAHalfWayCoin) {
  Modules::useRocket = true;
  std::vector<float> xs;
  // One unit of travel per frame, 400 in all. Coins that pass z = 0 are recorded in passing order
  // and returned, so the forty can serve the whole run.
  for (int i = 0; i < 400; ++i) {
    Step();
    Advance(1.0f);
    for (const Ref<GameObject>& o : trail->listCoins)
      if (o->activeSelf() && o->transform().position().z < 0.0f) {
        xs.push_back(o->transform().position().x);
        o->SetActive(false);  // passed: back to the pool
      }
  }
  ASSERT_GT(xs.size(), 60u);
  std::set<float> seen(xs.begin(), xs.end());
  // Lanes lie at -5, 0 and 5, with half-way coins at 2.5 on either side.
  for (float x : seen) EXPECT_TRUE(x == -5.0f || x == -2.5f || x == 0.0f || x == 2.5f || x == 5.0f) << x;
  for (size_t i = 1; i < xs.size(); ++i) {
    // With steps of at most 2.5, going from -5 to 5 has to pass -2.5, 0 and 2.5.
    EXPECT_LE(std::fabs(xs[i] - xs[i - 1]), 2.5f) << "at " << i;
  }
}

TEST_F(AirTrail, ATrampolineBounceAlwaysOffersTwoPowerUpsBesideTheTrail) {
  Modules::useJumper = true;
  // Stops at the first offer, so the lane state checked below is the one from that moment. The
  // bound of 60 frames keeps the loop finite if no offer comes.
  for (int i = 0; i < 60 && offers == 0; ++i) {
    Step();
    Advance(5.0f);
  }
  ASSERT_EQ(offers, 1);
  int shown = 0;
  std::set<float> lanes;
  for (const Ref<GameObject>& o : trail->listItems)
    if (o->activeSelf()) {
      ++shown;
      lanes.insert(o->transform().position().x);
    }
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(lanes.size(), 2u);
  EXPECT_EQ(trail->runCoinLane, 8);
  // indexLane times 5 is the trail's x, so index 1 means x = 5.
  EXPECT_EQ(lanes.count(5.0f * static_cast<float>(trail->indexLane)), 0u) << "not in the trail's lane";
}

TEST_F(AirTrail, WhenTheFlightEndsTheTrailClearsItselfOnce) {
  Modules::useRocket = true;
  Step(5);
  // Without coins in the air first, finding none after the flight would prove nothing.
  ASSERT_FALSE(PlacedXs().empty());
  Modules::useRocket = false;
  Step();
  EXPECT_TRUE(PlacedXs().empty());
  EXPECT_TRUE(trail->lockAllItem);
}

}  // namespace
}  // namespace qm::test

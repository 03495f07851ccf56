// The runner's power-ups: taking each kind, its effect, its timer's duration by upgrade level, its
// clean end, and the overlaps that matter (a second pickup, a flight over sneakers, a flight
// taking over another, a crash during a flight, a revive).
#include <gtest/gtest.h>

#include "PowerUpFixture.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/BarrierInformation.h"
#include "game/world/ItemInformation.h"

namespace qm::test {
namespace {

// These tests start power-ups on the runner and follow them through simulated time to their end.
// Taking one sets flags and numbers in Modules, hangs models on the runner and, for the timed
// kinds, opens a HUD timer whose closing ends the effect. Time is counted in steps of 1/50 s, and
// the waits are chosen around the timers' random-looking range of 5 to 10 s at upgrade level 0.
// SetUp must have given the models and jump values before anything is taken.
class PowerUps : public PowerUpWorld {
 protected:
  void SetUp() override {
    SetUpRun();
    GiveModels();
    // Flights climb to 20 m in about a second here.
    hero->speedJumpRocket = hero->speedJumpCable = hero->speedJumpJumper = 10.0f;
    // The normal and power heights lie 4 apart, so the 0.5 tolerance in the sneaker test cannot
    // confuse one jump with the other.
    hero->jumpNormalHeight = 3.0f;
    hero->speedJumpNormal = 8.0f;
    hero->jumpPowerHeight = 7.0f;
    hero->speedJumpPower = 9.0f;
  }
  // This goes straight to RunFunctionItem, without a pickup object or a trigger contact; x is the
  // item's position, from which a flight picks its lane.
  void Take(TypeItems kind, float x = 0.0f) { hero->RunFunctionItem(kind, x, false); }
  // The last takeoff event is read without a check, so a jump or flight must have started before
  // this is called.
  double TakeOffHeight() const { return Events("takeoff").back()->operator[]("maxHeight").AsNumber(); }
};

TEST_F(PowerUps, EachTimedPowerUpLastsItsUpgradedTime) {
  struct Case {
    TypeItems kind;
    int* level;
  };
  const Case cases[] = {{TypeItems::sneaker, &Modules::levelUpgradePower},
                        {TypeItems::magnet, &Modules::levelUpgradeMagnet},
                        {TypeItems::xpoint, &Modules::levelUpgradeXPoint},
                        {TypeItems::jetpack, &Modules::levelUpgradeRocket},
                        {TypeItems::hoverbike, &Modules::levelUpgradeCable}};
  for (const Case& c : cases) {
    for (int level : {0, Modules::maxLevelItem}) {
      *c.level = level;
      Take(c.kind);
      Run(2);
      PanelShowUseItem* timer = Timer(c.kind);
      ASSERT_NE(timer, nullptr) << TypeItemsName(c.kind);
      // Each level adds 3 s to both ends of the range, at 50 steps a second: level 1 gives 50 * 8
      // = 400 to 50 * 13 = 650 steps.
      const int lowest = 50 * (5 + 3 * level), highest = 50 * (10 + 3 * level);
      EXPECT_GE(timer->totalTime, lowest) << TypeItemsName(c.kind) << " level " << level;
      EXPECT_LE(timer->totalTime, highest) << TypeItemsName(c.kind) << " level " << level;
      EXPECT_EQ(timer->totalTime % 50, 0) << "whole seconds";
      // Closing with true also ends the power-up on the runner, and the half second outlasts the
      // closing, so the next case starts fresh instead of restarting an old timer.
      for (PanelShowUseItem* p : Timers()) p->RemovePanel(true);
      RunSeconds(0.5);
      ASSERT_TRUE(Timers().empty());
    }
  }
}

TEST_F(PowerUps, SneakersJumpHigherUntilTheirTimeIsUp) {
  Take(TypeItems::sneaker);
  EXPECT_TRUE(Modules::usePower);
  EXPECT_EQ(Attached("ShoeLeft"), 1);
  EXPECT_EQ(Attached("ShoeRight"), 1);
  const auto start = Events("powerup_start");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ((*start[0])["kind"].AsString(), "sneaker");
  hero->MoveUp(false);
  EXPECT_EQ(Events("takeoff").back()->operator[]("kind").AsString(), "power");
  // The event holds an absolute height, so the runner's current height is added to the 7.0 set as
  // jumpPowerHeight.
  EXPECT_NEAR(TakeOffHeight(), Pos().y + 7.0, 0.5);
  // The longest time at level 0 is 10 s and the panel takes another 0.3 s to close, so 10.5 s
  // covers any duration in the range.
  RunSeconds(10.5);
  EXPECT_FALSE(Modules::usePower);
  EXPECT_EQ(Attached("ShoeLeft"), 0);
  EXPECT_EQ(Attached("ShoeRight"), 0);
  RunSeconds(1.5);
  hero->MoveUp(false);
  EXPECT_EQ(Events("takeoff").back()->operator[]("kind").AsString(), "normal");
}

TEST_F(PowerUps, ASecondMagnetRestartsTheTimerWithoutASecondModel) {
  Take(TypeItems::magnet);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet);
  RunSeconds(3.0);
  PanelShowUseItem* timer = Timer(TypeItems::magnet);
  ASSERT_NE(timer, nullptr);
  // After 3 s about 150 steps are counted. The second pickup must bring that down at once, since
  // no step runs between it and the check.
  const int counted = timer->runTimeCool;
  Take(TypeItems::magnet);
  EXPECT_EQ(Attached("Magnet"), 1);
  EXPECT_EQ(Timers().size(), 1u);
  EXPECT_LT(timer->runTimeCool, counted);
  // The full wait is needed again, because the time now runs from the second pickup.
  RunSeconds(10.5);
  EXPECT_FALSE(Modules::useMagnet);
  EXPECT_EQ(Attached("Magnet"), 0);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
}

TEST_F(PowerUps, TheMultiplierDoublesAndGivesBackWhatItAdded) {
  Modules::xPointPlayer = 3;
  Take(TypeItems::xpoint);
  EXPECT_EQ(Modules::xPointPlayer, 6);
  EXPECT_EQ(Modules::numberXpoint, 3);
  Take(TypeItems::xpoint);  // a second one while it lasts changes only the time
  EXPECT_EQ(Modules::xPointPlayer, 6);
  hero->RunFunctionItem(TypeItems::scoreBooster, 0.0f, true);  // a bought booster stays
  EXPECT_EQ(Modules::xPointPlayer, 7);
  RunSeconds(10.5);
  EXPECT_FALSE(Modules::useXPoint);
  // The end subtracts the 3 kept in numberXpoint and does not halve the value: 3 doubles to 6, the
  // booster makes it 7, and 7 - 3 leaves 4.
  EXPECT_EQ(Modules::xPointPlayer, 4);
}

TEST_F(PowerUps, TheMultiplierShowsInTheHud) {
  GameObject& text = engine.CreateObject("TextXPointPlay");
  auto& label = text.AddComponent<ui::Text>();
  Modules::textXPointPlay = &text;
  GameObject& effect = engine.CreateObject("PanelEffectAddPoint");
  engine.CreateObject("TextXPoint", &effect).AddComponent<ui::Text>();
  effect.SetActive(false);
  Modules::panelEffectAddPoint = &effect;
  GameObject& effects = engine.CreateObject("ContainEffectAddPoint");
  Modules::containEffectAddPoint = &effects;
  // Starting from 1, doubling adds exactly 1, which is the amount the floating text shows.
  Modules::xPointPlayer = 1;
  Take(TypeItems::xpoint);
  // First the "+1" floats up, then the HUD shows the doubled multiplier.
  ASSERT_EQ(effects.transform().children().size(), 1u);
  EXPECT_EQ(effects.transform().children()[0]->gameObject().FindChild("TextXPoint")->GetComponent<ui::Text>()->text(),
            "+1");
  EXPECT_EQ(label.text(), "");
  RunSeconds(0.4);
  EXPECT_EQ(label.text(), "x2");
  Timer(TypeItems::xpoint)->RemovePanel(true);
  RunSeconds(0.5);
  EXPECT_EQ(label.text(), "x1");
}

TEST_F(PowerUps, AFlightTakesTheLaneOfItsItem) {
  struct Case {
    float x;
    int lane;
  };
  // Lanes lie 5 apart, at x = -5, 0 and 5. The values 1.4 and 1.5 pin the border between the
  // centre and the right lane, and -9.0 shows that a position beyond the outer lane still gives
  // lane -1. The same runner goes through all cases, so each one also starts from the lane of the
  // case before.
  const Case cases[] = {{4.6f, 1}, {1.4f, 0}, {-1.6f, -1}, {1.5f, 1}, {-0.5f, 0}, {-9.0f, -1}};
  for (const Case& c : cases) {
    hero->SetLaneFollowItem(c.x);
    EXPECT_EQ(hero->numberLaneOld, c.lane) << c.x;
    EXPECT_EQ(hero->numberLaneNew, c.lane) << c.x;
    EXPECT_FLOAT_EQ(Pos().x, 5.0f * static_cast<float>(c.lane)) << c.x;
    EXPECT_EQ(Pos().z, 0.0f);
  }
}

TEST_F(PowerUps, TheJetpackHoversUntilItsTimeIsUpThenFallsBackToRunning) {
  // The collider's width during the flight is checked against this scale: 1.0 becomes 2.0 and must
  // return to 1.0 afterwards.
  hero->originScaleX = 1.0f;
  Modules::distanceEnemy = 1;
  Take(TypeItems::jetpack, 4.0f);
  EXPECT_TRUE(Modules::useRocket);
  EXPECT_EQ(Attached("Rocket"), 1);
  EXPECT_EQ(hero->numberLaneOld, 1);
  EXPECT_EQ(Modules::distanceEnemy, 2);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 2.0f);
  EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale().x, 2.0f);
  EXPECT_EQ(Events("takeoff").back()->operator[]("kind").AsString(), "rocket");
  // Up to 20 m, then it stays there while the timer runs (at least 5 s).
  RunSeconds(4.5);
  EXPECT_NEAR(Pos().y, 20.0f, 0.01f);
  EXPECT_TRUE(Modules::useRocket);
  // Together with the 4.5 s already flown this allows 11.5 s, more than the 10 s maximum plus the
  // closing of the panel.
  const double ended = RunUntil([] { return !Modules::useRocket; }, 7.0);
  ASSERT_GT(ended, 0.0);
  EXPECT_EQ(Attached("Rocket"), 0);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
  EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale().x, 1.0f);
  // Earlier events are dropped so that only a landing after the flight can satisfy the next wait.
  ClearEvents();
  ASSERT_GT(RunUntil([&] { return !Events("land").empty(); }, 5.0), 0.0);
  EXPECT_NEAR(Pos().y, 0.0f, 0.05f);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
}

TEST_F(PowerUps, SneakersStandStillDuringAJetpackFlightAndLastAfterIt) {
  Take(TypeItems::sneaker);
  Run(2);
  PanelShowUseItem* shoes = Timer(TypeItems::sneaker);
  const int counted = shoes->runTimeCool;
  Take(TypeItems::jetpack);
  // The wait stops as soon as the flight ends, before the sneakers' timer has had time to count
  // on, so its count can be compared exactly.
  RunUntil([] { return !Modules::useRocket; }, 12.0);
  EXPECT_EQ(shoes->runTimeCool, counted);
  EXPECT_TRUE(Modules::usePower);
  EXPECT_EQ(Attached("ShoeLeft"), 1);
}

TEST_F(PowerUps, TheHoverbikeTakesOverAJetpackFlight) {
  Take(TypeItems::jetpack);
  RunSeconds(1.0);
  // The jetpack is still in the air after 1 s, as its time is at least 5 s, so this replaces a
  // running flight and must clear its flag, model and timer.
  hero->RunFunctionItem(TypeItems::hoverbike, 0.0f, true);
  RunSeconds(0.5);
  EXPECT_FALSE(Modules::useRocket);
  EXPECT_TRUE(Modules::useCable);
  EXPECT_EQ(Attached("Rocket"), 0);
  EXPECT_EQ(Attached("Cable"), 1);
  EXPECT_EQ(Timer(TypeItems::jetpack), nullptr);
  EXPECT_NE(Timer(TypeItems::hoverbike), nullptr);
  ASSERT_GT(RunUntil([] { return !Modules::useCable; }, 12.0), 0.0);
  EXPECT_EQ(Attached("Cable"), 0);
}

TEST_F(PowerUps, TheTrampolineHangsAtItsTopThenEndsWithTheFall) {
  Take(TypeItems::trampoline, -5.0f);
  EXPECT_TRUE(Modules::useJumper);
  EXPECT_EQ(hero->numberLaneOld, -1);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.5f);
  // The trampoline opens no HUD timer; its end comes from the jump itself, through the two fall
  // times checked below.
  EXPECT_TRUE(Timers().empty());
  EXPECT_EQ(Events("takeoff").back()->operator[]("kind").AsString(), "jumper");
  const double top = RunUntil([&] { return !Events("apex").empty(); }, 5.0);
  ASSERT_GT(top, 0.0);
  // This measures from the apex to the end of the effect, and the tolerance of 0.05 s is two and a
  // half steps.
  const double hang = RunUntil([] { return !Modules::useJumper; }, 5.0);
  EXPECT_NEAR(hang, hero->timeFallJumper + hero->timeFallNormal, 0.05);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
}

TEST_F(PowerUps, ACrashDuringAFlightDoesNotHappen) {
  Take(TypeItems::jetpack);
  RunSeconds(0.3);
  GameObject& wall = Box("Wall", {0, Pos().y + 1.0f, 8}, {4, 4, 2}, Layers::kBarrier);
  wall.AddComponent<BarrierInformation>();
  // The wall moves 0.5 a step from z = 8 and ends at -12 after 40 steps. That brings the flight to
  // about 1.1 s, well within its shortest time, so useRocket must still be set.
  for (int i = 0; i < 40; ++i) {
    wall.transform().SetPosition(wall.transform().position() - Vec3(0, 0, 0.5f));
    Run(1);
  }
  EXPECT_TRUE(Events("crash").empty());
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_TRUE(Modules::useRocket);
}

TEST_F(PowerUps, ResetItemUseAfterARevivesLeavesNoModelAttached) {
  Modules::xPointPlayer = 2;
  Take(TypeItems::sneaker);
  Take(TypeItems::magnet);
  Take(TypeItems::xpoint);
  Take(TypeItems::jetpack);
  EXPECT_EQ(Modules::xPointPlayer, 4);
  Run(2);
  hero->ResetItemUse();
  Run(1);
  // Attached skips objects already waiting to be destroyed. The list also names Cable and Skis,
  // which this test never takes.
  for (const char* name : {"ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Cable", "Skis"})
    EXPECT_EQ(Attached(name), 0) << name;
  EXPECT_EQ(Modules::xPointPlayer, 2);
}

TEST_F(PowerUps, PowerUpsLieOnlyInPlay) {
  Modules::statusGame = StatusGame::start;
  GameObject& o = engine.CreateObject("Pickup");
  engine.CreateObject("Model", &o);
  o.AddComponent<SphereCollider>(0.6f).SetTrigger(true);
  o.AddComponent<ItemInformation>().typeItem = TypeItems::magnet;
  // The contact goes through OnTriggerEnter, as a real touch does, because Take would skip that
  // step.
  hero->OnTriggerEnter(*o.GetComponent<Collider>());
  EXPECT_FALSE(Modules::useMagnet);
  EXPECT_TRUE(Timers().empty());
}

}  // namespace
}  // namespace qm::test

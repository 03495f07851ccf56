// The balloon ride and the bonus road on the runner: the phases they pass through and how long
// each lasts, the fog of the ride, and the ways off the bonus road.
#include <gtest/gtest.h>

#include "RunnerFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/Renderer.h"
#include "game/runner/CameraController.h"
#include "game/world/Ambience.h"
#include "game/world/BonusCover.h"
#include "game/world/ChangeHeightFog.h"
#include "game/world/ItemInformation.h"

namespace qm::test {
namespace {

constexpr float kPanelFade = 0.2f;

class BalloonAndBonusRoad : public RunnerWorld {
 protected:
  // The main camera with the run camera and the ride's fog (off until a lift-off), a city
  // material for the fog to fade, and the covering panel as the main scene builds it.
  void SetUpWorld() {
    SetUpRun();
    hero->speedJumpBonus = 5.0f;  // 10 m/s up to the 10 m of the entry
    Engine::BuildScope build(engine);
    GameObject& cam = engine.CreateObject("Main Camera");
    camera = &cam.AddComponent<CameraController>();
    fog = &cam.AddComponent<ChangeHeightFog>();
    city = Material::Lit({1, 1, 1, 1}, "City");
    fog->matBGFakeCity = city;
    fog->SetEnabled(false);
    panel = &engine.CreateObject("PanelBGEffectBonus");
    auto fade = anim::ClipBuilder("Fade", kPanelFade).Key("", anim::Property::Position, 0.0f, Vec3(0.0f)).Build();
    panel->AddComponent<anim::Animator>().SetController(BonusCoverController(fade, fade));
    panel->AddComponent<DisableMe>();
    panel->SetActive(false);
    Modules::panelBGEffectBonus = panel;
  }

  // Frames of 1/60 s until the phase changes; the seconds it took (-1: not within the time).
  double UntilPhase(StatusGame phase, double maxSeconds) {
    return RunUntil([&] { return Modules::statusGame == phase; }, maxSeconds);
  }
  std::vector<std::string> Stages(const std::string& event) const {
    std::vector<std::string> out;
    for (const Json* e : Events(event)) out.push_back((*e)["stage"].AsString());
    return out;
  }
  ItemInformation& Balloon() {
    GameObject& o = engine.CreateObject("Balloon");
    o.transform().SetPosition({0.2f, 1.0f, 0.3f});
    engine.CreateObject("Model", &o);
    o.AddComponent<SphereCollider>(0.8f).SetTrigger(true);
    auto& item = o.AddComponent<ItemInformation>();
    item.typeItem = TypeItems::balloon;
    return item;
  }
  const RenderSettings& Render() { return Renderer::Of(engine).settings(); }

  CameraController* camera = nullptr;
  ChangeHeightFog* fog = nullptr;
  MaterialPtr city;
  GameObject* panel = nullptr;
};

TEST_F(BalloonAndBonusRoad, BalloonRideClimbsWaitsDropsAndLandsWithTheFogBack) {
  SetUpWorld();
  hero->speedBalloonFly = 10.0f;  // 20 m/s: the 100 m climb takes 5 s
  hero->timeFlying = 2.0f;
  hero->numSpeedAni = 1.0f;  // the 1 s clips of the fixture last 1 s
  ItemInformation& balloon = Balloon();
  hero->OnTriggerEnter(*balloon.gameObject().GetComponent<Collider>());
  EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
  EXPECT_EQ(Modules::distanceEnemy, 2);
  EXPECT_FALSE(balloon.gameObject().activeSelf());
  GameObject* carried = hero->myHotAirBalloon.get();
  ASSERT_NE(carried, nullptr);
  EXPECT_EQ(carried->transform().parent(), &hero->transform());
  EXPECT_FALSE(carried->GetComponent<Collider>()->enabled());
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
  EXPECT_FLOAT_EQ(camera->deltaPoint.y, camera->originDeltaPoint.y + 3.0f);

  // The lift-off clip (1 s), then the climb.
  const double liftOff = RunUntil([&] { return hero->mesFlyBalloon; }, 3.0);
  EXPECT_NEAR(liftOff, 1.0, 0.05);
  EXPECT_EQ(carried->GetComponent<ItemInformation>(), nullptr);  // scenery now, never taken again
  EXPECT_TRUE(fog->enabled());
  EXPECT_TRUE(rigidbody->isKinematic);
  RunSeconds(1.25);  // a quarter of the way up: the fog half way in, the city half faded
  EXPECT_NEAR(Pos().y, 25.0f, 1.0f);
  EXPECT_NEAR(Render().fogStartDistance, 35.0f, 1.5f);
  EXPECT_NEAR(Render().fogEndDistance, 65.0f, 2.5f);
  EXPECT_NEAR(city->color.a, 0.5f, 0.03f);
  const double top = RunUntil([&] { return hero->isFlying; }, 5.0);
  EXPECT_NEAR(liftOff + 1.25 + top, 6.0, 0.1);
  EXPECT_FLOAT_EQ(Render().fogStartDistance, 0.0f);
  EXPECT_FLOAT_EQ(Render().fogEndDistance, 30.0f);
  EXPECT_FLOAT_EQ(city->color.a, 0.0f);
  EXPECT_EQ(city->blend, BlendMode::Alpha);

  // timeFlying at the top, then the drop with the camera's normal offset.
  const double drop = RunUntil([&] { return hero->checkFalling; }, 4.0);
  EXPECT_NEAR(drop, 2.0, 0.05);
  EXPECT_FALSE(hero->mesFlyBalloon);
  EXPECT_FLOAT_EQ(camera->deltaPoint.y, camera->originDeltaPoint.y);
  const double down = RunUntil([&] { return hero->mesAniRunNow == TypeAniRun::balloonDown; }, 10.0);
  ASSERT_GT(down, 0.0);
  EXPECT_NEAR(down, std::sqrt(2.0 * 100.0 / 9.81), 0.5);
  EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
  EXPECT_FALSE(fog->enabled());
  EXPECT_FLOAT_EQ(Render().fogStartDistance, 70.0f);
  EXPECT_FLOAT_EQ(Render().fogEndDistance, 130.0f);
  EXPECT_FLOAT_EQ(city->color.a, 1.0f);
  EXPECT_EQ(city->blend, BlendMode::Opaque);
  EXPECT_TRUE(hero->IsInvoking(HeroController::kDestroyBalloon));

  // The landing clip ends the ride.
  EXPECT_NEAR(UntilPhase(StatusGame::play, 3.0), 1.0, 0.05);
  EXPECT_EQ(Stages("balloon"), (std::vector<std::string>{"up", "liftoff", "top", "drop", "down"}));
  RunSeconds(2.5);
  EXPECT_EQ(hero->myHotAirBalloon.get(), nullptr);
}

TEST_F(BalloonAndBonusRoad, BonusRoadEntryWaitsBehindTheCoverAndLandsOnceTheRoadIsReady) {
  SetUpWorld();
  Modules::useMagnet = true;
  hero->RunFunctionItem(TypeItems::roadBonus, 0.0f, false);
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  EXPECT_TRUE(Modules::useBonus);
  EXPECT_FALSE(Modules::useMagnet);  // every power-up ends with the pickup
  EXPECT_FALSE(Modules::runAffterDownBonus);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(rigidbody->isKinematic);

  // At the top of the entry, once the cover is closed, the runner is hidden behind it, in the
  // middle lane, under a fixed view.
  ASSERT_GT(RunUntil([&] { return hero->hideMeshBonus; }, 3.0), 0.0);
  EXPECT_FLOAT_EQ(Pos().y, hero->jumpBonusHeight);
  EXPECT_FLOAT_EQ(Pos().x, 0.0f);
  EXPECT_FALSE(hero->gameObject().FindChild("Body")->activeSelf());
  EXPECT_FALSE(camera->allowFollow);
  EXPECT_TRUE(camera->IsInvoking(CameraController::kStartAllowFollow));
  // The cover lifts and hides itself; the runner waits at the entry height until the road is ready.
  RunSeconds(1.0);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(Pos().y, hero->jumpBonusHeight);
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);

  Modules::startBonusRoad = true;  // what the chain's reversal does
  Run(1);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_FALSE(Modules::startBonusRoad);
  EXPECT_FALSE(hero->hideMeshBonus);
  EXPECT_TRUE(hero->gameObject().FindChild("Body")->activeSelf());
  const double landed = RunUntil([&] { return !Events("land").empty(); }, 4.0);
  EXPECT_GT(landed, 0.0);
  EXPECT_NEAR(Pos().y, 0.0f, 0.1f);
  EXPECT_EQ(Stages("bonus_road"), (std::vector<std::string>{"pickup", "run"}));
}

struct ExitCase {
  const char* name;
  int distanceEnemy;
  void (*leave)(HeroController&);
  const char* cause;
  friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }
};

class BonusRoadExit : public BalloonAndBonusRoad, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(BonusRoadExit, CoversTheScreenAndDropsTheRunnerOntoTheTrackAboveTheMiddleLane) {
  SetUpWorld();
  hero->RunFunctionItem(TypeItems::roadBonus, 5.0f, false);
  EXPECT_EQ(hero->numberLaneNew, 1);
  ASSERT_GT(RunUntil([&] { return hero->hideMeshBonus; }, 3.0), 0.0);
  Modules::startBonusRoad = true;
  ASSERT_GT(RunUntil([&] { return !Events("land").empty(); }, 4.0), 0.0);
  hero->CancelInvoke();
  Modules::distanceEnemy = GetParam().distanceEnemy;
  ClearEvents();

  GetParam().leave(*hero);
  EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
  EXPECT_TRUE(hero->overBonusRoad);
  EXPECT_TRUE(panel->activeSelf());
  hero->SetDownBonusRoad(1);  // a second way off while leaving changes nothing
  ASSERT_EQ(Events("bonus_road").size(), 1u);
  EXPECT_EQ((*Events("bonus_road")[0])["cause"].AsString(), GetParam().cause);
  EXPECT_TRUE(Events("crash").empty());  // the run goes on

  // Once the cover is closed the runner is back on the normal track, falling from 20 m.
  const double back = UntilPhase(StatusGame::play, 3.0);
  EXPECT_GT(back, kPanelFade - 0.02);
  EXPECT_LT(back, kPanelFade + 0.15);
  EXPECT_FALSE(Modules::useBonus);
  EXPECT_FALSE(hero->overBonusRoad);
  EXPECT_TRUE(Modules::runAffterDownBonus);
  EXPECT_EQ(hero->numberLaneOld, 0);
  EXPECT_NEAR(Pos().x, 0.0f, 1e-4f);
  EXPECT_NEAR(Pos().y, hero->jumpCableHeight, 0.5f);
  EXPECT_TRUE(hero->checkFalling);
  EXPECT_FALSE(rigidbody->isKinematic);
  // The chaser comes back only when it was close.
  EXPECT_EQ(hero->IsInvoking(HeroController::kUpdateFarEnemy), GetParam().distanceEnemy <= 1);
  EXPECT_GT(RunUntil([&] { return !Events("land").empty(); }, 5.0), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BonusRoadExit,
    ::testing::Values(
        ExitCase{"Chest", 2, [](HeroController& h) { h.RunFunctionItem(TypeItems::boxBonus, 0.0f, false); }, "chest"},
        ExitCase{"Crash", 1, [](HeroController& h) { h.ColliderWithBarrier(TypeFalling::front); }, "crashed"},
        ExitCase{"FellThrough", 1,
                 [](HeroController& h) {
                   h.transform().SetPosition({0.0f, -6.0f, 0.0f});
                   h.Update();
                 },
                 "fell"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalloonAndBonusRoad, TheChestCountsOnlyOnTheRoad) {
  SetUpWorld();
  const int keys = Modules::totalKey;
  EXPECT_FALSE(hero->RunFunctionItem(TypeItems::boxBonus, 0.0f, false));
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(Modules::totalKey, keys);
  EXPECT_TRUE(Events("bonus_road").empty());
}

}  // namespace
}  // namespace qm::test

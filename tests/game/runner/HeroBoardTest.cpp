// The hoverboard on the runner: calling it, the model under the feet, the one crash or catch it
// absorbs, the wall ride's sparks, and its end.
#include <gtest/gtest.h>

#include "RunnerFixture.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ItemAddHero.h"
#include "game/runner/PlaySparksSkis.h"
#include "game/runner/SkisController.h"
#include "game/ui/PageMainGame.h"
#include "game/world/BarrierInformation.h"

namespace qm::test {
namespace {

// Starts a run with a board ready to be called and follows that board from the call to its end.
// UseSkis takes one board from Modules::totalSkis, raises Modules::useSkis and hangs a model made
// from the template in hero->mySkis on the body's bone; an absorbed hit or RemoveSkisItem lowers
// the flag again. The tests hand contacts and stumbles straight to the hero instead of waiting for
// the physics, then read the shared Modules state and the recorded hoverboard events. The bone,
// the template and the board count must therefore be in place before a test calls UseSkis.
class Board : public RunnerWorld {
 protected:
  // A started run whose runner has a "Board" bone and a board template (ItemAddHero for its body,
  // sparks on both edges) as its chosen board.
  void SetUp() override {
    // This has to come first: the bone and the template's body record below are both built from
    // the hero it provides.
    SetUpRun();
    Engine::BuildScope build(engine);
    bone = &engine.CreateObject("Board", &hero->gameObject());
    GameObject& holder = engine.CreateObject("Boards");
    // The inactive holder keeps the template out of play, while the model hung on the bone is
    // expected to be active in the hierarchy.
    holder.SetActive(false);
    GameObject& board = engine.CreateObject("Board/001", &holder);
    board.AddComponent<SkisController>().idSkis = "001";
    // The record ties the board to one body code, a bone name and an offset. The offset of 0.1 in
    // y is what the attach test finds as the model's local position, and a hero with another body
    // code gets no model.
    board.AddComponent<ItemAddHero>().setupItem = {
        SetupItemBody(hero->codeBody, "Board", {0, 0.1f, 0}, {0, 0, 0}, Vec3(1.0f))};
    auto& sparks = board.AddComponent<PlaySparksSkis>();
    // "Sparks" fills indexes 0 to 5 of the name, so side[6] is 'L' or 'R' and picks the field the
    // emitter is stored in. Renaming these objects would break that choice.
    for (const char* side : {"SparksLeft", "SparksRight"}) {
      auto& ps = engine.CreateObject(side, &board).AddComponent<ParticleSystem>();
      // With play on awake off, an emitter found playing later must have been started by the wall
      // ride.
      ps.playOnAwake = false;
      (side[6] == 'L' ? sparks.parLeft : sparks.parRight) = &ps;
    }
    Modules::listSkisUse = {&board};
    hero->mySkis = &board;
    Modules::totalSkis = 2;
  }
  GameObject& Obstacle(Vec3 center, Vec3 size, bool supportSkis = false) {
    GameObject& o = Box("Obstacle", center, size, Layers::kBarrier);
    auto& info = o.AddComponent<BarrierInformation>();
    info.supportSkis = supportSkis;
    return o;
  }
  std::vector<std::string> States() const {
    std::vector<std::string> out;
    for (const Json* e : Events("hoverboard")) out.push_back((*e)["state"].AsString());
    return out;
  }
  // Reads the sparks of the board being ridden, not those of the template, and gives null while
  // the hero has no model.
  PlaySparksSkis* Sparks() const {
    GameObject* board = hero->skisNow.get();
    return board ? board->GetComponent<PlaySparksSkis>() : nullptr;
  }

  GameObject* bone = nullptr;
};

// The lookup by idSkis gives null for an unknown code. The fallback to the first board belongs to
// SelectedSkisTemplate, which the next test covers.
TEST_F(Board, FindsTheChosenTemplateByItsCode) {
  EXPECT_EQ(FindSkisTemplate("001"), hero->mySkis.get());
  EXPECT_EQ(FindSkisTemplate("002"), nullptr);
}

TEST_F(Board, ARunRidesTheBoardSelectedSinceTheSceneWasBuilt) {
  Engine::BuildScope build(engine);
  GameObject& other = engine.Clone(*hero->mySkis);
  other.GetComponent<SkisController>()->idSkis = "002";
  Modules::listSkisUse.emplace_back(&other);
  EXPECT_EQ(SelectedSkisTemplate(), Modules::listSkisUse[0].get()) << "001 is selected";
  Modules::codeSkisUse = "002";
  auto& page = engine.CreateObject("CamContent").AddComponent<PageMainGame>();
  // Changing codeSkisUse alone leaves the hero on its old template; this call is what carries the
  // selection over to hero->mySkis.
  page.SetupCharacterPlay();
  EXPECT_EQ(hero->mySkis.get(), &other);
  Modules::codeSkisUse = "999";
  EXPECT_EQ(SelectedSkisTemplate(), Modules::listSkisUse[0].get()) << "an unknown code rides the first";
}

TEST_F(Board, TheDoubleTapPutsTheChosenBoardUnderTheFeetAndItsEndTakesItOff) {
  hero->UseSkis();
  ASSERT_TRUE(Modules::useSkis);
  EXPECT_EQ(Modules::totalSkis, 1);
  GameObject* model = hero->skisNow.get();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->name(), "Skis");
  EXPECT_EQ(model->transform().parent(), &bone->transform()) << "attached to the body's bone";
  EXPECT_EQ(model->transform().localPosition(), Vec3(0, 0.1f, 0));
  EXPECT_TRUE(model->activeInHierarchy());
  hero->RemoveSkisItem(true);
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
  // The flag and the running clip are checked right after the removal, but the bone is only
  // searched for the model once a frame has passed.
  Run(1);
  EXPECT_EQ(bone->FindChild("Skis"), nullptr);
  EXPECT_EQ(States(), (std::vector<std::string>{"start", "end"}));
}

// The record made in SetUp names the hero's original body code, so "N99" matches nothing. The ride
// still starts, and its start event reports that there is no model.
TEST_F(Board, WithoutARecordForTheBodyTheBoardWorksWithoutAModel) {
  hero->codeBody = "N99";
  hero->UseSkis();
  EXPECT_TRUE(Modules::useSkis);
  EXPECT_EQ(hero->skisNow.get(), nullptr);
  EXPECT_FALSE((*Events("hoverboard")[0])["boardModel"].AsBool());
}

TEST_F(Board, NoBoardIsCalledWithoutOneLeftOrDuringAFlightOrTheBonusRoad) {
  struct Case {
    const char* name;
    bool* flag;
    int boards;
  };
  // The first row has no flag and is refused for its count of 0. The others hold 2 boards, so only
  // the raised flag can be the reason for the refusal.
  const Case cases[] = {{"no board left", nullptr, 0},
                        {"trampoline", &Modules::useJumper, 2},
                        {"jetpack", &Modules::useRocket, 2},
                        {"hoverbike", &Modules::useCable, 2},
                        {"bonus road", &Modules::useBonus, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Modules::totalSkis = c.boards;
    if (c.flag) *c.flag = true;
    hero->UseSkis();
    EXPECT_FALSE(Modules::useSkis);
    EXPECT_EQ(Modules::totalSkis, c.boards) << "nothing is spent";
    // The flags are static and outlive the row. One left raised would block the following rows and
    // the final call, which has to succeed.
    if (c.flag) *c.flag = false;
  }
  EXPECT_TRUE(States().empty());
  Modules::totalSkis = 1;
  hero->UseSkis();
  EXPECT_TRUE(Modules::useSkis) << "once the flight is over the board comes";
}

TEST_F(Board, ItAbsorbsExactlyOneFatalCrash) {
  hero->UseSkis();
  GameObject& first = Obstacle({0, 1.5f, 2}, {3, 3, 2});
  GameObject& far = Obstacle({0, 1.5f, 150}, {3, 3, 2});
  // The point lies at z 0.5, the front face of the runner's 1 m deep collider, and the obstacle's
  // centre is ahead at z 2, so the contact counts as head-on.
  hero->OnCollisionEnter(ContactWith(first, {0, 1, 0.5f}));
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_TRUE(far.activeSelf()) << "only the surroundings are cleared";
  EXPECT_EQ(Modules::totalSkis, 1) << "the board in hand is not spent";
  EXPECT_EQ(Modules::distanceEnemy, 2);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  // The first obstacle was switched off by the absorbed crash, so a fresh one is needed for the
  // hit that ends the run.
  GameObject& second = Obstacle({0, 1.5f, 2}, {3, 3, 2});
  hero->OnCollisionEnter(ContactWith(second, {0, 1, 0.5f}));
  EXPECT_EQ(Modules::statusGame, StatusGame::over) << "the next crash ends the run";
  EXPECT_EQ(States(), (std::vector<std::string>{"start", "absorbed", "end"}));
}

// The chaser's distance goes 1, 2, 1 and then the run ends: the absorbed catch pushes the chaser
// back to 2, the next stumble only brings it near again, and the one after that is the catch.
TEST_F(Board, ItAbsorbsExactlyOneCatch) {
  hero->UseSkis();
  ASSERT_EQ(Modules::distanceEnemy, 1);  // the chaser is near at the start: a stumble is a catch
  hero->ColliderObjectSlowSpeed();
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_FALSE(Modules::useSkis);
  EXPECT_EQ(Modules::distanceEnemy, 2);
  // Index 0 is the event of the board's start, so the absorbed catch is at index 1.
  EXPECT_EQ((*Events("hoverboard")[1])["cause"].AsString(), "catch");
  hero->ColliderObjectSlowSpeed();
  EXPECT_EQ(Modules::distanceEnemy, 1);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  hero->ColliderObjectSlowSpeed();
  EXPECT_EQ(Modules::statusGame, StatusGame::over) << "without the board the next catch ends the run";
}

TEST_F(Board, AWallRideThrowsSparksFromTheEdgeAgainstTheWall) {
  // Waiting out the chaser's recovery puts its distance at 2. A stumble would lower it to 1, which
  // the last check would notice.
  RunSeconds(Modules::timeFarEnemy + 0.1);
  hero->UseSkis();
  ASSERT_NE(Sparks(), nullptr);
  // The wall covers x from -6.5 to -3.5, clear of the runner at x 0, so the contact below is
  // handed over by hand. supportSkis is set on it for the ride.
  GameObject& wall = Obstacle({-5, 1.5f, 0}, {3, 3, 20}, true);
  hero->oldPointBefore = {0, 0, 0};
  hero->OnCollisionEnter(ContactWith(wall, {-0.5f, 1.0f, 0}));
  EXPECT_EQ((*Events("contact").back())["outcome"].AsString(), "wall_ride");
  EXPECT_EQ(hero->handleJumpSkisWall, 1);
  EXPECT_TRUE(Sparks()->parLeft->isPlaying());
  EXPECT_FALSE(Sparks()->parRight->isPlaying());
  EXPECT_TRUE(Modules::useSkis) << "a wall ride costs nothing";
  EXPECT_EQ(Modules::distanceEnemy, 2) << "nor a stumble";
}

}  // namespace
}  // namespace qm::test

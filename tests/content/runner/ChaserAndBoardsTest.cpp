// The chaser's model and clips, the police car, and the hoverboard table with its templates.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "content/characters/CharacterClips.h"
#include "content/characters/Characters.h"
#include "content/models/Figure.h"
#include "content/runner/Chaser.h"
#include "content/runner/Hoverboards.h"
#include "content/runner/RunnerTemplates.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ItemAddHero.h"
#include "game/core/Modules.h"
#include "game/runner/ChangeMeshHoverboard.h"
#include "game/runner/CheckUseSkis.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/runner/PlaySparksSkis.h"
#include "game/runner/SkisController.h"
#include "game/text/AllLanguages.h"

namespace qm::content {
namespace {

// Builds the chaser, the police car and the hoverboards and holds them against the tables they
// must agree with: the bone names, the character profiles and BoardTable. The last two tests join
// the pieces: ProvideBoardTemplates fills Modules::listSkisUse, FindSkisTemplate picks a board
// from it by code, and SetModelUseItem hangs that board on a runner's bone. The list, the selected
// code and the number of boards owned are static, so the fixture resets Modules before and after
// each test, and each test that needs templates provides them first.
class ChaserAndBoards : public ::testing::Test {
 protected:
  ChaserAndBoards() {
    engine.MakeCurrent();
    Modules::ResetToDefaults();
  }
  ~ChaserAndBoards() override { Modules::ResetToDefaults(); }
  Engine engine;
};

TEST_F(ChaserAndBoards, TheChaserIsAKitFigureWithEveryClipCutForItsOwnSpeed) {
  GameObject& chaser = BuildChaser(engine);
  for (const char* b : bone::kAll) EXPECT_NE(FindBone(chaser, b), nullptr) << b;
  auto* c = chaser.GetComponent<EnemyController>();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->aniEnemy.get(), chaser.GetComponent<anim::ClipPlayer>());
  std::set<std::string> names;
  for (const anim::ClipPtr& clip : {c->aniRun, c->aniJump, c->aniFall, c->aniStan, c->aniAttack, c->aniIdleStart}) {
    ASSERT_NE(clip, nullptr);
    // The player looks clips up by name, so two of the six sharing a name could not be told apart;
    // the set catches that.
    EXPECT_TRUE(names.insert(clip->name).second) << clip->name;
    EXPECT_TRUE(c->aniEnemy->HasClip(clip->name)) << clip->name;
  }
  // Played at its base speed, the run lasts one quick stride (cut, like the runner's, so its soles
  // keep to the ground) and the jump the runner's time in the air.
  EXPECT_EQ(c->numEditSpeed, tempo::kBase) << "the runner's pace is the chaser's";
  // Dividing a clip's length by the playing speed gives the seconds it lasts on screen: a clip of
  // 3 s at speed 10 takes 0.3 s, inside the limits of 0.07 and 0.45. A change to numEditSpeed
  // therefore needs the clips cut anew.
  EXPECT_GE(c->aniRun->length / c->numEditSpeed, 0.07f);
  EXPECT_LE(c->aniRun->length / c->numEditSpeed, 0.45f);
  EXPECT_NEAR(c->aniJump->length / c->numEditSpeed, tempo::kJumpSeconds, 1e-4f);
  EXPECT_EQ(c->aniRun->wrapMode, anim::WrapMode::Loop);
  EXPECT_EQ(c->aniAttack->wrapMode, anim::WrapMode::Once);
  // Both values are negative, as the next check completes: the chaser stays behind the runner at
  // either distance, and the far one is the more negative.
  EXPECT_LT(c->pointZFar, c->pointZNear) << "far is further behind";
  EXPECT_LT(c->pointZNear, 0.0f);
  // Taller than every runner, so it reads as the grown-up after them.
  for (int i = 0; i < kCharacterCount; ++i) {
    GameObject& runner = BuildCharacter(engine, i);
    EXPECT_GT(FindBone(chaser, bone::kHead)->transform().position().y,
              FindBone(runner, bone::kHead)->transform().position().y)
        << CharacterProfiles()[static_cast<size_t>(i)].name;
  }
}

TEST_F(ChaserAndBoards, ThePoliceCarFlashesItsLights) {
  GameObject& car = BuildPoliceCar(engine);
  auto* player = car.GetComponent<anim::ClipPlayer>();
  ASSERT_NE(player, nullptr);
  engine.Frame(0.1);
  EXPECT_TRUE(player->IsPlaying());
  // The flashing is read from the lamp's scale, copied here and compared 0.3 s later. A clip that
  // came back to the same scale after exactly that time would look still, so mind these two times
  // when changing its length.
  const Vec3 red = car.FindChild("LightRed")->transform().localScale();
  engine.Frame(0.3);
  EXPECT_NE(car.FindChild("LightRed")->transform().localScale(), red);
}

TEST_F(ChaserAndBoards, AtLeastSixBoardsWithTheirOwnCodesLooksAndTrails) {
  const auto& table = BoardTable();
  ASSERT_GE(table.size(), 6u);
  EXPECT_EQ(table[0].idSkis, "001") << "the board a new player has";
  std::set<std::string_view> ids;
  // A look is the shape together with the deck's colour, so two boards may share one of them but
  // not both. Trails are stricter: the starting colour alone must differ from board to board.
  std::set<std::tuple<int, float, float, float>> looks;
  std::set<std::tuple<float, float, float>> trails;
  for (size_t i = 0; i < table.size(); ++i) {
    const BoardLook& b = table[i];
    EXPECT_TRUE(ids.insert(b.idSkis).second) << b.idSkis;
    EXPECT_EQ(BoardIndexById(b.idSkis), static_cast<int>(i));
    looks.insert({static_cast<int>(b.shape), b.deck.r, b.deck.g, b.deck.b});
    trails.insert({b.trailFrom.r, b.trailFrom.g, b.trailFrom.b});
  }
  EXPECT_EQ(looks.size(), table.size()) << "no two boards look alike";
  EXPECT_EQ(trails.size(), table.size());
  // An unknown code is an ordinary answer, -1, while building a board from an index past the table
  // throws.
  EXPECT_EQ(BoardIndexById("999"), -1);
  EXPECT_THROW(BuildBoard(engine, static_cast<int>(table.size())), std::out_of_range);
}

// The character page shows a board with its description; the description opens with the board's
// name, which stays the same in every language.
TEST_F(ChaserAndBoards, EveryBoardHasItsOwnDescriptionOpeningWithItsName) {
  std::set<int> notes;
  for (int i = 0; i < kBoardCount; ++i) {
    const BoardLook& look = BoardTable()[static_cast<size_t>(i)];
    SCOPED_TRACE(std::string(look.idSkis));
    // The two range checks stop the test before noteSkis is used as an index into the descriptions
    // below.
    ASSERT_GE(look.noteSkis, 0);
    ASSERT_LT(look.noteSkis, static_cast<int>(AllLanguages::heroInfoHoverboard.size()));
    EXPECT_TRUE(notes.insert(look.noteSkis).second) << "two boards with one description";
    const LangText& note = AllLanguages::heroInfoHoverboard[static_cast<size_t>(look.noteSkis)];
    for (size_t language = 0; language < AllLanguages::languageCount; ++language) {
      const std::string_view text = note[language];
      // The name is everything before the first line break: "Name\nmore" yields "Name". Without a
      // break, find returns npos and substr keeps the whole text, so a description of one line has
      // to be the name alone.
      EXPECT_EQ(text.substr(0, text.find('\n')), look.name) << AllLanguages::listLangShort[language];
    }
    EXPECT_EQ(BuildBoard(engine, i).GetComponent<SkisController>()->noteSkis, look.noteSkis);
  }
}

TEST_F(ChaserAndBoards, EveryBoardTemplateCarriesItsShopDataTrailSparksAndAPlaceOnEveryBody) {
  for (int i = 0; i < kBoardCount; ++i) {
    const BoardLook& look = BoardTable()[static_cast<size_t>(i)];
    SCOPED_TRACE(std::string(look.idSkis));
    GameObject& board = BuildBoard(engine, i);
    EXPECT_EQ(board.name(), BoardTemplateName(look.idSkis));
    ASSERT_NE(board.GetComponent<SkisController>(), nullptr);
    EXPECT_EQ(board.GetComponent<SkisController>()->idSkis, look.idSkis);
    const auto* trail = board.FindChild("Trail")->GetComponent<ParticleSystem>();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->loop);
    const auto* sparks = board.GetComponent<PlaySparksSkis>();
    ASSERT_NE(sparks, nullptr);
    ASSERT_TRUE(sparks->parLeft && sparks->parRight);
    EXPECT_FALSE(sparks->parLeft->playOnAwake);
    EXPECT_LT(sparks->parLeft->transform().localPosition().x, 0.0f) << "the left edge is -x";
    const auto* item = board.GetComponent<ItemAddHero>();
    ASSERT_NE(item, nullptr);
    for (const CharacterProfile& p : CharacterProfiles()) {
      // The place on the body is looked up by the character's codeBody. A new character with a new
      // body code needs an entry on every board, or this lookup gives null.
      const SetupItemBody* setup = item->FindSetup(p.codeBody);
      ASSERT_NE(setup, nullptr) << p.name;
      EXPECT_EQ(setup->nameBoneAdd, bone::kBoard);
    }
  }
}

TEST_F(ChaserAndBoards, TheRunnerRidesTheChosenBoardUnderItsFeet) {
  ProvideBoardTemplates(engine);
  ASSERT_EQ(Modules::listSkisUse.size(), static_cast<size_t>(kBoardCount));
  ProvideBoardTemplates(engine);
  EXPECT_EQ(Modules::listSkisUse.size(), static_cast<size_t>(kBoardCount)) << "listed once";
  EXPECT_FALSE(Modules::listSkisUse[0]->activeInHierarchy()) << "templates are not shown";
  GameObject* chosen = FindSkisTemplate("004");
  ASSERT_NE(chosen, nullptr);
  GameObject& runner = BuildRunner(engine, 2);
  auto* hero = runner.GetComponent<HeroController>();
  // The template itself is inactive, yet the model returned must be active and sit directly under
  // the Board bone, with its trail showing and the chosen code still on it.
  GameObject* ridden = Modules::SetModelUseItem(runner, hero->codeBody, *chosen, "Skis", true);
  ASSERT_NE(ridden, nullptr);
  EXPECT_EQ(ridden->transform().parent(), &FindBone(runner, bone::kBoard)->transform());
  EXPECT_TRUE(ridden->activeInHierarchy());
  EXPECT_EQ(ridden->GetComponent<SkisController>()->idSkis, "004");
  EXPECT_TRUE(ridden->FindChild("Trail")->activeInHierarchy());
}

TEST_F(ChaserAndBoards, ARunnerCarriesTheSelectedBoardOnItsBackWhileItOwnsBoardsAndRidesNone) {
  ProvideBoardTemplates(engine);
  // The selected code and the number owned are set before the runner is built, so the carried
  // board has the right look from its first frame.
  Modules::codeSkisUse = "003";
  Modules::totalSkis = 1;
  GameObject& runner = BuildRunner(engine, 0);
  auto* check = runner.GetComponent<CheckUseSkis>();
  ASSERT_NE(check, nullptr);
  // One pointer serves the whole test, because the carried board is switched on and off rather
  // than destroyed and rebuilt. The switch is made during a frame, so each change of state below
  // is followed by Frame before activeSelf is read.
  GameObject* carried = check->meshShowSkis.get();
  ASSERT_NE(carried, nullptr);
  EXPECT_EQ(carried->transform().parent(), &FindBone(runner, bone::kBack)->transform());
  engine.Frame(0.05);
  ASSERT_TRUE(carried->activeSelf());
  const auto* renderer = carried->GetComponent<MeshRenderer>();
  // Equal mesh pointers identify the board. BoardMeshes is indexed like BoardTable, so the two
  // must stay in the same order.
  EXPECT_EQ(renderer->mesh, BoardMeshes()[static_cast<size_t>(BoardIndexById("003"))].mesh) << "the selected board";
  // Riding: the board hangs from the Board bone instead.
  GameObject* ridden = Modules::SetModelUseItem(runner, runner.GetComponent<HeroController>()->codeBody,
                                                *FindSkisTemplate("003"), "Skis", true);
  ASSERT_NE(ridden, nullptr);
  engine.Frame(0.05);
  EXPECT_FALSE(carried->activeSelf());
  engine.Destroy(*ridden);
  // Two frames leave room for the ridden board to be gone before CheckUseSkis looks again,
  // whichever of the two comes first within a frame.
  engine.Frame(0.05);
  engine.Frame(0.05);
  EXPECT_TRUE(carried->activeSelf());
  Modules::totalSkis = 0;
  engine.Frame(0.05);
  EXPECT_FALSE(carried->activeSelf()) << "no board owned";
  // A code without a board leaves the model's look as it was.
  Modules::codeSkisUse = "404";
  ChangeMeshHoverboard* change = carried->FindChild("MeshHolder")->GetComponent<ChangeMeshHoverboard>();
  // Called directly, since the carried board is inactive at this point. False reports that no
  // board has the code, and the mesh must still be that of "003".
  EXPECT_FALSE(change->ApplySelectedBoard());
  EXPECT_EQ(renderer->mesh, BoardMeshes()[static_cast<size_t>(BoardIndexById("003"))].mesh);
}

}  // namespace
}  // namespace qm::content

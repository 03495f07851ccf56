/*
 * Checks the static helpers of Modules that need no saved profile: number parsing and formatting,
 * item durations, swipe sensitivity, and the search, attachment, hiding and relayering of objects
 * in a character's tree. The helpers work on static fields and on objects owned by an engine, so
 * each test builds its own engine, makes it current and then resets the fields. A second fixture
 * adds a small skeleton and an item template on top of that.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "game/core/ItemAddHero.h"
#include "game/core/Modules.h"
#include "game/core/SwipeDistanceOwner.h"

namespace qm {
namespace {

class ModulesHelpers : public ::testing::Test {
 protected:
  ModulesHelpers() {
    engine.MakeCurrent();
    Modules::ResetToDefaults();
  }
  // The body of a destructor runs before the members go, so references held by Modules are cleared
  // while the engine still exists.
  ~ModulesHelpers() override { Modules::ResetToDefaults(); }
  Engine engine;
};

// Each character adds its distance from '0' to ten times the value so far: "250" goes 2, 25, 250.
// Leading zeros therefore change nothing, and other characters are not rejected but counted as odd
// digits.
TEST_F(ModulesHelpers, IntParseFastReadsDigitsWithoutSignOrCheck) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"", 0},
      {"0", 0},
      {"7", 7},
      {"250", 250},
      {"007", 7},
      {"5000", 5000},
      {"-5", -25},  // '-' counts as the digit -3: (-3) * 10 + 5
      {"1.5", 85},  // '.' is the digit -2: (1 * 10 - 2) * 10 + 5
      {"2147483647", INT_MAX},
      {"2147483648", INT_MIN},  // wraps as 32-bit arithmetic does
  };
  for (const Case& c : cases) EXPECT_EQ(Modules::IntParseFast(c.text), c.value) << c.text;
}

TEST_F(ModulesHelpers, SecondsToTimePerFrameRoundsUpToWholeSteps) {
  EXPECT_EQ(Modules::SecondsToTimePerFrame(0), 0);
  EXPECT_EQ(Modules::SecondsToTimePerFrame(1), 50);
  EXPECT_EQ(Modules::SecondsToTimePerFrame(5), 250);
  EXPECT_EQ(Modules::SecondsToTimePerFrame(37), 1850);
  engine.time().fixedDeltaTime = 0.03f;
  EXPECT_EQ(Modules::SecondsToTimePerFrame(1), 34);
  // An exact multiple must not gain a step. 0.03f lies slightly below 0.03, so the quotient in
  // double precision is just over 100 and rounding that up would give 101.
  EXPECT_EQ(Modules::SecondsToTimePerFrame(3), 100);
}

// The six levels all differ, so a kind that read the wrong one would give a wrong pair. The first
// five rows fit 5 + 3 * level and 10 + 3 * level, for example 11 and 16 for the magnet at level 2.
// Kinds without a pair of their own share 28 and 30 with the hoverboard.
TEST_F(ModulesHelpers, GetTimeItemUsePicksThePairAndLevelOfTheKind) {
  Modules::levelUpgradePower = 1;
  Modules::levelUpgradeMagnet = 2;
  Modules::levelUpgradeRocket = 3;
  Modules::levelUpgradeXPoint = 4;
  Modules::levelUpgradeCable = 5;
  Modules::levelUpgradeSkis = 6;
  struct Case {
    TypeItems kind;
    Vec2 expected;
  } cases[] = {
      {TypeItems::sneaker, {8, 13}}, {TypeItems::magnet, {11, 16}},    {TypeItems::jetpack, {14, 19}},
      {TypeItems::xpoint, {17, 22}}, {TypeItems::hoverbike, {20, 25}}, {TypeItems::hoverboard, {28, 30}},
      {TypeItems::coin, {28, 30}},   {TypeItems::headStart, {28, 30}}, {TypeItems::endTunner, {28, 30}},
  };
  for (const Case& c : cases) {
    const Vec2 t = Modules::GetTimeItemUse(c.kind);
    EXPECT_FLOAT_EQ(t.x, c.expected.x) << static_cast<int>(c.kind);
    EXPECT_FLOAT_EQ(t.y, c.expected.y) << static_cast<int>(c.kind);
  }
}

// Stands in for the main page. Offsets are added to the fixed origin distances and not to the
// current ones, so repeated updates do not pile up.
class SwipePage : public ComponentOf<SwipePage>, public SwipeDistanceOwner {
 public:
  float originSwipeDistX = 50, originSwipeDistY = 40;
  float minSwipeDistX = 0, minSwipeDistY = 0;
  void ApplySwipeOffset(int offset) override {
    minSwipeDistX = originSwipeDistX + offset;
    minSwipeDistY = originSwipeDistY + offset;
  }
};

// The offset is (50 - sensitivity) / 5 rounded to the nearest whole number: 57 gives -1.4 and so
// -1, 53 gives -0.6 and also -1, 42 gives 1.6 and so 2. A higher sensitivity shortens the swipe
// that is needed.
TEST_F(ModulesHelpers, SensitivityMovesTheSwipeDistances) {
  struct Case {
    int sensitivity, offset;
  } cases[] = {{0, 10}, {50, 0}, {60, -2}, {100, -10}, {55, -1}, {57, -1}, {53, -1}, {47, 1}, {42, 2}};
  for (const Case& c : cases) EXPECT_EQ(Modules::SensitivityOffset(c.sensitivity), c.offset) << c.sensitivity;

  Modules::UpdateValueSensitivity();  // no main page yet: nothing to do
  GameObject& page = engine.CreateObject("PageMainGame");
  Modules::pageMainGame = &page.AddComponent<SwipePage>();
  Modules::UpdateValueSensitivity();
  const SwipePage& p = *page.GetComponent<SwipePage>();
  // An offset of -2, as for sensitivity 60, applies to both axes: 50 - 2 and 40 - 2.
  EXPECT_FLOAT_EQ(p.minSwipeDistX, 48);
  EXPECT_FLOAT_EQ(p.minSwipeDistY, 38);
  Modules::valueSensitivity = 0;
  Modules::UpdateValueSensitivity();
  // Counted from the origin, 50 + 10; adding to the previous 48 would give 58.
  EXPECT_FLOAT_EQ(p.minSwipeDistX, 60);
}

// Character: Root > Hips > (Spine > Hand_R, Leg_L > Foot_L), Hand_R also directly under Root later.
class ModelHelpers : public ModulesHelpers {
 protected:
  // Creation order sets the child order. Hips comes before the second Hand_R, so the deeper hand
  // is met first in a depth-first walk although the other is nearer to the root.
  ModelHelpers() {
    root = &engine.CreateObject("Hero");
    GameObject& hips = engine.CreateObject("Hips", root);
    GameObject& spine = engine.CreateObject("Spine", &hips);
    handDeep = &engine.CreateObject("Hand_R", &spine);
    GameObject& leg = engine.CreateObject("Leg_L", &hips);
    engine.CreateObject("Foot_L", &leg);
    handShallow = &engine.CreateObject("Hand_R", root);
    board = &engine.CreateObject("BoardTemplate");
    // A template scale other than 1 shows whether the record's scale is multiplied in or replaces
    // it.
    board->transform().SetLocalScale({2, 2, 2});
    auto& item = board->AddComponent<ItemAddHero>();
    // A record holds the hero code, the bone name, and the position, angles and scale of the item
    // on that bone. The second one names a bone the skeleton lacks.
    item.setupItem.emplace_back("001", "Foot_L", Vec3{0, 0.1f, 0}, Vec3{0, 90, 0}, Vec3{1, 0.5f, 3});
    item.setupItem.emplace_back("002", "NoSuchBone", Vec3{0}, Vec3{0}, Vec3{1});
  }
  GameObject* root;
  GameObject* handDeep;
  GameObject* handShallow;
  GameObject* board;
};

TEST_F(ModelHelpers, DescendantSearchIsDepthFirstInChildOrder) {
  // A breadth-first search would return handShallow here.
  EXPECT_EQ(Modules::FindDescendant(*root, "Hand_R"), handDeep);
  EXPECT_EQ(Modules::FindDescendant(*root, "Foot_L")->name(), "Foot_L");
  EXPECT_EQ(Modules::FindDescendant(*root, "Hero"), nullptr);  // the object itself is not searched
  EXPECT_EQ(Modules::FindDescendant(*root, "Tail"), nullptr);
  handDeep->SetActive(false);
  EXPECT_EQ(Modules::FindDescendant(*root, "Hand_R"), handDeep);  // hidden objects are found too
}

TEST_F(ModelHelpers, SetModelUseItemAttachesACopyToTheBoneOfTheBody) {
  GameObject* copy = Modules::SetModelUseItem(*root, "001", *board, "SkisNow", true);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, board);
  EXPECT_EQ(copy->name(), "SkisNow");
  EXPECT_EQ(copy->parentObject()->name(), "Foot_L");
  EXPECT_TRUE(copy->activeSelf());
  const Transform& t = copy->transform();
  EXPECT_FLOAT_EQ(t.localPosition().y, 0.1f);
  EXPECT_NEAR(t.localEulerAngles().y, 90.0f, 1e-3);
  // Template scale times record scale, axis by axis: 2 * 1, 2 * 0.5, 2 * 3.
  EXPECT_FLOAT_EQ(t.localScale().x, 2.0f);
  EXPECT_FLOAT_EQ(t.localScale().y, 1.0f);
  EXPECT_FLOAT_EQ(t.localScale().z, 6.0f);
  EXPECT_NE(copy->GetComponent<ItemAddHero>(), nullptr);

  // With false as the last argument the record's scale is ignored and the copy keeps the
  // template's 2.
  GameObject* unscaled = Modules::SetModelUseItem(*root, "001", *board, "Other", false);
  ASSERT_NE(unscaled, nullptr);
  EXPECT_FLOAT_EQ(unscaled->transform().localScale().z, 2.0f);
}

TEST_F(ModelHelpers, SetModelUseItemGivesNoneWithoutARecordOrBone) {
  const size_t before = engine.objectCount();
  EXPECT_EQ(Modules::SetModelUseItem(*root, "003", *board, "SkisNow", true), nullptr);  // no record
  EXPECT_EQ(Modules::SetModelUseItem(*root, "002", *board, "SkisNow", true), nullptr);  // no bone
  GameObject& plain = engine.CreateObject("NoItemAddHero");
  EXPECT_EQ(Modules::SetModelUseItem(*root, "001", plain, "SkisNow", true), nullptr);
  // The one extra object is the plain template made above. A failed call must not leave a copy
  // behind in the scene.
  EXPECT_EQ(engine.objectCount(), before + 1);
}

TEST_F(ModelHelpers, RemoveAndHideFindTheModelByName) {
  ASSERT_NE(Modules::SetModelUseItem(*root, "001", *board, "SkisNow", true), nullptr);
  GameObject* hidden = Modules::HideModelUseItem(*root, "SkisNow");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_EQ(Modules::HideModelUseItem(*root, "Nothing"), nullptr);
  // The handle turns false once its object is destroyed, which a raw pointer could not tell. A
  // frame runs before the check, so the removal need not be immediate.
  Ref<GameObject> handle(hidden);
  Modules::RemoveModelUseItem(*root, "SkisNow");
  Modules::RemoveModelUseItem(*root, "Nothing");
  engine.Frame(0.02);
  EXPECT_FALSE(handle);
  EXPECT_EQ(Modules::FindDescendant(*root, "SkisNow"), nullptr);
}

class FakeRenderer : public ComponentOf<FakeRenderer> {};

TEST_F(ModelHelpers, SetAllRendererSkipsStoppedSubtrees) {
  std::vector<FakeRenderer*> all;
  // The order of this list is the order of the flags expected below: Hero, Hips, Spine, deep hand,
  // Leg_L, Foot_L, shallow hand.
  for (GameObject* g : {root, Modules::FindDescendant(*root, "Hips"), Modules::FindDescendant(*root, "Spine"), handDeep,
                        Modules::FindDescendant(*root, "Leg_L"), Modules::FindDescendant(*root, "Foot_L"), handShallow})
    all.push_back(&g->AddComponent<FakeRenderer>());
  const std::vector<std::string> stop = {"Spine"};
  Modules::SetAllRenderer<FakeRenderer>(*root, stop, false);
  std::vector<bool> enabled;
  for (FakeRenderer* r : all) enabled.push_back(r->enabled());
  // The stopped object itself is skipped along with all below it, so Spine and the deep hand stay
  // on. The shallow hand has the same name but hangs from the root, so it goes off.
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, true, false, false, false}));
  Modules::SetAllRenderer<FakeRenderer>(*root, {}, true);
  for (FakeRenderer* r : all) EXPECT_TRUE(r->enabled());
}

TEST_F(ModelHelpers, SetLayerWithOrWithoutChildren) {
  Modules::SetLayer(*root, 8, false);
  EXPECT_EQ(root->layer(), 8);
  EXPECT_EQ(handDeep->layer(), 0);
  Modules::SetLayer(*root, 9, true);
  EXPECT_EQ(handDeep->layer(), 9);
  EXPECT_EQ(handShallow->layer(), 9);
  Modules::SetLayer(*root, "ZEP-Hero", true);
  EXPECT_EQ(handDeep->layer(), Layers::NameToLayer("ZEP-Hero"));
  EXPECT_THROW(Modules::SetLayer(*root, "ZEP-Nowhere", true), std::invalid_argument);
  // An unknown layer name throws before the root is touched, so it keeps its earlier layer.
  EXPECT_EQ(root->layer(), Layers::NameToLayer("ZEP-Hero"));
}

TEST_F(ModulesHelpers, EncodingsOfSavedNumbers) {
  EXPECT_EQ(Modules::FormatBestScore(100.0f), "100");
  // Halves go to the even neighbour: 100.5 becomes 100 and 101.5 becomes 102.
  EXPECT_EQ(Modules::FormatBestScore(100.5f), "100");
  EXPECT_EQ(Modules::FormatBestScore(101.5f), "102");
  EXPECT_EQ(Modules::FormatBestScore(1234.4f), "1234");
  EXPECT_EQ(Modules::FormatThousandths(-1.5f), "-1500");
  EXPECT_EQ(Modules::FormatThousandths(2.25f), "2250");
  EXPECT_EQ(Modules::FormatThousandths(0.0f), "0");
  EXPECT_FLOAT_EQ(Modules::ParseThousandths("-1500"), -1.5f);
  EXPECT_FLOAT_EQ(Modules::ParseThousandths("2250"), 2.25f);
  // A stray '-' between the digits is skipped: 1500 is read, made negative once and divided by
  // 1000.
  EXPECT_FLOAT_EQ(Modules::ParseThousandths("-15-00"), -1.5f);
  EXPECT_FLOAT_EQ(Modules::ParseThousandths(""), 0.0f);
  EXPECT_EQ(Modules::JoinList({"001", "004", "002"}), "001;004;002");
  EXPECT_EQ(Modules::SplitList("001;004;002"), (std::vector<std::string>{"001", "004", "002"}));
  EXPECT_EQ(Modules::SplitList("001"), (std::vector<std::string>{"001"}));
  // Day, month, year, without leading zeros.
  EXPECT_EQ(Modules::FormatDay(DateTime{2026, 3, 4, 9, 5, 0, 0}), "4;3;2026");
}

TEST_F(ModulesHelpers, ResetToDefaultsRestoresTheFreshInstall) {
  // One number, one list, the phase and one object reference are changed, so each kind of field
  // has to be restored.
  Modules::totalKey = 99;
  Modules::listHeroUnlock.push_back("002");
  Modules::statusGame = StatusGame::play;
  Modules::mainCharacter = &engine.CreateObject("Runner");
  Modules::ResetToDefaults();
  EXPECT_EQ(Modules::totalKey, 10);
  EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_FALSE(Modules::mainCharacter);
  EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f);
  EXPECT_FLOAT_EQ(Modules::KTCScenes.y, 800.0f);
  EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
  EXPECT_TRUE(Modules::allowUseHoverbike);
}

}  // namespace
}  // namespace qm

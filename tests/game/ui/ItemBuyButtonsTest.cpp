// The in-run consumable buttons on the runner's small lane world: which buttons the start of play
// makes and where, the head start's lock, spending one, the last one closing and the button above
// falling into its place, the first-run guide's rules, and the buttons made anew by a reward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runner/PowerUpFixture.h"
#include "game/core/ProfileKeys.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/ButtonItemBuy.h"
#include "game/ui/PageMainGame.h"

namespace qm::test {
namespace {

// Runs the consumable buttons against a real run and reads the results from Modules, the saved
// profile and the button objects. StartPlay sets the owned counts and has the page make the
// buttons under Modules::containButtonBuy, where Button finds them by code. They drop onto each
// other as physics bodies, so heights mean something only after Settle. The constructor builds the
// page, column, template and guide panel, while the runner itself arrives with the first
// StartPlay.
class ItemBuyButtons : public PowerUpWorld {
 protected:
  ItemBuyButtons() {
    Engine::BuildScope build(engine);
    page = &engine.CreateObject("CamContent").AddComponent<PageMainGame>();
    Modules::containButtonBuy = &StackColumn("ContainButtonBuy", -60.0f);
    page->panelShowBuyItems = &ButtonTemplate();
    guide = &engine.CreateObject("PanelGameGuide");
    guide->AddComponent<ui::RectTransform>();
    guideText = &Child(*guide, "TextGuide").AddComponent<ui::Text>();
    guideIcon = &Child(*guide, "IconItemBuy").AddComponent<ui::Image>();
    Modules::panelGameGuide = guide;
  }

  GameObject& Child(GameObject& parent, const char* name) {
    GameObject& o = engine.CreateObject(name, &parent);
    o.AddComponent<ui::RectTransform>();
    return o;
  }
  // The template's contract: "Icon", "Number", "IconLock" with a child; it closes with the
  // standard animation, whose end calls AddForeDown.
  GameObject& ButtonTemplate() {
    // The child names matter, because Number and Locked look these objects up by name.
    GameObject& button = engine.CreateObject("PanelShowBuyItems");
    button.AddComponent<ui::RectTransform>();
    Child(button, "Icon").AddComponent<ui::Image>();
    Child(button, "Number").AddComponent<ui::Text>();
    GameObject& lock = Child(button, "IconLock");
    lock.AddComponent<ui::Image>();
    Child(lock, "Padlock").AddComponent<ui::Image>();
    button.AddComponent<ButtonItemBuy>();
    // The body is 120 high, which is why a second button comes to rest 120 above the first one at
    // 0.
    button.AddComponent<HudStackBody>().size = {100.0f, 120.0f};
    anim::DialogAnimation style;
    // Without this event the end of the closing animation would not call AddForeDown, and the
    // button above would not get its push into the freed place.
    style.closeEvents = {"AddForeDown"};
    anim::DialogController::Attach(button, style);
    // The template stays hidden, so the buttons made from it have to be switched on to be counted
    // by Buttons.
    button.SetActive(false);
    return button;
  }

  // A run in play with these consumables, its buttons made as the page makes them. The runner's
  // ceiling check finds open sky within half a second and unlocks the head start.
  void StartPlay(int headStarts, int boosters) {
    // The run is set up once, so a test can call StartPlay again after a reset, as the loop over
    // the cases does.
    if (!hero) SetUpRun();
    Modules::statusGame = StatusGame::play;
    Modules::totalHeadStart = headStarts;
    Modules::totalScoreBooster = boosters;
    // Must come after the counts, since they decide which buttons are made and what number each
    // shows.
    page->CreateButtonItemBuys();
  }
  // Half a second covers both the fall of the buttons and the ceiling check that unlocks the head
  // start.
  void Settle() { RunSeconds(0.5); }

  // Skips children that are hidden or waiting to be destroyed. A closed or replaced button can
  // remain under the column for a while and would otherwise be counted beside its successor.
  std::vector<ButtonItemBuy*> Buttons() const {
    std::vector<ButtonItemBuy*> out;
    for (Transform* child : Modules::containButtonBuy->transform().children())
      if (auto* b = child->gameObject().GetComponent<ButtonItemBuy>();
          b && !child->gameObject().destroyPending() && child->gameObject().activeSelf())
        out.push_back(b);
    return out;
  }
  // Returns null when no visible button has the code. Tests that dereference the result directly
  // rely on having just made that button.
  ButtonItemBuy* Button(std::string_view code) const {
    for (ButtonItemBuy* b : Buttons())
      if (b->codeItem == code) return b;
    return nullptr;
  }
  static std::string Number(const ButtonItemBuy& b) {
    return b.gameObject().FindChild("Number")->GetComponent<ui::Text>()->text();
  }
  // The lock image and its child must both be on, so hiding either one reads as unlocked.
  static bool Locked(const ButtonItemBuy& b) {
    GameObject* lock = b.gameObject().FindChild("IconLock");
    return lock->activeSelf() && lock->FindChild("Padlock")->activeSelf();
  }
  static float Height(const ButtonItemBuy& b) { return b.transform().localPosition().y; }
  // std::stoi throws on text that does not start with a number, so an empty save fails the test
  // instead of passing as 0.
  static int Saved(std::string_view key) { return std::stoi(SaveLoadData::LoadData(key)); }

  PageMainGame* page = nullptr;
  GameObject* guide = nullptr;
  ui::Text* guideText = nullptr;
  ui::Image* guideIcon = nullptr;
};

TEST_F(ItemBuyButtons, TheStartOfPlayMakesAButtonPerConsumableOwnedInItsPlace) {
  struct Case {
    int headStarts, boosters;
    float headStartY, boosterY;  // -1: no such button
  };
  // With 2 head starts and 4 boosters the head start lies at 0 and the booster on top at 120. With
  // boosters alone, the booster takes the place at 0. Real heights are not negative, which leaves
  // -1 free to mean that no button is expected.
  const Case cases[] = {{3, 0, 0, -1}, {0, 2, -1, 0}, {2, 4, 0, 120}, {0, 0, -1, -1}};
  for (const Case& c : cases) {
    StartPlay(c.headStarts, c.boosters);
    const std::string label = std::to_string(c.headStarts) + " head starts, " + std::to_string(c.boosters);
    // The pointers are taken before Settle and used after it, so the buttons must remain the same
    // objects while they fall.
    ButtonItemBuy* head = Button(ButtonItemBuy::kHeadStart);
    ButtonItemBuy* booster = Button(ButtonItemBuy::kScoreBooster);
    ASSERT_EQ(head != nullptr, c.headStartY >= 0) << label;
    ASSERT_EQ(booster != nullptr, c.boosterY >= 0) << label;
    if (head) {
      EXPECT_TRUE(Locked(*head)) << "locked until the runner finds open sky";
    }
    Settle();
    if (head) {
      EXPECT_NEAR(Height(*head), c.headStartY, 1.0f) << label;
      EXPECT_EQ(Number(*head), std::to_string(c.headStarts));
      EXPECT_FALSE(Locked(*head)) << "open sky above the runner";
    }
    if (booster) {
      EXPECT_NEAR(Height(*booster), c.boosterY, 1.0f) << label;
      EXPECT_EQ(Number(*booster), std::to_string(c.boosters));
      EXPECT_FALSE(Locked(*booster)) << "nothing locks the booster";
    }
    // Clears the column for the next case, whose lookups would otherwise find these buttons. The
    // short run afterwards gives the removal time to finish.
    Modules::ResetGame();
    RunSeconds(0.1);
    EXPECT_TRUE(Buttons().empty()) << "the reset removes them";
  }
}

TEST_F(ItemBuyButtons, TheHeadStartWorksOnlyUnlockedAndInPlay) {
  StartPlay(2, 0);
  ButtonItemBuy& head = *Button(ButtonItemBuy::kHeadStart);
  head.ClickButton();  // before the first ceiling check
  EXPECT_EQ(Modules::totalHeadStart, 2) << "locked: nothing is spent";
  EXPECT_FALSE(Modules::useCable);

  // The flag is set by hand, and no frame runs from here to the end of the test, so the ceiling
  // check cannot change it between the steps.
  Modules::SetAllowHoverbike(true);
  EXPECT_FALSE(Locked(head)) << "the lock follows the flag";
  // The button is unlocked now, so the game status is the one thing left that can refuse the
  // press.
  Modules::statusGame = StatusGame::over;
  head.ClickButton();
  EXPECT_EQ(Modules::totalHeadStart, 2) << "outside play nothing is spent";

  Modules::statusGame = StatusGame::play;
  head.ClickButton();
  EXPECT_EQ(Modules::totalHeadStart, 1);
  EXPECT_EQ(Saved(profile_key::kSaveHeadStart), 1);
  EXPECT_EQ(Number(head), "1");
  EXPECT_TRUE(Modules::useCable) << "the head start's flight";
  // Spending must also start the hoverbike's timer, not just raise the flag and lower the count.
  EXPECT_NE(Timer(TypeItems::hoverbike), nullptr);

  Modules::SetAllowHoverbike(false);
  EXPECT_TRUE(Locked(head)) << "under a roof it locks again";
}

TEST_F(ItemBuyButtons, TheLastOneClosesItsButtonAndTheOneAboveFallsIntoItsPlace) {
  StartPlay(1, 2);
  Settle();
  ButtonItemBuy& booster = *Button(ButtonItemBuy::kScoreBooster);
  ASSERT_NEAR(Height(booster), 120.0f, 1.0f);
  // Read beforehand because the test is about the increase, not about the multiplier a run starts
  // with.
  const int multiplier = Modules::xPointPlayer;
  booster.ClickButton();
  EXPECT_EQ(Modules::totalScoreBooster, 1);
  EXPECT_EQ(Saved(profile_key::kSaveScoreBooster), 1);
  EXPECT_EQ(Modules::xPointPlayer, multiplier + 1) << "the booster adds one to the multiplier";

  ButtonItemBuy& head = *Button(ButtonItemBuy::kHeadStart);
  head.ClickButton();
  EXPECT_EQ(Modules::totalHeadStart, 0);
  // The closing button is still there, so without its own check a second press could take the
  // count below 0.
  head.ClickButton();
  EXPECT_EQ(Modules::totalHeadStart, 0) << "closing, it takes no more presses";
  // Long enough for the closing animation to end and for the booster to fall 120 units.
  RunSeconds(1.0);
  EXPECT_EQ(Button(ButtonItemBuy::kHeadStart), nullptr) << "its closing hides it";
  ASSERT_EQ(Buttons().size(), 1u);
  EXPECT_NEAR(Height(booster), 0.0f, 1.0f) << "the booster has fallen into the freed place";
}

TEST_F(ItemBuyButtons, DuringTheGuideOnlyTheHeadStartAtTheLastStepCountsAndEndsTheGuide) {
  Modules::gameGuide = "YES";  // no ceiling check during the guide
  StartPlay(2, 2);
  Settle();
  // With no ceiling check to do it, the head start is unlocked by hand, so that the refusal at
  // step 4 comes from the guide and not from the lock.
  Modules::SetAllowHoverbike(true);
  ButtonItemBuy& head = *Button(ButtonItemBuy::kHeadStart);
  Button(ButtonItemBuy::kScoreBooster)->ClickButton();
  EXPECT_EQ(Modules::totalScoreBooster, 2) << "the booster waits for the guide's end";
  Modules::stepGuide = 4;
  head.ClickButton();
  EXPECT_EQ(Modules::totalHeadStart, 2) << "not before the guide asks for it";

  Modules::stepGuide = ButtonItemBuy::kGuideStepOfHeadStart;
  // Panel and icon are switched on first so that the checks below can see them being switched off.
  guide->SetActive(true);
  guideIcon->SetEnabled(true);
  head.ClickButton();
  EXPECT_EQ(Modules::totalHeadStart, 1);
  EXPECT_EQ(Modules::stepGuide, 6);
  EXPECT_EQ(Modules::gameGuide, "NO");
  EXPECT_EQ(SaveLoadData::LoadData(profile_key::kSaveGameGuide), "NO") << "the guide is over for good";
  EXPECT_EQ(guideText->text(), std::string(AllLanguages::playBeginMove[Modules::indexLanguage]));
  EXPECT_FALSE(guideIcon->enabled());
  // 0.9 s falls just short of the one second and the further 0.2 s goes just past it, so both too
  // early and too late a removal would fail.
  RunSeconds(0.9);
  EXPECT_TRUE(guide->activeSelf()) << "its last words stay a second";
  RunSeconds(0.2);
  EXPECT_FALSE(guide->activeSelf());
  EXPECT_FALSE(Events("guide_removed").empty());
}

TEST_F(ItemBuyButtons, ARewardMakesThemAnewDuringARunAndOnlyRemovesThemBetweenRuns) {
  StartPlay(1, 0);
  Settle();
  ASSERT_TRUE(Modules::allowUseHoverbike);
  // The counts change without the buttons being told, as after a reward. Making them anew has to
  // pick up 3 and add the booster's button, which did not exist before.
  Modules::totalHeadStart = 3;
  Modules::totalScoreBooster = 1;
  page->ReCreateButtonItemBuys();
  RunSeconds(0.5);
  ASSERT_EQ(Buttons().size(), 2u) << "no button twice";
  EXPECT_EQ(Number(*Button(ButtonItemBuy::kHeadStart)), "3");
  EXPECT_NEAR(Height(*Button(ButtonItemBuy::kScoreBooster)), 120.0f, 1.0f);
  // StartPlay begins with the head start locked, but this call must keep the flag as it was, or a
  // reward in mid-run would take the head start away.
  EXPECT_TRUE(Modules::allowUseHoverbike) << "a reward does not lock what the sky allowed";
  EXPECT_FALSE(Locked(*Button(ButtonItemBuy::kHeadStart)));

  // Both counts are still above zero here, so it is the status alone that keeps new buttons from
  // being made.
  Modules::statusGame = StatusGame::menu;
  page->ReCreateButtonItemBuys();
  RunSeconds(0.1);
  EXPECT_TRUE(Buttons().empty()) << "the next start of play makes them";
}

}  // namespace
}  // namespace qm::test

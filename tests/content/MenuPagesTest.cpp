// The menu pages as the game builds them: every page registered and started like a player would
// reach it, the character page's rows, preview and value button over the real templates, and
// every text of every page fitting its box with no missing glyph in all eleven languages.
#include <gtest/gtest.h>

#include <string>

#include "LaunchedGame.h"
#include "content/pages/ShopCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFitCheck.h"
#include "game/core/Modules.h"
#include "game/core/ProfileKeys.h"
#include "game/runner/HeroController.h"
#include "game/runner/SkisController.h"
#include "game/text/AllLanguages.h"
#include "game/ui/ChangeImageClick.h"
#include "game/ui/PageConstructHero.h"
#include "game/ui/PageNavigation.h"
#include "game/ui/PageShopItems.h"

namespace qm::test {
namespace {

// Root node of the character page in the scene tree. Tests append child paths to it, so
// "/MainCamera" leads to the page's component and "/PanelBuyHero/ButValue" to the button that buys
// or selects.
constexpr const char* kHeroPage = "MainGame/PagesCanvas/ContainHeroConstruct";

// Shared steps for tests that drive the real pages. A test launches the game, sets the Modules
// values it needs, then calls Open, so that the page builds itself from those values. Taps go
// through Click by scene path, and results are read from the page component, from Modules and from
// the saved keys.
class MenuPagesTest : public LaunchedGame {
 protected:
  // With frames of 0.02 s, the half second that Open waits covers 25 frames, ample for the seven
  // character rows.
  MenuPagesTest() { frameSeconds = 0.02; }
  // The ASSERT macros return from this helper alone, so after a failure here the calling test
  // still goes on to its next line.
  void Open(const Ref<GameObject>& page) {
    ASSERT_TRUE(page);
    ASSERT_TRUE(pages::OpenPage(page.get(), Modules::containMainGame.get(), page->name()));
    Run(0.5);  // every row built, one entry per physics step
  }
  // The path has to name the object that carries the Button itself, not its parent or label.
  // Click() must also report success, so a button that refuses the tap fails here and not at a
  // later expectation.
  void Click(const std::string& path) {
    GameObject* object = engine().FindPath(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->GetComponent<ui::Button>()->Click()) << path;
  }
  // Looks the component up by path on each call, so the game must be launched first. The reference
  // belongs to the scene, and tests keep it while the page lives.
  PageConstructHero& HeroPage() {
    return *engine().FindPath(std::string(kHeroPage) + "/MainCamera")->GetComponent<PageConstructHero>();
  }
  // Reads the stored value back, which shows that a purchase was saved and did not merely change
  // the Modules fields.
  std::string Saved(std::string_view key) { return SaveLoadData::LoadData(key); }
  // Depth-first search by name that stops at the first match. The object passed in is not compared
  // itself, only what hangs below it.
  static bool HasDescendant(const GameObject& object, std::string_view name) {
    for (const auto& child : object.transform().children())
      if (child->gameObject().name() == name || HasDescendant(child->gameObject(), name)) return true;
    return false;
  }
  // Every shown text under the page that overflows its box, lacks a glyph or is shrunk too small,
  // as the main page's check finds them.
  std::vector<std::string> Misfits(const GameObject& root) {
    // Problems are returned as text so that comparing with an empty vector prints each one in the
    // failure message.
    std::vector<std::string> wrong;
    for (const ui::TextFitProblem& p : ui::CheckTextsFit(root)) wrong.push_back(p.Describe());
    return wrong;
  }
};

TEST_F(MenuPagesTest, EveryPageIsRegisteredAndStartsOnItsMainCamera) {
  Launch(0.5);
  // All five pages must exist with a MainCamera child, because the tests reach the page components
  // through that child.
  for (const Ref<GameObject>* page : {&Modules::containShopItem, &Modules::containOpenBox, &Modules::containHighScore,
                                      &Modules::containHeroConstruct, &Modules::containAchievement}) {
    ASSERT_TRUE(*page);
    EXPECT_FALSE((*page)->activeSelf()) << (*page)->name() << " waits hidden";
    ASSERT_NE((*page)->FindChild("MainCamera"), nullptr);
  }
  EXPECT_EQ(Modules::listHeroUse.size(), 7u);
  Open(Modules::containShopItem);
  EXPECT_FALSE(Modules::containMainGame->activeSelf());
  auto* shop = Modules::containShopItem->FindChild("MainCamera")->GetComponent<PageShopItems>();
  // The lists must hold one row per catalog entry, so a row that failed to build, or was built
  // twice, shows up as a wrong size.
  EXPECT_EQ(shop->listSingleItems.size(), content::SingleUseCatalog().size());
  EXPECT_EQ(shop->listUpgradeItems.size(), content::UpgradeCatalog().size());
  EXPECT_TRUE(shop->buttonRank->activeSelf()) << "the leaderboard page is in the game";
  EXPECT_EQ(shop->listUpgradeItems[0]->textCost->text(), "500");
}

// Follows one purchase through its two taps: the thumbnail changes the preview alone, then the
// value button pays, unlocks, selects and saves.
TEST_F(MenuPagesTest, BuyingACharacterSelectsItAndSavesBothKeys) {
  Launch(0.5);
  // The price is taken from the character template, so a new price needs no change here. Index 3
  // is the fourth character, whose id is "004".
  const int price = static_cast<int>(Modules::listHeroUse[3]->GetComponent<HeroController>()->costHero);
  Modules::totalCoin = price;  // exactly the price
  Open(Modules::containHeroConstruct);
  PageConstructHero& page = HeroPage();
  // The rows appear over several steps, so this makes sure all seven are there before one is
  // tapped by name.
  ASSERT_EQ(page.contentHero->transform().childCount(), 7u);
  const std::string row = std::string(kHeroPage) + "/PanelBuyHero/Scroll/Viewport/Content/";
  Click(row + "ItemHero004");
  EXPECT_EQ(page.codeHeroChoose, "004");
  EXPECT_EQ(Modules::codeHeroUse, "001") << "a tap on a thumbnail only previews";
  EXPECT_EQ(page.textValueHero->text(), std::to_string(price));
  EXPECT_EQ(page.imageValueHero->color, page.valueLook.colorAfford) << "exactly the price is enough";
  ASSERT_TRUE(page.heroChooseShow);
  EXPECT_EQ(page.heroChooseShow->GetComponent<HeroController>()->idHero, "004");
  ASSERT_TRUE(page.audioSource->clip());
  EXPECT_EQ(page.audioSource->clip()->name(), "Voice004") << "each character calls out in its own voice";
  EXPECT_TRUE(page.audioSource->isPlaying());
  // Both pointers are fetched after the tap, and the first is used again after the purchase, which
  // relies on the rows staying the same objects throughout.
  auto* shown = engine().FindPath(row + "ItemHero004")->GetComponent<ChangeImageClick>();
  auto* other = engine().FindPath(row + "ItemHero001")->GetComponent<ChangeImageClick>();
  EXPECT_TRUE(shown->isFront());
  EXPECT_FALSE(other->isFront());
  Click(std::string(kHeroPage) + "/PanelBuyHero/ButValue");
  // The balance began at exactly the price, so paying once leaves price - price = 0. A second
  // charge or a skipped one would give another number.
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(Modules::codeHeroUse, "004");
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "004"}));
  EXPECT_EQ(Saved(profile_key::kSaveCoin), "0");
  EXPECT_EQ(Saved(profile_key::kSaveBodyHero), "004");
  // Searches for the id inside the saved text, so the test doesn't depend on how the list of
  // unlocked characters is joined.
  EXPECT_NE(Saved(profile_key::kSaveHeroUnlock).find("004"), std::string::npos);
  EXPECT_EQ(page.textValueHero->text(), AllLanguages::heroSelected[0]);
  EXPECT_EQ(Modules::statusGame, StatusGame::over) << "the menu is rebuilt on return";
  EXPECT_TRUE(shown->ownedMark->activeSelf()) << "the bought character is marked owned";
  // The counter-check: a character that was not bought must stay unmarked, or marking all rows
  // would pass too.
  EXPECT_FALSE(engine().FindPath(row + "ItemHero002")->GetComponent<ChangeImageClick>()->ownedMark->activeSelf());
}

TEST_F(MenuPagesTest, ARefusalShowsForASecondAndIgnoresTapsMeanwhile) {
  Launch(0.5);
  // Ten coins are below the price of character 002, which the refusal below depends on.
  Modules::totalCoin = 10;
  Open(Modules::containHeroConstruct);
  PageConstructHero& page = HeroPage();
  const std::string row = std::string(kHeroPage) + "/PanelBuyHero/Scroll/Viewport/Content/";
  Click(row + "ItemHero002");
  // Kept before the refusal replaces the label, to compare with once the message has gone.
  const std::string price = page.textValueHero->text();
  EXPECT_EQ(page.imageValueHero->color, page.valueLook.colorTooDear) << "a price out of reach is greyed";
  Click(std::string(kHeroPage) + "/PanelBuyHero/ButValue");
  EXPECT_EQ(page.textValueHero->text(), AllLanguages::heroNotEnough[0]);
  EXPECT_TRUE(page.showErrorHero);
  Modules::totalCoin = 1000000;  // even with the coins now, a tap within the second does nothing
  // The button itself still takes this tap, since the helper asserts that Click() succeeds. It is
  // the page that must discard it, leaving "001" in use despite a million coins.
  Click(std::string(kHeroPage) + "/PanelBuyHero/ButValue");
  EXPECT_EQ(Modules::codeHeroUse, "001");
  // A little over the second the message lasts, so the label has returned to the price and the
  // flag is cleared.
  Run(1.1);
  EXPECT_EQ(page.textValueHero->text(), price);
  EXPECT_FALSE(page.showErrorHero);
}

TEST_F(MenuPagesTest, TheRowScrollsToTheSelectedCharacter) {
  Launch(0.5);
  // The choice and its unlock are set before the page opens, because the page picks its starting
  // row while it builds. Id "006" is the sixth row, hence index 5 below.
  Modules::codeHeroUse = "006";
  Modules::listHeroUnlock = {"001", "006"};
  Open(Modules::containHeroConstruct);
  PageConstructHero& page = HeroPage();
  EXPECT_EQ(page.indexChooseHero, 5);
  EXPECT_FALSE(page.mesLoadListHero);
  // The content's x must equal the stored offset of row 5. It is negative because the row strip
  // moves left to bring a later character into view.
  EXPECT_FLOAT_EQ(page.contentHero->GetComponent<ui::RectTransform>()->anchoredPosition().x, page.valueScrollHero[5]);
  EXPECT_LT(page.valueScrollHero[5], 0.0f);
  EXPECT_EQ(page.textValueHero->text(), AllLanguages::heroSelected[0]);
}

TEST_F(MenuPagesTest, EveryBoardHasItsPriceFromTheTable) {
  Launch(0.5);
  // With an empty list the loop below would check nothing and still pass.
  ASSERT_FALSE(Modules::listSkisUse.empty());
  for (const Ref<GameObject>& board : Modules::listSkisUse) {
    const auto* skis = board->GetComponent<SkisController>();
    ASSERT_NE(skis, nullptr);
    // A board without an entry in the table never reaches the price comparison, so this flag is
    // what makes it fail.
    bool listed = false;
    for (const content::BoardPriceEntry& e : content::BoardPriceCatalog())
      if (e.idSkis == skis->idSkis) {
        listed = true;
        EXPECT_EQ(skis->costSkis, static_cast<float>(e.price)) << skis->idSkis;
      }
    EXPECT_TRUE(listed) << skis->idSkis;
  }
}

TEST_F(MenuPagesTest, TheBoardsTabShowsTheShownCharacterOnTheShownBoardAndBuysIt) {
  Launch(0.5);
  Modules::totalCoin = 100000;
  Open(Modules::containHeroConstruct);
  PageConstructHero& page = HeroPage();
  // The character is previewed before the tab changes, so that the boards tab has one other than
  // the selected "001" to carry over.
  Click(std::string(kHeroPage) + "/PanelBuyHero/Scroll/Viewport/Content/ItemHero005");
  Click(std::string(kHeroPage) + "/TabSkis");
  // Gives the boards' rows time to build, as Open did for the characters, before they are counted
  // and tapped.
  Run(0.5);
  ASSERT_EQ(page.contentSkis->transform().childCount(), Modules::listSkisUse.size());
  Click(std::string(kHeroPage) + "/PanelBuySkis/Scroll/Viewport/Content/ItemSkis003");
  ASSERT_TRUE(page.heroChooseShow);
  EXPECT_EQ(page.heroChooseShow->GetComponent<HeroController>()->idHero, "005") << "the character shown before";
  EXPECT_TRUE(HasDescendant(*page.heroChooseShow, "Skis")) << "riding the board";
  // The expected price comes from the same table the boards are priced from, so the label and the
  // coins left, 100000 - price, follow any change to it.
  int price = 0;
  for (const content::BoardPriceEntry& e : content::BoardPriceCatalog())
    if (e.idSkis == "003") price = e.price;
  EXPECT_EQ(page.textValueSkis->text(), std::to_string(price));
  Click(std::string(kHeroPage) + "/PanelBuySkis/ButValue");
  EXPECT_EQ(Modules::totalCoin, 100000 - price);
  EXPECT_EQ(Modules::codeSkisUse, "003");
  EXPECT_EQ(Modules::codeHeroUse, "001") << "the character is chosen on its own tab";
  EXPECT_EQ(Saved(profile_key::kSaveSkisHero), "003");
  EXPECT_NE(Saved(profile_key::kSaveSkisUnlock).find("003"), std::string::npos);
}

// The shop's cards as built: shut with their note hidden, a tap on a header unfolds that card and
// folds the open one, and the buy button on a header buys without folding anything.
TEST_F(MenuPagesTest, ShopCardsFoldOpenOneAtATimeAndBuyFromTheirHeader) {
  Launch(0.5);
  Modules::totalCoin = 1000;
  Open(Modules::containShopItem);
  const std::string list = "MainGame/PagesCanvas/ContainShopItem/PanelUpgrades/Scroll/Viewport/Content/";
  Click("MainGame/PagesCanvas/ContainShopItem/TabUpgrades");
  Run(0.1);
  auto height = [&](const char* card) {
    return engine().FindPath(list + card)->GetComponent<ui::LayoutElement>()->preferredHeight;
  };
  // Compares the bottom edges on screen, where y grows upwards. With the card's foot at 300, a
  // note whose foot is at 310 counts as shown, and one at 250 hangs below the card and counts as
  // hidden.
  auto noteShown = [&](const char* card) {
    const auto* row = engine().FindPath(list + card)->GetComponent<ui::RectTransform>();
    const auto* note = engine().FindPath(list + card + "/AllElements/TextNote")->GetComponent<ui::RectTransform>();
    return note->screenRect().y >= row->screenRect().y;  // its foot inside the card
  };
  EXPECT_FLOAT_EQ(height("ItemupgradeJetpack"), 80.0f);
  EXPECT_FALSE(noteShown("ItemupgradeJetpack"));
  Click(list + "ItemupgradeJetpack/AllElements/ButDown");
  // Waits for the card to finish growing from 80 to 160, since a height read halfway would match
  // neither value.
  Run(0.3);
  EXPECT_FLOAT_EQ(height("ItemupgradeJetpack"), 160.0f);
  EXPECT_TRUE(noteShown("ItemupgradeJetpack"));
  // A single tap must change two cards: Magnet unfolds to 160 and Jetpack folds back to 80.
  Click(list + "ItemupgradeMagnet/AllElements/ButDown");
  Run(0.3);
  EXPECT_FLOAT_EQ(height("ItemupgradeJetpack"), 80.0f);
  EXPECT_FLOAT_EQ(height("ItemupgradeMagnet"), 160.0f);
  // Buys from a folded card while Magnet is open. Both heights must stay as they were, which shows
  // the tap did not also reach the header.
  Click(list + "ItemupgradeSneaker/AllElements/ButBuy");
  Run(0.3);
  EXPECT_EQ(Modules::levelUpgradePower, 1);
  EXPECT_FLOAT_EQ(height("ItemupgradeSneaker"), 80.0f) << "the buy button is not the header";
  EXPECT_FLOAT_EQ(height("ItemupgradeMagnet"), 160.0f);
}

TEST_F(MenuPagesTest, EveryTextFitsInEveryLanguage) {
  Launch(0.5);
  Modules::totalMysteryBox = 1;
  for (int language = 0; language < static_cast<int>(AllLanguages::languageCount); ++language) {
    // Adds the language code to any failure inside the loop, as the misfit texts alone would not
    // tell which language was set.
    SCOPED_TRACE(AllLanguages::listLangShort[language]);
    // Set before each page opens, so that the page fills its texts in this language.
    Modules::indexLanguage = language;
    for (const Ref<GameObject>* page : {&Modules::containShopItem, &Modules::containOpenBox, &Modules::containHighScore,
                                        &Modules::containHeroConstruct}) {
      Open(*page);
      EXPECT_EQ(Misfits(**page), std::vector<std::string>{});
      // SendMessage calls the page's handler by name, which switches to the boards without going
      // through the tab button. The wait lets their rows and texts settle before the second check.
      if (*page == Modules::containHeroConstruct) {  // the boards' half too
        (*page)->FindChild("MainCamera")->SendMessage("ButtonBuySkisClick", true);
        Run(0.3);
        EXPECT_EQ(Misfits(**page), std::vector<std::string>{});
      }
      if (*page == Modules::containShopItem) {  // the other list too
        (*page)->FindChild("MainCamera")->SendMessage("ButtonUpgradesClick");
        Run(0.1);
        EXPECT_EQ(Misfits(**page), std::vector<std::string>{});
      }
      if (*page == Modules::containOpenBox) {  // the prize
        (*page)->FindChild("MainCamera")->SendMessage("TapScene");
        // The prize appears after an animation, so its texts are measured only when that has had
        // time to run.
        Run(1.1);
        EXPECT_EQ(Misfits(**page), std::vector<std::string>{});
      }
      (*page)->SetActive(false);
    }
  }
}

}  // namespace
}  // namespace qm::test

/*
 * Builds four page containers by hand and connects the shop and box components to the labels, rows
 * and templates they work on. The constructor starts event capture, builds the pages and runs one
 * frame, with the main page as the one left visible. Tests then act through the stored pointers
 * and read the outcome from the shown containers, the saved profile and the captured events.
 * Containers are shared through Modules, so a page has to be registered there before its contents
 * are built.
 */
#pragma once
// The menu pages in miniature over a real preference file: the main page, the shop (one upgrade
// row and one single-use row), the mystery box page with its five prize templates and the
// high-score page, each a container registered in Modules with its component on "MainCamera".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ProfileKeys.h"
#include "game/ui/ButtonBuyItem.h"
#include "game/ui/ButtonUpgradesItem.h"
#include "game/ui/ItemBonusInformation.h"
#include "game/ui/PageHighScore.h"
#include "game/ui/PageOpenMysteryBox.h"
#include "game/ui/PageShopItems.h"
#include "game/ui/UpgradesController.h"

namespace qm::test {

// The constructor does the building, so the pages exist before a derived fixture's own constructor
// body or SetUp runs.
class MenuPages : public ProfileFixture {
 protected:
  MenuPages() {
    // Capturing starts before anything is built, so Events also finds what the construction and
    // the first frame record.
    CaptureEvents();
    Modules::containMainGame = &engine().CreateObject("ContainMainGame");
    BuildShop();
    BuildBox();
    BuildHighScore();
    engine().Frame(0.02);
  }

  // Fills the given Modules reference, puts the component on a child called "MainCamera" and hides
  // the container. The caller gets the component back and reaches the container through Modules,
  // so BuildShop and BuildBox call this first.
  template <class T>
  T& PageOn(const char* name, Ref<GameObject>& container) {
    GameObject& page = engine().CreateObject(name);
    container = &page;
    T& component = engine().CreateObject("MainCamera", &page).AddComponent<T>();
    page.SetActive(false);
    return component;
  }
  ui::Text& NewText(GameObject& parent, const char* name) {
    return engine().CreateObject(name, &parent).AddComponent<ui::Text>();
  }

  void BuildShop() {
    shop = &PageOn<PageShopItems>("ContainShopItem", Modules::containShopItem);
    GameObject& page = *Modules::containShopItem;
    shop->textCoin = &NewText(page, "Coins");
    shop->textKey = &NewText(page, "Keys");
    // An upgrade row: row > layout > button, as the scene builds it.
    GameObject& row = engine().CreateObject("RowJetpack", &page);
    upgradeRow = &row.AddComponent<UpgradesController>();
    upgradeRow->codeItem = 0;
    upgradeRow->textCost = &NewText(row, "Cost");
    GameObject& bar = engine().CreateObject("Bar", &row);
    upgradeRow->progressBox = &bar.AddComponent<ui::Image>();
    ui::Text& message = NewText(row, "Message");
    upgradeRow->textNote = &message;
    GameObject& button = engine().CreateObject("Button", &engine().CreateObject("Layout", &row));
    upgradeButton = &button.AddComponent<ButtonUpgradesItem>();
    upgradeButton->codeItem = 0;
    upgradeButton->progressBox = &bar;
    // Row and button share one cost label, one note and one bar, so whichever of them writes last
    // decides what a test reads.
    upgradeButton->textCost = upgradeRow->textCost;
    upgradeButton->textNote = &message;
    upgradeButton->textCoin = shop->textCoin;
    shop->listUpgradeItems.push_back(upgradeRow);
    // A single-use row, its code set by each test.
    GameObject& item = engine().CreateObject("RowItem", &page);
    itemRow = &item.AddComponent<BuyItemController>();
    itemButton = &engine().CreateObject("Button", &item).AddComponent<ButtonBuyItem>();
    itemButton->textCost = &NewText(item, "Cost");
    ui::Text& total = NewText(item, "Total");
    // The total doubles as the button's note, so a message from the button replaces the number
    // shown here.
    itemRow->textTotal = &total;
    itemButton->textNote = &total;
    itemButton->textCoin = shop->textCoin;
    shop->listSingleItems.push_back(itemRow);
    shop->listBuyButtons.push_back(itemButton);
  }

  void BuildBox() {
    box = &PageOn<PageOpenMysteryBox>("ContainOpenBox", Modules::containOpenBox);
    GameObject& page = *Modules::containOpenBox;
    // Position i ties the amount, indexInfo and the place in listItemBonus together: prize 0 gets
    // {150, 150} and prize 4 gets {1, 1}. Changing the order here changes which prize has which
    // amount.
    const Vec2 amounts[] = {{150, 150}, {2, 2}, {3, 3}, {3, 3}, {1, 1}};
    for (int i = 0; i < 5; ++i) {
      GameObject& prize = engine().CreateObject("Prize" + std::to_string(i), &page);
      auto& info = prize.AddComponent<ItemBonusInformation>();
      info.indexInfo = i;
      info.valueItem = amounts[i];
      prize.SetActive(false);
      box->listItemBonus.push_back(&prize);
    }
    box->containItemBonus = &engine().CreateObject("ContainItemBonus", &page);
    GameObject& boxTemplate = engine().CreateObject("Box", &page);
    boxTemplate.SetActive(false);
    box->mysteryBox = &boxTemplate;
    box->textBox = &NewText(page, "BoxesLeft");
    box->textStatus = &NewText(page, "Status");
    box->textTitleItem = &NewText(page, "Title");
  }

  void BuildHighScore() { high = &PageOn<PageHighScore>("ContainHighScore", Modules::containHighScore); }

  // The page containers that are shown.
  std::vector<std::string> ShownPages() const {
    std::vector<std::string> shown;
    for (const Ref<GameObject>* page :
         {&Modules::containMainGame, &Modules::containShopItem, &Modules::containOpenBox, &Modules::containHighScore})
      if (*page && (*page)->activeSelf()) shown.push_back((*page)->name());
    return shown;
  }
  // Needs all four containers to be set, which the constructor sees to. A reference to none of
  // them, or an empty one, hides all four.
  void ShowOnly(const Ref<GameObject>& page) {
    for (const Ref<GameObject>* p :
         {&Modules::containMainGame, &Modules::containShopItem, &Modules::containOpenBox, &Modules::containHighScore})
      (*p)->SetActive(p->get() == page.get());
  }
  int Saved(std::string_view key) { return Modules::IntParseFast(SaveLoadData::LoadData(key)); }
  // The pointers lead into the captured events, in the order they were recorded, so read them
  // before running on and recording more.
  std::vector<const Json*> Events(std::string_view type) const {
    std::vector<const Json*> found;
    for (const Json& e : events())
      if (e["event"].AsString() == type) found.push_back(&e);
    return found;
  }
  void RunSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame, since the cast alone would drop one when the
    // division lands just below a whole number. 0.5 s gives 25 frames, and less than 0.01 s gives
    // none.
    for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) engine().Frame(0.02);
  }

  // These pointers do not own anything: the engine's objects hold the components, so a pointer is
  // good only as long as its object exists.
  PageShopItems* shop = nullptr;
  UpgradesController* upgradeRow = nullptr;
  ButtonUpgradesItem* upgradeButton = nullptr;
  BuyItemController* itemRow = nullptr;
  ButtonBuyItem* itemButton = nullptr;
  PageOpenMysteryBox* box = nullptr;
  PageHighScore* high = nullptr;
};

}  // namespace qm::test

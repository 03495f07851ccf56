/*
 * Builds the shop page under a canvas: counters, two tabs with a scrolling list each, and the
 * bottom bar. BuildShopPage hangs a PageShopItems on the page's camera and fills its fields as the
 * widgets come into being. MakeCard lays out what both kinds of card share, then AddSingleUseRow
 * or AddUpgradeRow adds the components that buy and display. The row functions copy the coin
 * counter out of the PageShopItems, so the counters must be stored there before the first row is
 * added.
 */
#include <string>

#include "content/icons/MenuIcons.h"
#include "content/pages/MenuPages.h"
#include "content/pages/PageKit.h"
#include "content/pages/ShopCatalog.h"
#include "content/pages/ShopIcons.h"
#include "content/scenes/SceneUi.h"
#include "content/skin/InterfaceSkin.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/ButtonBuyItem.h"
#include "game/ui/ButtonDownItem.h"
#include "game/ui/ButtonUpgradesItem.h"
#include "game/ui/PageShopItems.h"
#include "game/ui/ShopItems.h"

namespace qm::content {

using namespace page_style;

namespace {

// A card folds between its header (icon, name, status, price and buy button) and the header
// with the item's note below it; a tap on the header folds it.
constexpr float kFoldedHeight = 80;
// Room for the header and the note: the note starts 84 below the top and is 68 high, so it ends at
// 152 and leaves a margin of 8.
constexpr float kOpenHeight = 160;
// A card opened with its header in the lowest part of the screen pulls the list up.
constexpr float kPullUpBelow = 330;

// One card of a list: icon, name, note, and the price with its buy button on the right.
struct Card {
  // Being references, the parts must all exist when a Card is made, and a Card cannot be assigned
  // over. It serves just to hand the parts to the row function that wires them up.
  GameObject& row;
  ui::Text& name;
  ui::Text& note;
  GameObject& status;  // the line under the name: owned count or level bar
  ui::Text& cost;
  MadeButton buy;
};

// Lays an unseen button over the card's upper 80 units and sets up its folding. The row must
// already have its LayoutElement, and the list must lie two levels below the object with the
// ScrollRect, because both are looked up here.
void MakeFoldHeader(Engine& engine, GameObject& row, GameObject& elements, GameObject& list) {
  GameObject& header = MakeRect(engine, "ButDown", elements, {0.5f, 1}, {0, kFoldedHeight}, {0, 0});
  auto& rect = *header.GetComponent<ui::RectTransform>();
  // With the anchors at the left and right edges the width is counted relative to the parent, so
  // the 0 in the size below means the full width of the card.
  rect.SetAnchors({0, 1}, {1, 1});
  rect.SetSizeDelta({0, kFoldedHeight});
  // Fully transparent: it draws nothing and is there to catch taps.
  AddImage(header, Color(0, 0, 0, 0)).raycastTarget = true;
  header.AddComponent<ui::Button>().onClick.AddMessage(header, "ButtonClick");
  auto& fold = header.AddComponent<ButtonDownItem>();
  fold.listItems = &list;
  fold.minHeightItem = kFoldedHeight;
  fold.maxHeightItem = kOpenHeight;
  fold.objParent = list.GetComponent<ui::RectTransform>();
  fold.myScrollrect = list.parentObject()->parentObject()->GetComponent<ui::ScrollRect>();
  fold.pointWorld = kPullUpBelow;
  fold.layoutEdit = row.GetComponent<ui::LayoutElement>();
  // Between the name and the price, turning about its own centre.
  GameObject& mark = MakeRect(engine, "FoldMark", elements, {1, 1}, {18, 18}, {-142, -40});
  // The position now refers to the mark's middle: -40 is half the header's height, and 142 from
  // the right edge puts its right side at 133, just clear of the price column, which ends at 130.
  mark.GetComponent<ui::RectTransform>()->SetPivot({0.5f, 0.5f});
  AddIcon(engine, mark, icons::kArrow).color = kSoftText;
  fold.foldMark = mark.GetComponent<ui::RectTransform>();
}

// Makes a shut card with an empty status line and no behaviour on its buy button; the callers fill
// in both. The texts come back through the Card so that nobody has to search for them by name.
Card MakeCard(Engine& engine, GameObject& list, std::string name, std::string_view iconName) {
  GameObject& row = engine.CreateObject(std::move(name), &list);
  row.AddComponent<ui::RectTransform>();
  row.AddComponent<ui::LayoutElement>().preferredHeight = kFoldedHeight;
  skin::Panel(row, kCard, skin::kRadius, skin::Depth::Raised);
  row.AddComponent<ui::Mask>();  // a shut card hides its note
  // The contents keep the open height of 160 and hang from the row's top edge, so a row 80 high
  // shows the header and its mask cuts off the rest.
  GameObject& elements = MakeRect(engine, "AllElements", row, {0.5f, 1}, {0, kOpenHeight}, {0, 0});
  elements.GetComponent<ui::RectTransform>()->SetAnchors({0, 1}, {1, 1});
  // Made before the other contents, so that the buy button comes later among the siblings and lies
  // over the header instead of under it.
  MakeFoldHeader(engine, row, elements, list);
  GameObject& iconBack = MakeRect(engine, "IconBack", elements, {0, 1}, {64, 64}, {10, -8});
  skin::Round(AddImage(iconBack, kPanel), skin::kRadiusSmall);
  GameObject& glyph = MakeStretched(engine, "Icon", iconBack);
  glyph.GetComponent<ui::RectTransform>()->Stretch(6, 6, 6, 6);
  AddIcon(engine, glyph, iconName);
  // Tall enough for the Arabic script's line at the full size.
  GameObject& label = MakeRect(engine, "TextName", elements, {0, 1}, {200, 38}, {84, -5});
  ui::Text& nameText = FitLabel(label, 22, ui::TextAnchor::MiddleLeft);
  GameObject& status = MakeRect(engine, "Status", elements, {0, 1}, {200, 30}, {84, -45});
  GameObject& noteObject = MakeRect(engine, "TextNote", elements, {0.5f, 1}, {0, 68}, {0, -84});
  noteObject.GetComponent<ui::RectTransform>()->SetAnchors({0, 1}, {1, 1});
  // Relative to the full width again: -28 leaves 14 units free on either side of the note.
  noteObject.GetComponent<ui::RectTransform>()->SetSizeDelta({-28, 68});
  ui::Text& note = FitParagraph(noteObject, skin::kBody, ui::TextAnchor::MiddleLeft);
  // The price fills 6 to 36 below the top and the buy button 38 to 74, so both fit in the 80 units
  // that stay visible when the card is shut.
  GameObject& price = MakeRect(engine, "Price", elements, {1, 1}, {118, 30}, {-12, -6});
  GameObject& coin = MakeRect(engine, "Icon", price, {0, 0.5f}, {24, 24}, {0, 0});
  AddIcon(engine, coin, icon::kCoin);
  GameObject& costObject = engine.CreateObject("TextCost", &price);
  costObject.AddComponent<ui::RectTransform>().Stretch(28, 0, 0, 0);
  ui::Text& cost = FitLabel(costObject, 22, ui::TextAnchor::MiddleRight);
  MadeButton buy =
      MakeButton(engine, "ButBuy", elements, {1, 1}, {118, 36}, {-12, -38}, kAccent, nullptr, "ButtonClick");
  return {row, nameText, note, status, cost, buy};
}

// The label and note fields of the page for each row, in the order of the catalog.
struct RowTexts {
  // Pointers to members name a field without needing a page, so the two functions below can be
  // plain lookups and Relabelled applies the result to the page it is given.
  Ref<ui::Text> PageShopItems::*label;
  Ref<ui::Text> PageShopItems::*note;
};

// Codes 2, 3 and 4 have their own cases and every other code gets the score booster's fields. A
// new item needs a case here, or its row would replace the texts of that one.
RowTexts SingleUseTexts(int code) {
  switch (code) {
    case 2:
      return {&PageShopItems::textHoverboard, &PageShopItems::textHoverboardNote};
    case 3:
      return {&PageShopItems::textChestBox, &PageShopItems::textChestBoxNote};
    case 4:
      return {&PageShopItems::textHeadStart, &PageShopItems::textHeadStartNote};
    default:
      return {&PageShopItems::textScoreBooster, &PageShopItems::textScoreBoosterNote};
  }
}

// Works like SingleUseTexts for the upgrade codes, which are numbered separately: 2 is the magnet
// here but the hoverboard there. Codes outside 0 to 4 get the hoverboard upgrade's fields.
RowTexts UpgradeTexts(int code) {
  switch (code) {
    case 0:
      return {&PageShopItems::textJetpack, &PageShopItems::textJetpackNote};
    case 1:
      return {&PageShopItems::textSuperSneaker, &PageShopItems::textSuperSneakerNote};
    case 2:
      return {&PageShopItems::textMagnet, &PageShopItems::textMagnetNote};
    case 3:
      return {&PageShopItems::textMultiplier, &PageShopItems::textMultiplierNote};
    case 4:
      return {&PageShopItems::textHoverbike, &PageShopItems::textHoverbikeNote};
    default:
      return {&PageShopItems::textHoverboardU, &PageShopItems::textHoverboardUNote};
  }
}

// The page relabels the card's name, note and buy caption in the player's language.
void Relabelled(PageShopItems& shop, const Card& card, RowTexts texts) {
  shop.*texts.label = &card.name;
  shop.*texts.note = &card.note;
  shop.textBuy.push_back(&card.buy.label);
}

void AddSingleUseRow(Engine& engine, GameObject& list, PageShopItems& shop, const SingleUseEntry& entry) {
  // The lookup may give null; the row is then still built, under the object name "ItemUnknown",
  // since price and icon come from the catalog entry.
  const shop::SingleUseItem* item = shop::SingleUseOf(entry.codeItem);
  Card card = MakeCard(engine, list, "Item" + std::string(item ? item->name : "Unknown"), entry.icon);
  auto& buy = card.buy.object.AddComponent<ButtonBuyItem>();
  buy.codeItem = entry.codeItem;
  buy.textCost = &card.cost;
  buy.textCoin = shop.textCoin;
  buy.buttonImage = &card.buy.image;
  buy.colorNotCoin = kError;
  card.cost.SetText(std::to_string(entry.price));
  ui::Text& total = FitLabel(card.status, 17, ui::TextAnchor::MiddleLeft, kAccent);
  // The buy button's note and the row's total are one and the same text, so either component
  // writes over what the other put there.
  buy.textNote = &total;
  auto& display = card.row.AddComponent<BuyItemController>();
  display.codeItem = entry.codeItem;
  display.textTotal = &total;
  Relabelled(shop, card, SingleUseTexts(entry.codeItem));
  shop.listSingleItems.push_back(&display);
  shop.listBuyButtons.push_back(&buy);
}

void AddUpgradeRow(Engine& engine, GameObject& list, PageShopItems& shop, const UpgradeEntry& entry) {
  const shop::UpgradeItem* item = shop::UpgradeOf(entry.codeItem);
  Card card = MakeCard(engine, list, "Item" + std::string(item ? item->name : "Unknown"), entry.icon);
  auto& buy = card.buy.object.AddComponent<ButtonUpgradesItem>();
  // The level bar: a dim track with the filled part over it.
  GameObject& bar = MakeStretched(engine, "Level", card.status);
  // Taking 8 off the top and the bottom of the 30 high status line leaves a bar 14 high.
  bar.GetComponent<ui::RectTransform>()->Stretch(0, 8, 0, 8);
  skin::Round(AddImage(bar, Color(0, 0, 0, 0.35f)), 3.0f);
  GameObject& fill = MakeStretched(engine, "Fill", bar);
  ui::Image& fillImage = AddImage(fill, kPlay);
  // A filled image shows the share given by its fill amount, from the left edge on: 0 shows
  // nothing and 1 the whole bar.
  fillImage.type = ui::Image::Type::Filled;
  fillImage.fillMethod = ui::Image::FillMethod::Horizontal;
  fillImage.fillOrigin = ui::Image::kOriginLeft;
  fillImage.SetFillAmount(0.0f);
  GameObject& message = MakeStretched(engine, "TextMessage", card.status);
  ui::Text& note = FitLabel(message, 17, ui::TextAnchor::MiddleLeft);
  buy.codeItem = entry.codeItem;
  // The two components hold different things under the same field name: the button gets the whole
  // bar object, the display further down gets the filled image inside it.
  buy.progressBox = &bar;
  buy.textCost = &card.cost;
  buy.textNote = &note;
  buy.textCoin = shop.textCoin;
  buy.colorError = kError;
  auto& display = card.row.AddComponent<UpgradesController>();
  display.codeItem = entry.codeItem;
  display.progressBox = &fillImage;
  display.textCost = &card.cost;
  display.textNote = &note;
  display.buttonImage = &card.buy.image;
  Relabelled(shop, card, UpgradeTexts(entry.codeItem));
  shop.listUpgradeItems.push_back(&display);
}

}  // namespace

GameObject& BuildShopPage(Engine& engine, GameObject& canvas) {
  Page page = MakePage(engine, canvas, "ContainShopItem");
  icons::RegisterMenuIcons(engine);  // the cards' fold arrow
  auto& shop = page.camera.AddComponent<PageShopItems>();
  CounterBar counters = MakeCounterBar(engine, page.root, true);
  shop.textCoin = &counters.coins;
  shop.textKey = &counters.keys;
  shop.textHighScore = &counters.best;

  // The two tabs under the counters.
  MadeButton tabItems = MakeButton(engine, "TabBuyItem", page.root, {0.5f, 1}, {222, 50}, {-115, -74}, kAccent,
                                   &page.camera, "ButtonBuyItemClick");
  // Each tab is 222 wide and centred 115 from the middle, which leaves a gap of 8. The first tab
  // has the accent colour because its list is the one shown at the start.
  MadeButton tabUpgrades = MakeButton(engine, "TabUpgrades", page.root, {0.5f, 1}, {222, 50}, {115, -74}, kPanel,
                                      &page.camera, "ButtonUpgradesClick");
  shop.textBuyItemA = &tabItems.label;
  shop.textUpgradeA = &tabUpgrades.label;
  shop.tabBuyItem = &tabItems.image;
  shop.tabUpgrades = &tabUpgrades.image;

  // Makes one tab's panel with heading and scroll area, stores the heading in the given page field
  // and returns the object that takes the cards, not the panel.
  auto makeList = [&](std::string name, Ref<ui::Text> PageShopItems::*heading) -> GameObject& {
    GameObject& panel = MakeStretched(engine, std::move(name), page.root);
    // The 132 at the top clears the tabs, which end at 124; the 96 is kept free at the bottom.
    panel.GetComponent<ui::RectTransform>()->Stretch(0, 96, 0, 132);
    GameObject& title = MakeRect(engine, "TextHeading", panel, {0.5f, 1}, {440, 34}, {0, 0});
    shop.*heading = &FitLabel(title, 24, ui::TextAnchor::MiddleLeft, kSoftText);
    GameObject& area = MakeStretched(engine, "Scroll", panel);
    area.GetComponent<ui::RectTransform>()->Stretch(12, 0, 12, 38);
    // The clear image lets a drag that starts in a gap between cards still reach the scroll area.
    AddImage(area, Color(0, 0, 0, 0)).raycastTarget = true;
    return MakeScrollList(engine, area, true, {8, 8, 6, 6}, 8);
  };
  GameObject& itemsList = makeList("PanelBuyItem", &PageShopItems::textSingleUse);
  GameObject& upgradesList = makeList("PanelUpgrades", &PageShopItems::textUpgradeB);
  // From the list it is two steps up to the scroll area and a third to the panel, which holds the
  // heading too and so has to be switched as a whole.
  shop.panelBuyItem = itemsList.parentObject()->parentObject()->parentObject();
  shop.panelUpgrades = upgradesList.parentObject()->parentObject()->parentObject();
  shop.panelUpgrades->SetActive(false);
  for (const SingleUseEntry& entry : SingleUseCatalog()) AddSingleUseRow(engine, itemsList, shop, entry);
  for (const UpgradeEntry& entry : UpgradeCatalog()) AddUpgradeRow(engine, upgradesList, shop, entry);

  // The ways out along the bottom.
  BottomBar bottom = MakeBottomBar(engine, page);
  shop.buttonRank = &bottom.rank;
  shop.textPlay = &bottom.play;
  return page.root;
}

}  // namespace qm::content

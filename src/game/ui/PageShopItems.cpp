/*
 * Fills the shop page and handles its buttons. CallStart, sent when the page opens, writes the
 * captions and counters, loads the rows and marks what the player can afford; after that Update
 * watches the coin total and marks the rows again when it changes. Captions come from two tables
 * that pair a text member with a translation, so a language change just walks them again. The page
 * is left through the pages functions, which hide this container and show the next.
 */
#include "game/ui/PageShopItems.h"

#include <string>

#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"
#include "game/ui/ButtonBuyItem.h"
#include "game/ui/EffectUpScore.h"
#include "game/ui/PageNavigation.h"

namespace qm {
namespace {

// The font is picked again with each write, because it depends on the current language as well as
// on the kind of text. A missing text is skipped.
void Label(const Ref<ui::Text>& text, const std::string& value, bool body) {
  ui::Text* t = text.get();
  if (!t) return;
  t->SetText(value);
  t->font = body ? BodyFontOf(Modules::indexLanguage) : TitleFontOf(Modules::indexLanguage);
}

}  // namespace

PageShopItems::PageShopItems() {
  // The page is driven by these names: OpenPage sends CallStart as a string, so renaming a method
  // must leave its string as it is.
  RegisterMessage("CallStart", &PageShopItems::CallStart);
  RegisterMessage("ButtonBuyItemClick", &PageShopItems::ButtonBuyItemClick);
  RegisterMessage("ButtonUpgradesClick", &PageShopItems::ButtonUpgradesClick);
  RegisterMessage("ButtonPlayClick", &PageShopItems::ButtonPlayClick);
  RegisterMessage("ButtonGoHomeClick", &PageShopItems::ButtonGoHomeClick);
  RegisterMessage("ButtonRankClick", &PageShopItems::ButtonRankClick);
  RegisterMessage("ChangeAllLanguage", &PageShopItems::ChangeAllLanguage);
}

// The two calls only split a long list. They also cover the row and button lists, not just single
// references.
void PageShopItems::RemapRefs(RefRemapper& remap) {
  RemapAll(remap, textKey, textCoin, textHighScore, panelBuyItem, panelUpgrades, textBuyItemA, textBuyItemB,
           textUpgradeA, textUpgradeB, textSingleUse, textPlay, textBuy, textHoverboard, textChestBox, textHeadStart,
           textScoreBooster, textHoverboardNote, textChestBoxNote, textHeadStartNote, textScoreBoosterNote);
  RemapAll(remap, textJetpack, textSuperSneaker, textMagnet, textMultiplier, textHoverbike, textHoverboardU,
           textJetpackNote, textSuperSneakerNote, textMagnetNote, textMultiplierNote, textHoverbikeNote,
           textHoverboardUNote, listSingleItems, listUpgradeItems, listBuyButtons, tabBuyItem, tabUpgrades, buttonRank);
}

// Captions and rows are loaded first and MarkRows comes last, so the marks are set on rows that
// already hold their data.
void PageShopItems::CallStart() {
  ChangeAllLanguage();
  UpdateCoins();
  UpdateKeys();
  if (ui::Text* best = textHighScore.get())
    if (auto* effect = best->gameObject().GetComponent<EffectUpScore>()) effect->StartEffect(Modules::totalScore);
  // Hidden while the game has no leaderboard, since ButtonRankClick hands the container to
  // OpenPage with no other page to fall back on.
  if (GameObject* rank = buttonRank.get()) rank->SetActive(static_cast<bool>(Modules::containAchievement));
  for (const Ref<UpgradesController>& row : listUpgradeItems)
    if (row) row->LoadDataNow();
  MarkRows();
}

namespace {

// Holds a pointer to a member and a pointer to the translations, not the text itself, so one
// constant table serves any instance and any language.
struct Caption {
  Ref<ui::Text> PageShopItems::*text;
  const LangText* value;
  bool body;  // font B
};

// One translation may feed several labels: textHoverboard and textHoverboardU both read
// shopHoverboard. A new fixed caption needs just a row here.
const Caption kCaptions[] = {
    {&PageShopItems::textBuyItemA, &AllLanguages::shopBuyItem, false},
    {&PageShopItems::textBuyItemB, &AllLanguages::shopBuyItem, false},
    {&PageShopItems::textUpgradeA, &AllLanguages::shopUpgrades, false},
    {&PageShopItems::textUpgradeB, &AllLanguages::shopUpgrades, false},
    {&PageShopItems::textSingleUse, &AllLanguages::shopSingleUse, false},
    {&PageShopItems::textPlay, &AllLanguages::menuPlay, false},
    {&PageShopItems::textHoverboard, &AllLanguages::shopHoverboard, false},
    {&PageShopItems::textChestBox, &AllLanguages::shopChestBox, false},
    {&PageShopItems::textHeadStart, &AllLanguages::shopHeadStart, false},
    {&PageShopItems::textScoreBooster, &AllLanguages::shopScoreBooster, false},
    {&PageShopItems::textHoverboardNote, &AllLanguages::shopDetailHoverboard, true},
    {&PageShopItems::textChestBoxNote, &AllLanguages::shopDetailChestbox, true},
    {&PageShopItems::textHeadStartNote, &AllLanguages::shopDetailHeadstart, true},
    {&PageShopItems::textScoreBoosterNote, &AllLanguages::shopDetailScoreBooster, true},
    {&PageShopItems::textJetpack, &AllLanguages::shopJetpack, false},
    {&PageShopItems::textSuperSneaker, &AllLanguages::shopSneaker, false},
    {&PageShopItems::textMagnet, &AllLanguages::shopCoinMagnet, false},
    {&PageShopItems::textMultiplier, &AllLanguages::shop2xMultiplier, false},
    {&PageShopItems::textHoverbike, &AllLanguages::shopHoverbike, false},
    {&PageShopItems::textHoverboardU, &AllLanguages::shopHoverboard, false},
};

// An upgrade row's note is the shared detail text and the row's own name.
const Caption kUpgradeNotes[] = {
    {&PageShopItems::textJetpackNote, &AllLanguages::shopJetpack, true},
    {&PageShopItems::textSuperSneakerNote, &AllLanguages::shopSneaker, true},
    {&PageShopItems::textMagnetNote, &AllLanguages::shopCoinMagnet, true},
    {&PageShopItems::textMultiplierNote, &AllLanguages::shop2xMultiplier, true},
    {&PageShopItems::textHoverbikeNote, &AllLanguages::shopHoverbike, true},
    {&PageShopItems::textHoverboardUNote, &AllLanguages::shopHoverboard, true},
};

}  // namespace

// Safe to call again at any time, as each text is rebuilt from the tables and nothing is appended
// to what a label shows.
void PageShopItems::ChangeAllLanguage() {
  const int language = Modules::indexLanguage;
  for (const Caption& c : kCaptions) Label(this->*c.text, std::string((*c.value)[language]), c.body);
  for (const Caption& c : kUpgradeNotes)
    Label(this->*c.text,
          std::string(AllLanguages::shopDetailUpgrades[language]) + " " + std::string((*c.value)[language]), c.body);
  // The buy captions form a list of labels that share one word, so they are written in a loop of
  // their own and not through the table.
  for (const Ref<ui::Text>& caption : textBuy)
    Label(caption, std::string(AllLanguages::shopButtonBuy[language]), false);
  // Single-use rows are reloaded here, so a language change refreshes them too; CallStart gets
  // this through its first call and loads only the upgrade rows itself.
  for (const Ref<BuyItemController>& row : listSingleItems)
    if (row) row->LoadDataNow();
}

// The coin and key counters are not in the caption tables, so they set their own font along with
// the number.
void PageShopItems::UpdateCoins() {
  if (ui::Text* coin = textCoin.get()) {
    coin->SetText(std::to_string(Modules::totalCoin));
    coin->font = TitleFontOf(Modules::indexLanguage);
  }
}

void PageShopItems::UpdateKeys() {
  if (ui::Text* key = textKey.get()) {
    key->SetText(std::to_string(Modules::totalKey));
    key->font = TitleFontOf(Modules::indexLanguage);
  }
}

void PageShopItems::MarkRows() {
  // Remembers the total that the marks stand for. If a purchase takes 500 coins down to 380,
  // Update sees the mismatch and marks every row once, after which the two agree again. The coin
  // label is not written here.
  shownCoins_ = Modules::totalCoin;
  for (const Ref<UpgradesController>& row : listUpgradeItems)
    if (row) row->MarkAffordable();
  for (const Ref<ButtonBuyItem>& button : listBuyButtons)
    if (button) button->MarkAffordable();
}

// Both panels and both tab colours follow from the one flag, so the lists are never both shown or
// both hidden while their panels exist.
void PageShopItems::ShowList(bool singleUse) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (GameObject* items = panelBuyItem.get()) items->SetActive(singleUse);
  if (GameObject* upgrades = panelUpgrades.get()) upgrades->SetActive(!singleUse);
  if (ui::Image* tab = tabBuyItem.get()) tab->color = singleUse ? colorTabOn : colorTabOff;
  if (ui::Image* tab = tabUpgrades.get()) tab->color = singleUse ? colorTabOff : colorTabOn;
}

void PageShopItems::ButtonBuyItemClick() { ShowList(true); }
void PageShopItems::ButtonUpgradesClick() { ShowList(false); }

void PageShopItems::ButtonPlayClick() {
  Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  // True asks for the next run to start without a tap; the home button passes false and stops at
  // the menu.
  pages::ReturnToMainPage(Modules::containShopItem.get(), true);
}

void PageShopItems::ButtonGoHomeClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  pages::ReturnToMainPage(Modules::containShopItem.get(), false);
}

void PageShopItems::ButtonRankClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  pages::OpenPage(Modules::containAchievement.get(), Modules::containShopItem.get(), "leaderboard");
}

void PageShopItems::Update() {
  // Going home hides this page, so the marks are not checked in that frame; CallStart sets them
  // anew at the next opening.
  if (pages::BackPressed(engine())) {
    ButtonGoHomeClick();
    return;
  }
  // A purchase on one row can put another out of reach.
  if (Modules::totalCoin != shownCoins_) MarkRows();
}

}  // namespace qm

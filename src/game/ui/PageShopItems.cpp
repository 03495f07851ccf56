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

void Label(const Ref<ui::Text>& text, const LangText& value, bool body = false) {
  ui::Text* t = text.get();
  if (!t) return;
  const int language = Modules::indexLanguage;
  t->SetText(std::string(value[language]));
  t->font = body ? BodyFontOf(language) : TitleFontOf(language);
}

// An upgrade row's note: the shared detail text and the row's own name.
void UpgradeNote(const Ref<ui::Text>& text, const LangText& name) {
  ui::Text* t = text.get();
  if (!t) return;
  const int language = Modules::indexLanguage;
  t->SetText(std::string(AllLanguages::shopDetailUpgrades[language]) + " " + std::string(name[language]));
  t->font = BodyFontOf(language);
}

}  // namespace

PageShopItems::PageShopItems() {
  RegisterMessage("CallStart", &PageShopItems::CallStart);
  RegisterMessage("ButtonBuyItemClick", &PageShopItems::ButtonBuyItemClick);
  RegisterMessage("ButtonUpgradesClick", &PageShopItems::ButtonUpgradesClick);
  RegisterMessage("ButtonPlayClick", &PageShopItems::ButtonPlayClick);
  RegisterMessage("ButtonGoHomeClick", &PageShopItems::ButtonGoHomeClick);
  RegisterMessage("ButtonRankClick", &PageShopItems::ButtonRankClick);
  RegisterMessage("ChangeAllLanguage", &PageShopItems::ChangeAllLanguage);
}

void PageShopItems::RemapRefs(RefRemapper& remap) {
  RemapAll(remap, textKey, textCoin, textHighScore, panelBuyItem, panelUpgrades, textBuyItemA, textBuyItemB,
           textUpgradeA, textUpgradeB, textSingleUse, textPlay, textBuy, textHoverboard, textChestBox, textHeadStart,
           textScoreBooster, textHoverboardNote, textChestBoxNote, textHeadStartNote, textScoreBoosterNote);
  RemapAll(remap, textJetpack, textSuperSneaker, textMagnet, textMultiplier, textHoverbike, textHoverboardU,
           textJetpackNote, textSuperSneakerNote, textMagnetNote, textMultiplierNote, textHoverbikeNote,
           textHoverboardUNote, listSingleItems, listUpgradeItems, listBuyButtons, tabBuyItem, tabUpgrades, buttonRank);
}

void PageShopItems::CallStart() {
  ChangeAllLanguage();
  UpdateCoins();
  UpdateKeys();
  if (ui::Text* best = textHighScore.get())
    if (auto* effect = best->gameObject().GetComponent<EffectUpScore>()) effect->StartEffect(Modules::totalScore);
  if (GameObject* rank = buttonRank.get()) rank->SetActive(static_cast<bool>(Modules::containAchievement));
  for (const Ref<UpgradesController>& row : listUpgradeItems)
    if (row) row->LoadDataNow();
  MarkRows();
}

void PageShopItems::ChangeAllLanguage() {
  Label(textBuyItemA, AllLanguages::shopBuyItem);
  Label(textBuyItemB, AllLanguages::shopBuyItem);
  Label(textUpgradeA, AllLanguages::shopUpgrades);
  Label(textUpgradeB, AllLanguages::shopUpgrades);
  Label(textSingleUse, AllLanguages::shopSingleUse);
  Label(textPlay, AllLanguages::menuPlay);
  for (const Ref<ui::Text>& caption : textBuy) Label(caption, AllLanguages::shopButtonBuy);
  Label(textHoverboard, AllLanguages::shopHoverboard);
  Label(textChestBox, AllLanguages::shopChestBox);
  Label(textHeadStart, AllLanguages::shopHeadStart);
  Label(textScoreBooster, AllLanguages::shopScoreBooster);
  Label(textHoverboardNote, AllLanguages::shopDetailHoverboard, true);
  Label(textChestBoxNote, AllLanguages::shopDetailChestbox, true);
  Label(textHeadStartNote, AllLanguages::shopDetailHeadstart, true);
  Label(textScoreBoosterNote, AllLanguages::shopDetailScoreBooster, true);
  Label(textJetpack, AllLanguages::shopJetpack);
  Label(textSuperSneaker, AllLanguages::shopSneaker);
  Label(textMagnet, AllLanguages::shopCoinMagnet);
  Label(textMultiplier, AllLanguages::shop2xMultiplier);
  Label(textHoverbike, AllLanguages::shopHoverbike);
  Label(textHoverboardU, AllLanguages::shopHoverboard);
  UpgradeNote(textJetpackNote, AllLanguages::shopJetpack);
  UpgradeNote(textSuperSneakerNote, AllLanguages::shopSneaker);
  UpgradeNote(textMagnetNote, AllLanguages::shopCoinMagnet);
  UpgradeNote(textMultiplierNote, AllLanguages::shop2xMultiplier);
  UpgradeNote(textHoverbikeNote, AllLanguages::shopHoverbike);
  UpgradeNote(textHoverboardUNote, AllLanguages::shopHoverboard);
  for (const Ref<BuyItemController>& row : listSingleItems)
    if (row) row->LoadDataNow();
}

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
  shownCoins_ = Modules::totalCoin;
  for (const Ref<UpgradesController>& row : listUpgradeItems)
    if (row) row->MarkAffordable();
  for (const Ref<ButtonBuyItem>& button : listBuyButtons)
    if (button) button->MarkAffordable();
}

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
  if (pages::BackPressed(engine())) {
    ButtonGoHomeClick();
    return;
  }
  // A purchase on one row can put another out of reach.
  if (Modules::totalCoin != shownCoins_) MarkRows();
}

}  // namespace qm

#pragma once
// The shop page: two lists, upgrades (UpgradesController + ButtonUpgradesItem per row) and
// single-use items (BuyItemController + ButtonBuyItem per row), the coin, key and best-score
// counters, and the ways out (home, play, leaderboard, the back key). Every purchase is saved by
// its row at once, so leaving needs no save.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BuyItemController.h"
#include "game/ui/RemapAll.h"
#include "game/ui/UpgradesController.h"

namespace qm {

class ButtonBuyItem;

class PageShopItems : public ComponentOf<PageShopItems> {
 public:
  Ref<ui::Text> textKey, textCoin, textHighScore;
  Ref<GameObject> panelBuyItem, panelUpgrades;
  Ref<ui::Text> textBuyItemA, textBuyItemB, textUpgradeA, textUpgradeB, textSingleUse, textPlay;
  std::vector<Ref<ui::Text>> textBuy;  // every row's buy-button caption
  // Row labels and their notes (the note of `textJetpack` is `textJetpackNote`, ...).
  Ref<ui::Text> textHoverboard, textChestBox, textHeadStart, textScoreBooster;
  Ref<ui::Text> textHoverboardNote, textChestBoxNote, textHeadStartNote, textScoreBoosterNote;
  Ref<ui::Text> textJetpack, textSuperSneaker, textMagnet, textMultiplier, textHoverbike, textHoverboardU;
  Ref<ui::Text> textJetpackNote, textSuperSneakerNote, textMagnetNote, textMultiplierNote, textHoverbikeNote,
      textHoverboardUNote;
  std::vector<Ref<BuyItemController>> listSingleItems;
  // The rows whose affordable look follows the coin balance.
  std::vector<Ref<UpgradesController>> listUpgradeItems;
  std::vector<Ref<ButtonBuyItem>> listBuyButtons;
  // The tab headers: the shown list's tab is lit.
  Ref<ui::Image> tabBuyItem, tabUpgrades;
  Color colorTabOn{0.98f, 0.69f, 0.13f, 1.0f};
  Color colorTabOff{0.22f, 0.29f, 0.42f, 1.0f};
  // Shown only when the game has a leaderboard page.
  Ref<GameObject> buttonRank;

  PageShopItems();
  void Update() override;
  void RemapRefs(RefRemapper& remap) override;

  void CallStart();
  void ButtonBuyItemClick();
  void ButtonUpgradesClick();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonRankClick();
  void ChangeAllLanguage();
  void UpdateCoins();
  void UpdateKeys();

 private:
  void ShowList(bool singleUse);
  void MarkRows();
  int shownCoins_ = -1;
};

}  // namespace qm

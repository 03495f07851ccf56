#pragma once
// The mystery box page: a box waits for a tap, opens with an explosion and, half a second later,
// reveals one of five prizes with an amount from its template's range, paid and saved at once.
// Further taps open the boxes that are left, then return to the page named by
// Modules::nextPageOpenBox ("ShopItems": the shop, "ShowAchievement": the leaderboard, or the main
// page while the game has no leaderboard).
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/ui/RemapAll.h"

namespace qm {

class PageOpenMysteryBox : public ComponentOf<PageOpenMysteryBox> {
 public:
  std::vector<Ref<GameObject>> listItemBonus;               // the five prize templates (ItemBonusInformation)
  Ref<GameObject> containItemBonus;                         // where the prize shows; its Animator pops it in
  Ref<GameObject> mysteryBox, effectExplosion, effectAura;  // templates
  Ref<ui::Text> textKey, textCoin, textBox, textStatus, textTitleItem, textNoteItem;
  float timeCreateItem = 0.5f;
  bool openDone = false;
  bool allowTap = true;
  Ref<GameObject> mysteryBoxUse, effectAuraUse, itemBonus, effectExplosionUse;

  PageOpenMysteryBox();
  void Update() override;
  void RemapRefs(RefRemapper& remap) override;

  void CallStart();
  void TapScene();
  void CreateItemBonus();
  QM_DELAYED_CALL(PageOpenMysteryBox, CreateItemBonus);
  void AllowClickTap() { allowTap = true; }
  QM_DELAYED_CALL(PageOpenMysteryBox, AllowClickTap);
  void DestroyBoxUse();
  QM_DELAYED_CALL(PageOpenMysteryBox, DestroyBoxUse);

 private:
  GameObject* Copy(const Ref<GameObject>& original, GameObject* parent);
  void Replace(Ref<GameObject>& use, const Ref<GameObject>& original);
  void Leave();
};

}  // namespace qm

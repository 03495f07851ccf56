/*
 * Opens mystery boxes one at a time in a cycle of two taps. CallStart sets out fresh copies of the
 * templates; the first tap starts the opening and books delayed calls, of which CreateItemBonus
 * draws, pays and shows the prize; the second tap sets out the next box or leaves. The flag
 * openDone tells which of the two a tap is, and allowTap shuts taps out while the box opens. The
 * templates stay untouched, since only the copies held in the Use members and itemBonus are
 * destroyed.
 */
#include "game/ui/PageOpenMysteryBox.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"
#include "game/ui/ItemBonusInformation.h"
#include "game/ui/MysteryBoxPrizes.h"
#include "game/ui/PageNavigation.h"

namespace qm {
namespace {

void SetTrigger(GameObject* object, std::string_view trigger) {
  if (!object) return;
  if (auto* animator = object->GetComponent<anim::Animator>()) animator->SetTrigger(trigger);
}

void Write(const Ref<ui::Text>& text, const std::string& value, bool body) {
  ui::Text* t = text.get();
  if (!t) return;
  t->SetText(value);
  t->font = body ? BodyFontOf(Modules::indexLanguage) : TitleFontOf(Modules::indexLanguage);
}

void Show(const Ref<ui::Text>& text, bool shown) {
  if (ui::Text* t = text.get()) t->gameObject().SetActive(shown);
}

}  // namespace

PageOpenMysteryBox::PageOpenMysteryBox() {
  RegisterMessage("CallStart", &PageOpenMysteryBox::CallStart);
  RegisterMessage("TapScene", &PageOpenMysteryBox::TapScene);
}

// Lists every Ref the class declares, templates and live copies alike; a new one has to be added
// here as well.
void PageOpenMysteryBox::RemapRefs(RefRemapper& remap) {
  RemapAll(remap, listItemBonus, containItemBonus, mysteryBox, effectExplosion, effectAura, textKey, textCoin, textBox,
           textStatus, textTitleItem, textNoteItem, mysteryBoxUse, effectAuraUse, itemBonus, effectExplosionUse);
}

// Copies sit where their template sits in the page.
GameObject* PageOpenMysteryBox::Copy(const Ref<GameObject>& original, GameObject* parent) {
  GameObject* source = original.get();
  if (!source) return nullptr;
  // With no parent given, the copy goes under the template's parent, or under the page container
  // if the template has none.
  if (!parent) parent = source->parentObject() ? source->parentObject() : Modules::containOpenBox.get();
  GameObject& copy = engine().Clone(*source, parent);
  copy.SetActive(true);
  return &copy;
}

// The old copy is destroyed first, so at most one is on the page. With no template the reference
// ends up null.
void PageOpenMysteryBox::Replace(Ref<GameObject>& use, const Ref<GameObject>& original) {
  if (GameObject* old = use.get()) engine().Destroy(*old);
  use = Copy(original, nullptr);
}

void PageOpenMysteryBox::CallStart() {
  openDone = false;
  allowTap = true;
  // Drops the delayed calls of an opening that was cut short; otherwise a late CreateItemBonus
  // would pay out a prize over the new, unopened box.
  CancelInvoke();
  Write(textKey, std::to_string(Modules::totalKey), false);
  Write(textCoin, std::to_string(Modules::totalCoin), false);
  Write(textBox, std::to_string(Modules::totalMysteryBox), false);
  Replace(mysteryBoxUse, mysteryBox);
  Replace(effectAuraUse, effectAura);
  if (GameObject* prize = itemBonus.get()) engine().Destroy(*prize);
  itemBonus.reset();
  if (GameObject* burst = effectExplosionUse.get()) engine().Destroy(*burst);
  effectExplosionUse.reset();
  Show(textTitleItem, false);
  Show(textNoteItem, false);
  Write(textStatus, std::string(AllLanguages::otherTapOpen[Modules::indexLanguage]), false);
}

void PageOpenMysteryBox::TapScene() {
  if (!allowTap) return;
  if (!openDone) {
    // Timeline with the default timeCreateItem: the box starts to open at 0 s, is destroyed at
    // 0.4, the prize appears at 0.5 and taps count again at 1.0. Keep timeCreateItem below 1.0,
    // because a tap that comes before openDone is set would start a second opening.
    allowTap = false;
    Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
    SetTrigger(mysteryBoxUse.get(), "TriOpen");
    Invoke(kDestroyBoxUse, 0.4f);
    if (effectExplosion) effectExplosionUse = Copy(effectExplosion, nullptr);
    Invoke(kCreateItemBonus, timeCreateItem);
    Invoke(kAllowClickTap, 1.0f);
    return;
  }
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // CreateItemBonus has already taken the opened box off, so this counts the boxes still left.
  if (Modules::totalMysteryBox >= 1) {
    CallStart();
    return;
  }
  Leave();
}

void PageOpenMysteryBox::Leave() {
  GameObject* page = Modules::containOpenBox.get();
  if (Modules::nextPageOpenBox == "ShopItems" && Modules::containShopItem) {
    pages::OpenPage(Modules::containShopItem.get(), page, "shop");
    return;
  }
  pages::OpenLeaderboard(page);
}

void PageOpenMysteryBox::DestroyBoxUse() {
  if (GameObject* box = mysteryBoxUse.get()) engine().Destroy(*box);
  mysteryBoxUse.reset();
}

void PageOpenMysteryBox::CreateItemBonus() {
  if (auto* aura = effectAuraUse ? effectAuraUse->GetComponent<anim::Animator>() : nullptr) {
    // Clears a trigger that is still pending before it is set again.
    aura->ResetTrigger("TriOpen");
    aura->SetTrigger("TriOpen");
  }
  const int roll = engine().random().Range(0, 100);
  const int index = box::PrizeIndexOfRoll(roll);
  // With no template nothing is paid and no box is used up. openDone is still set, so the next tap
  // moves on instead of opening again.
  if (index >= static_cast<int>(listItemBonus.size()) || !listItemBonus[index]) {
    log::Error("the mystery box has no prize template " + std::to_string(index));
    openDone = true;
    return;
  }
  GameObject* prize = Copy(listItemBonus[index], containItemBonus.get());
  itemBonus = prize;
  prize->transform().SetLocalPosition(Vec3(0.0f));
  prize->transform().SetLocalEulerAngles(Vec3(0.0f));
  SetTrigger(containItemBonus.get(), "TriOpen");
  const auto* info = prize->GetComponent<ItemBonusInformation>();
  // A prize without ItemBonusInformation gets the range 0 to 0, so the drawn amount is 0.
  const Vec2 range = info ? info->valueItem : Vec2(0.0f);
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const int drawn = RoundToEven(engine().random().Range(range.x, range.y));
  // Pays before the labels are written, so they show the new totals. The title uses the amount
  // returned here, not the drawn one.
  const int amount = box::PayPrize(index, drawn);
  const box::PrizeKind& kind = box::Prizes()[index];
  if (index == 0) Write(textCoin, std::to_string(Modules::totalCoin), false);
  if (index == 1) Write(textKey, std::to_string(Modules::totalKey), false);
  const int language = Modules::indexLanguage;
  // The template may name a text entry other than its prize index. An entry outside the tables
  // gives an empty text.
  const int entry = info ? info->indexInfo : index;
  const auto& names = AllLanguages::otherNameItemBonus;
  const auto& notes = AllLanguages::otherInfoItemBonus;
  const std::string name(entry >= 0 && entry < static_cast<int>(names.size()) ? names[entry][language] : "");
  // Prizes that count items get an x after the number, as in 3x and the name; the others read 250
  // and the name.
  Write(textTitleItem, std::to_string(amount) + (kind.countsItems ? "x" : "") + " " + name, false);
  Write(textNoteItem, std::string(entry >= 0 && entry < static_cast<int>(notes.size()) ? notes[entry][language] : ""),
        true);
  Show(textTitleItem, true);
  Show(textNoteItem, true);
  Modules::totalMysteryBox = Modules::totalMysteryBox > 0 ? Modules::totalMysteryBox - 1 : 0;
  Write(textBox, std::to_string(Modules::totalMysteryBox), false);
  Write(textStatus, std::string(AllLanguages::otherTapContinue[language]), false);
  openDone = true;
  if (EventLog::enabled())
    EventLog::Emit("box_open", {{"kind", kind.name},
                                {"index", index},
                                {"roll", roll},
                                {"amount", amount},
                                {"total", *kind.counter},
                                {"boxesLeft", Modules::totalMysteryBox}});
}

void PageOpenMysteryBox::Update() {
  // Back counts as a tap, so it too is ignored while a box opens, and it leaves the page only when
  // no box is left.
  if (pages::BackPressed(engine())) TapScene();
}

}  // namespace qm

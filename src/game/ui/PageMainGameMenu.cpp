// The main page's buttons: the dialogs over the menu, the switches to the other pages, the
// navigation that shows a button only where it leads somewhere, the menu counters, the mission
// banners, the score-to-beat marker and the page's labels.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Image.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/missions/ChallengeController.h"
#include "game/missions/MissionsController.h"
#include "game/text/AllLanguages.h"
#include "game/ui/DialogOpening.h"
#include "game/ui/PageMainGame.h"

namespace qm {

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

void Write(const Ref<ui::Text>& text, std::string value) {
  if (ui::Text* t = text.get()) t->SetText(std::move(value));
}

ui::Text* TextOf(GameObject* object) { return object ? object->GetComponent<ui::Text>() : nullptr; }

// A picks the title font and B the body font. The entries of the field list name these values as
// bare tokens, so renaming one means changing the list too.
enum class FontKind { A, B };

// Text and font are set together, so a label never shows one language's words in the font chosen
// for another. Modules::indexLanguage must be a valid index into the key.
void Relabel(const Ref<ui::Text>& label, const LangText& key, FontKind kind) {
  ui::Text* text = label.get();
  if (!text) return;
  const int language = Modules::indexLanguage;
  text->SetText(std::string(key[static_cast<size_t>(language)]));
  text->font = kind == FontKind::A ? TitleFontOf(language) : BodyFontOf(language);
}

// Shown by its own flag, whatever its parents.
bool IsShown(const Ref<GameObject>& dialog) { return dialog && dialog->activeSelf(); }

}  // namespace

// ---------------------------------------------------------------- dialogs

GameObject* PageMainGame::ShownDialog() const {
// Each dialog entry in the field list becomes one test here, so the first shown dialog in list
// order is returned. A dialog added to the list is thereby also seen by CheckNoMessageShow.
#define QM_PAGE_DIALOG(name, shared) \
  if (IsShown(name)) return name.get();
#include "game/ui/PageMainGameFieldList.inc"
  return nullptr;
}

// The back key, OnPause and Enter all ask this first, so none of them acts while a dialog of the
// list is up.
bool PageMainGame::CheckNoMessageShow() const { return ShownDialog() == nullptr; }

void PageMainGame::ButtonPauseGameClick() {
  // The back key and OnPause end here too, so while startViewOnline is set none of them brings up
  // the pause dialog.
  if (Modules::startViewOnline) return;
  OpenDialogCalling(mesPauseGame.get(), "ShowMessageBox", DialogStart::AfterShow);
}

void PageMainGame::ButtonSettingClick() {
  OpenDialogCalling(mesSetting.get(), "StartShowMessage", DialogStart::AfterShow);
}

void PageMainGame::ButtonShareClick() { OpenDialogCalling(shareFBBox.get(), "StartShowMessage"); }

void PageMainGame::ButtonOnlineClick() { OpenDialog(findOpponentsBox.get()); }
void PageMainGame::ButtonSkisMenuClick() { OpenDialogCalling(getSkisBox.get(), "ShowMessageBox"); }
void PageMainGame::ButtonKeyMenuClick() { OpenDialogCalling(getKeysBox.get(), "ShowMessageBox"); }

void PageMainGame::ButtonMissionsClick() {
  // The controller sits on the page's own object, not on the box, so the callback looks for it
  // there. Without one the box opens all the same.
  OpenDialog(missionsBox.get(), [this] {
    if (auto* missions = gameObject().GetComponent<MissionsController>()) missions->UpdateLanguage();
  });
}

void PageMainGame::ButtonChallengeClick() {
  OpenDialog(challengeBox.get(), [this] {
    if (auto* challenge = gameObject().GetComponent<ChallengeController>()) challenge->UpdateLanguage();
  });
}

// ---------------------------------------------------------------- pages

void PageMainGame::ButtonRankingClick() { SwitchToPage(Modules::containAchievement); }
void PageMainGame::ButtonHeroClick() { SwitchToPage(Modules::containHeroConstruct); }
void PageMainGame::ButtonShopClick() { SwitchToPage(Modules::containShopItem); }

// Shows one of the six pages and hides the others; any page but this one is started through the
// component on its "MainCamera" child.
void PageMainGame::SwitchToPage(const Ref<GameObject>& page) {
  GameObject* target = page.get();
  // Checked before anything is hidden, so a missing page leaves the current one on screen.
  if (!target) {
    log::Warning("no page to switch to");
    if (EventLog::enabled()) EventLog::Emit("page_missing", {});
    return;
  }
  // Going back to the main page plays no click and sends no CallStart.
  const bool toMenu = target == Modules::containMainGame.get();
  if (!toMenu) Modules::PlayAudioClipFree(Modules::audioButton, false);
  for (const Ref<GameObject>* p :
       {&Modules::containMainGame, &Modules::containHeroConstruct, &Modules::containAchievement,
        &Modules::containShopItem, &Modules::containHighScore, &Modules::containOpenBox}) {
    GameObject* o = p->get();
    if (!o) continue;
    const bool shown = o == target;
    // Pages already in the right state are skipped, so the log holds real changes only.
    if (o->activeSelf() == shown) continue;
    o->SetActive(shown);
    if (EventLog::enabled()) EventLog::Emit("page", {{"name", o->name()}, {"shown", shown}});
  }
  if (toMenu) return;
  // The message goes out once the page is visible. If nothing answers, the page stays up and only
  // a warning is written.
  GameObject* camera = target->FindChild("MainCamera");
  if (!camera || !camera->SendMessage("CallStart"))
    log::Warning(target->Path() + ": no page component answers CallStart on its MainCamera");
}

// Each entry names a button and a member of this page. The button is shown exactly while that
// member is set, and SetActive is called only on a change.
void PageMainGame::UpdateNavigation() {
  for (const NavigationButton& n : navigation) {
    GameObject* button = n.button.get();
    if (!button) continue;
    const bool leads = static_cast<bool>(this->*(n.target));
    if (button->activeSelf() != leads) button->SetActive(leads);
  }
}

// ---------------------------------------------------------------- banners

void PageMainGame::ShowMissionsChallenge() {
  // Values are refreshed before a panel is shown, so it does not come up with old ones. The two
  // banners are independent, and only the challenge banner gets a timer that hides it.
  if (!Modules::dataMissionsUse.empty()) {
    Modules::UpdateValueMissions();
    Show(Modules::panelMissions, true);
  }
  if (!Modules::dataChallengeUse.empty()) {
    Modules::UpdateValueChallenge();
    Show(Modules::panelChallenge, true);
    Invoke(kAudoHideChallenge, kChallengeBannerSeconds);
  }
}

void PageMainGame::AudoHideChallenge() { Show(Modules::panelChallenge, false); }

// ---------------------------------------------------------------- menu counters

void PageMainGame::EffectAddSkisKeys() {
  // Outside the menu the old values are left alone, so a change made during a run still counts as
  // a difference at the next call in the menu.
  if (Modules::statusGame != StatusGame::menu) return;
  if (Modules::totalSkis != oldValueSkis) {
    // The difference keeps its sign: from 12 to 15 the effect gets 3, from 5 to 3 it gets -2. The
    // counter itself is rewritten after the same delay that the effect is given.
    Modules::ShowPanelEffectAddPoint(Modules::totalSkis - oldValueSkis, Vec3(0.0f), parentSkis.get(), kCountUpDelay);
    Invoke(kUpdateNewTotalSkis, kCountUpDelay);
    // Stored at once and not when the delayed write runs, so another call within the delay does
    // not show the same gain twice.
    oldValueSkis = Modules::totalSkis;
  }
  if (Modules::totalKey != oldValueKeys) {
    Modules::ShowPanelEffectAddPoint(Modules::totalKey - oldValueKeys, Vec3(0.0f), parentKey.get(), kCountUpDelay);
    Invoke(kUpdateNewTotalKey, kCountUpDelay);
    oldValueKeys = Modules::totalKey;
  }
}

// Reads the total when it runs, so a change made during the delay is already in the number
// written.
void PageMainGame::UpdateNewTotalSkis() { Write(textSkis, std::to_string(Modules::totalSkis)); }
void PageMainGame::UpdateNewTotalKey() { Write(textKey, std::to_string(Modules::totalKey)); }

// ---------------------------------------------------------------- score-to-beat marker

void PageMainGame::CheckAvatarEnemy() {
  // Runtime counts calls, not seconds. With maxTime 3 the first three calls each book another, and
  // the fourth sets the count back to 0 and updates the marker, three intervals after the first
  // call.
  Runtime = Runtime + 1;
  if (Runtime <= maxTime) {
    Invoke(kCheckAvatarEnemy, kMarkerCheckEvery);
    return;
  }
  Runtime = 0;
  UpdateAvatarEnemy();
}

void PageMainGame::UpdateAvatarEnemy() {
  if (Modules::startViewOnline) {
    Show(Modules::panelViewEnemy, true);
    if (GameObject* view = Modules::panelViewEnemy.get()) view->SendMessage("ResetView");
  } else {
    Show(Modules::panelHighScoreNow, true);
  }
  // Taken on both branches, as are the avatar and caption below, so the marker is filled in even
  // when the other panel is the one shown.
  Modules::totalScoreNow = Modules::totalScore;
  GameObject* marker = Modules::panelHighScoreNow.get();
  if (!marker) return;
  if (GameObject* avatar = marker->FindChild("Avatar"))
    if (auto* image = avatar->GetComponent<ui::Image>())
      image->sprite = ui::IconLibrary::Of(engine()).Find(Modules::iconAvatarNull);
  if (ui::Text* caption = TextOf(marker->FindChild("TextHighScore"))) {
    caption->SetText(std::string(AllLanguages::playHighScore[Modules::indexLanguage]));
    caption->font = TitleFontOf(Modules::indexLanguage);
  }
}

// ---------------------------------------------------------------- save-me key counts

void PageMainGame::UpdateKeys() { Write(textTotalKeySave, std::to_string(Modules::totalKey)); }

// The number follows the translated words after a space. Only the text is written here; the font
// comes from ChangeAllLanguage.
void PageMainGame::UpdateNeedKeys(int total) {
  Write(textNeedKeys, std::string(AllLanguages::playKeyNeed[Modules::indexLanguage]) + " " + std::to_string(total));
}

// ---------------------------------------------------------------- labels

void PageMainGame::ChangeAllLanguage() {
// Every label entry in the field list becomes one Relabel call, its last argument turned into a
// FontKind. A label added to the list needs no further code here.
#define QM_PAGE_LABEL(name, key, font) Relabel(name, AllLanguages::key, FontKind::font);
#include "game/ui/PageMainGameFieldList.inc"
  const int language = Modules::indexLanguage;
  shownLanguage_ = language;
  // This text carries a number that only UpdateNeedKeys knows, so just its font is changed here.
  if (ui::Text* need = textNeedKeys.get()) need->font = TitleFontOf(language);
  if (GameObject* guide = Modules::panelGameGuide.get())
    if (ui::Text* text = TextOf(guide->FindChild("TextGuide"))) text->font = TitleFontOf(language);
  if (EventLog::enabled()) EventLog::Emit("page_relabelled", {{"language", language}});
}

}  // namespace qm

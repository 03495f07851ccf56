/*
 * Runs the display from the CallStart message until the player continues. CallStart labels the
 * texts, starts the score effect and clones the selected character into the studio; Update then
 * moves that clone to its show point and watches for the back key. A tap and the back key share
 * TapToContinue, which picks the next page. The clone is held in `myHero`, and the code that uses
 * it checks for null, so the page also works when no template matches.
 */
#include "game/ui/PageHighScore.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/text/AllLanguages.h"
#include "game/ui/EffectUpScore.h"
#include "game/ui/PageNavigation.h"

namespace qm {

GameObject* CreateHeroCopy(Engine& engine, std::string_view code, GameObject* parent, Vec3 position, Vec3 angles,
                           int pose) {
  // The first template with a matching `idHero` wins. Entries whose object is gone or has no
  // HeroController are passed over.
  for (const Ref<GameObject>& entry : Modules::listHeroUse) {
    GameObject* source = entry.get();
    const auto* hero = source ? source->GetComponent<HeroController>() : nullptr;
    if (!hero || hero->idHero != code) continue;
    GameObject& copy = engine.Clone(*source, parent);
    copy.SetActive(true);
    copy.transform().SetPosition(position);
    copy.transform().SetEulerAngles(angles);
    if (auto* shown = copy.GetComponent<HeroController>()) shown->SetupShowMenu(pose);
    return &copy;
  }
  return nullptr;
}

PageHighScore::PageHighScore() {
  RegisterMessage("CallStart", &PageHighScore::CallStart);
  RegisterMessage("TapToContinue", &PageHighScore::TapToContinue);
  RegisterMessage("ChangeAllLanguage", &PageHighScore::ChangeAllLanguage);
}

void PageHighScore::ChangeAllLanguage() {
  const int language = Modules::indexLanguage;
  if (ui::Text* title = textTitleHighScore.get()) {
    title->SetText(std::string(AllLanguages::otherNewHighScore[language]));
    title->font = TitleFontOf(language);
  }
  if (ui::Text* tap = textTapToContinue.get()) {
    tap->SetText(std::string(AllLanguages::otherTapContinue[language]));
    tap->font = TitleFontOf(language);
  }
  if (ui::Text* score = textHighScore.get()) score->font = TitleFontOf(language);
}

void PageHighScore::CallStart() {
  ChangeAllLanguage();
  if (audioNewHighScore) Modules::PlayAudioClipFree(audioNewHighScore, false);
  if (ui::Text* score = textHighScore.get())
    if (auto* effect = score->gameObject().GetComponent<EffectUpScore>()) effect->StartEffect(Modules::totalScore);
  CreateHero();
}

void PageHighScore::OnDisable() {
  if (GameObject* studio = parentHero.get()) studio->SetActive(false);
}

void PageHighScore::CreateHero() {
  // The clone of an earlier showing is destroyed first, so repeated CallStart messages don't pile
  // up characters at the same spot.
  if (GameObject* old = myHero.get()) engine().Destroy(*old);
  if (GameObject* studio = parentHero.get()) studio->SetActive(true);
  GameObject* parent = parentHero ? parentHero.get() : Modules::containHighScore.get();
  myHero = CreateHeroCopy(engine(), Modules::codeHeroUse, parent, pointBeginHero, angleBeginHero, 1);
  if (auto* hero = myHero ? myHero->GetComponent<HeroController>() : nullptr)
    hero->CallAniMenu(hero->aniRunNormal, 1.0f, true);
}

void PageHighScore::Update() {
  if (GameObject* hero = myHero.get()) {
    const Vec3 at = hero->transform().position();
    const Vec3 to = pointShowHero - at;
    const float step = speedMove * engine().time().deltaTime;
    const float left = glm::length(to);
    // Snapping once the rest fits in one step prevents overshoot and keeps a zero distance out of
    // the division. At speed 3 and a 0.02 s frame the step is 0.06, so a remainder of 0.05 lands
    // exactly on the point.
    hero->transform().SetPosition(left <= step ? pointShowHero : at + to / left * step);
  }
  if (pages::BackPressed(engine())) TapToContinue();
}

void PageHighScore::TapToContinue() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  MovePageOver();
}

void PageHighScore::MovePageOver() {
  GameObject* page = Modules::containHighScore.get();
  // Boxes come first only if at least one is owned and their page exists; otherwise the
  // leaderboard opens. The page to show after the boxes is stored before they open.
  if (Modules::totalMysteryBox >= 1 && Modules::containOpenBox) {
    Modules::nextPageOpenBox = "ShowAchievement";
    pages::OpenPage(Modules::containOpenBox.get(), page, "openBox");
    return;
  }
  pages::OpenLeaderboard(page);
}

}  // namespace qm

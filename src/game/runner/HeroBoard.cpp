// The runner's hoverboard: calling it with the double tap (and the guide's last step).
#include "engine/core/EventLog.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroTuning.h"
#include "game/text/AllLanguages.h"

namespace qm {

using namespace hero;

void HeroController::UseSkis() {
  if (!InPlay() || Modules::useBonus || !CheckAniAllowSkis() || Modules::totalSkis < 1) return;
  if (IsYes(Modules::gameGuide) && Modules::stepGuide == 4) {
    Modules::stepGuide = 5;
    if (Modules::totalHeadStart < 1) {
      EndGuide();
    } else if (GameObject* panel = Modules::panelGameGuide.get()) {
      if (GameObject* t = panel->FindChild("TextGuide"))
        if (auto* text = t->GetComponent<ui::Text>())
          text->SetText(std::string(AllLanguages::playUseHoverbike[Modules::indexLanguage]));
      if (GameObject* icon = panel->FindChild("IconItemBuy"))
        if (auto* image = icon->GetComponent<ui::Image>()) image->SetEnabled(true);
    }
    // The head-start button (which ends the guide) unlocks; without head starts nothing is locked.
    if (Modules::totalHeadStart >= 1) Modules::SetAllowHoverbike(true);
    if (EventLog::enabled()) EventLog::Emit("guide_step", {{"step", Modules::stepGuide}});
  }
  if (IsYes(Modules::gameGuide) && Modules::stepGuide != 5) return;
  PlaySound(Modules::audioUpSkis);
  StartTimer(TypeItems::hoverboard, 0);  // the board lasts its panel's time and ends with it
  Modules::useSkis = true;
  Modules::totalSkis = Modules::totalSkis - 1;
  Modules::SaveSkis();
  if (GameObject* board = mySkis.get())
    skisNow = Modules::SetModelUseItem(gameObject(), codeBody, *board, "Skis", true);
  LogEvent("hoverboard", {{"state", "start"},
                          {"totalSkis", Modules::totalSkis},
                          {"board", Modules::codeSkisUse},
                          {"boardModel", static_cast<bool>(skisNow)}});
  SetAniCallSkis();
  ResetDown(false, false);
}

void HeroController::RebornSkis() {
  Modules::PlayParticles(Modules::parSkisCollider.get());
  PlaySound(Modules::audioParColSkis);
  ClearWayAround(Modules::rangeReborn * Modules::speedGame);
  LogEvent("hoverboard", {{"state", "absorbed"}, {"cause", "crash"}, {"totalSkis", Modules::totalSkis}});
  // The board ends here and now, not when its timer panel next counts: a second contact in the
  // same step must find the board gone.
  RemoveSkisItem(true);
  RemoveProgress(TypeItems::hoverboard, false);
  Modules::distanceEnemy = 2;
  statusHero = StatusHero::run;
}

void HeroController::RemoveSkisItem(bool setAni) {
  if (Modules::useSkis) LogEvent("hoverboard", {{"state", "end"}, {"switchBack", setAni}});
  Modules::useSkis = false;
  if (GameObject* runner = Modules::mainCharacter.get()) Modules::RemoveModelUseItem(*runner, "Skis");
  skisNow.reset();
  if (setAni) SetAniRemoveSkis();
}

}  // namespace qm

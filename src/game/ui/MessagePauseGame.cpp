/*
 * Runs the pause dialog: showing it relabels it and sets the time scale to 0, and both ways out
 * must bring the scale back to 1. Closing passes that duty to the countdown dialog, or restores
 * the scale itself when there is no countdown. Going home restores it directly, banks the run and
 * resets the main page.
 */
#include "game/ui/MessagePauseGame.h"

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/ui/DialogOpening.h"
#include "game/ui/DialogSupport.h"
#include "game/ui/MessageTimeCount.h"
#include "game/ui/PageMainGame.h"

namespace qm {

MessagePauseGame::MessagePauseGame() {
  RegisterMessage("ShowMessageBox", &MessagePauseGame::ShowMessageBox);
  RegisterMessage("UpdateLanguages", &MessagePauseGame::UpdateLanguages);
  RegisterMessage("ButtonCloseClick", &MessagePauseGame::ButtonCloseClick);
  RegisterMessage("ButtonHomeClick", &MessagePauseGame::ButtonHomeClick);
}

void MessagePauseGame::ShowMessageBox() {
  UpdateLanguages();
  engine().time().timeScale = 0.0f;
  pausedAtFrame_ = engine().time().frameCount;
  if (EventLog::enabled()) EventLog::Emit("pause", {{"score", Modules::scorePlayer}, {"coins", Modules::coinPlayer}});
}

void MessagePauseGame::UpdateLanguages() {
  const int language = Modules::indexLanguage;
  SetLabel(textTitle, std::string(AllLanguages::playPaused[language]), TitleFontOf(language));
  SetLabel(textGoHome, std::string(AllLanguages::playGoHome[language]), TitleFontOf(language));
}

void MessagePauseGame::ButtonCloseClick() {
  if (!IsDialogOpen(gameObject())) return;  // already resuming
  CloseDialog(&gameObject());
  GameObject* countdown = countTimeResume.get();
  auto* count = countdown ? countdown->GetComponent<MessageTimeCount>() : nullptr;
  if (count == nullptr) {
    // No countdown in this scene: resume at once rather than stay frozen.
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    engine().time().timeScale = 1.0f;
    if (EventLog::enabled()) EventLog::Emit("resume", {{"via", "close"}});
    return;
  }
  // The template goes in before StartCount, which reads effectTimeShow at once to build the
  // number.
  OpenDialog(countdown, [&] {
    count->effectTimeShow = effectCount;
    count->StartCount();
  });
}

void MessagePauseGame::ButtonHomeClick() {
  if (!IsDialogOpen(gameObject())) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  engine().time().timeScale = 1.0f;
  // Banking comes first so that the totals logged below and the page's reset find the run already
  // paid in.
  Modules::BankRun();
  HideDialog(gameObject());
  Modules::autoTapPlay = false;
  if (EventLog::enabled())
    EventLog::Emit("resume", {{"via", "home"}, {"totalCoin", Modules::totalCoin}, {"totalScore", Modules::totalScore}});
  if (auto* page = dynamic_cast<PageMainGame*>(Modules::pageMainGame.get())) page->ResetGame();
}

void MessagePauseGame::Update() {
  // If the pause came in frame 500, a back key seen in frame 500 is skipped and one in frame 501
  // resumes.
  if (BackKeyPressed(engine()) && engine().time().frameCount != pausedAtFrame_) ButtonCloseClick();
}

// effectCount names a template rather than an object of the scene, so it is not remapped.
void MessagePauseGame::RemapRefs(RefRemapper& remap) {
  remap(countTimeResume);
  remap(textTitle);
  remap(textGoHome);
}

}  // namespace qm

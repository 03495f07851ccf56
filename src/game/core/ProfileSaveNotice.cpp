/*
 * Polls the count of failure runs every frame and shows the panel when it has grown, then counts
 * real time until showSeconds is reached and hides it. A run that starts while the notice is up
 * rewrites it and restarts the time.
 */
#include "game/core/ProfileSaveNotice.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"
#include "game/text/AllLanguages.h"

namespace qm {

bool ProfileSaveNotice::Showing() const { return panel && panel->activeSelf(); }

void ProfileSaveNotice::Update() {
  if (SaveLoadData::FailureRuns() > toldRuns_) {
    toldRuns_ = SaveLoadData::FailureRuns();
    Show();
    return;
  }
  if (!Showing()) return;
  shownFor_ += engine().time().unscaledDeltaTime;
  if (shownFor_ >= showSeconds) panel->SetActive(false);
}

void ProfileSaveNotice::Show() {
  // Clamped because the index goes straight into the per-language tables.
  const int language = std::clamp(Modules::indexLanguage, 0, static_cast<int>(AllLanguages::languageCount) - 1);
  if (ui::Text* text = message.get()) {
    text->SetText(std::string(AllLanguages::menuSaveFailed[language]));
    text->font = BodyFontOf(language);
  }
  if (panel) panel->SetActive(true);
  shownFor_ = 0.0f;
  if (EventLog::enabled()) {
    EventLog::Emit("save_notice", {{"language", AllLanguages::listLangShort[language]}});
  }
}

}  // namespace qm

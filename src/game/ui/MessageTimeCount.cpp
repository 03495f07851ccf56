/*
 * Counts the player back into a paused run. StartCount labels the dialog, removes leftover number
 * effects and creates a new one as its child, giving it the start number and the dialog to hide.
 * From then on UpdateValueCount messages drive the effect until 0 sets the time scale back to 1.
 * The caller must set effectTimeShow before StartCount.
 */
#include "game/ui/MessageTimeCount.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/ui/DialogOpening.h"
#include "game/ui/DialogSupport.h"

namespace qm {

MessageTimeCount::MessageTimeCount() { RegisterMessage("StartCount", &MessageTimeCount::StartCount); }

void MessageTimeCount::StartCount() {
  SetLabel(textStartIn, std::string(AllLanguages::playStartIn[Modules::indexLanguage]),
           TitleFontOf(Modules::indexLanguage));
  // A second count must not run beside the first: the first to reach 0 would resume the game
  // while the other still shows a number.
  for (Transform* child : transform().children()) {
    GameObject& old = child->gameObject();
    if (old.GetComponent<UpdateCountTime>() == nullptr) continue;
    // Hidden as well as destroyed, so the old number is off the screen even if its removal takes
    // effect later.
    old.SetActive(false);
    engine().Destroy(old);
  }
  if (effectTimeShow.empty() || !engine().HasTemplate(effectTimeShow)) {
    // Without the number effect nothing would ever end the pause.
    log::Warning("resume countdown: no number effect template '" + effectTimeShow + "'; resuming at once");
    engine().time().timeScale = 1.0f;
    HideDialog(gameObject());
    return;
  }
  GameObject& effect = engine().Instantiate(effectTimeShow, &gameObject());
  effect.transform().SetLocalPosition(pointShow);
  effect.transform().SetLocalEulerAngles(Vec3(0.0f));
  if (auto* count = effect.GetComponent<UpdateCountTime>()) {
    // Both values must be in place before the effect's Start, which shows timeBegin; otherwise the
    // effect would begin from its own number.
    count->parentMe = &gameObject();
    count->timeBegin = numberBegin;
  }
  if (EventLog::enabled()) EventLog::Emit("resume_countdown", {{"from", numberBegin}});
}

UpdateCountTime::UpdateCountTime() { RegisterMessage("UpdateValueCount", &UpdateCountTime::UpdateValueCount); }

void UpdateCountTime::Start() { ShowNumber(); }

void UpdateCountTime::ShowNumber() { SetLabel(myText, std::to_string(timeBegin), TitleFontOf(Modules::indexLanguage)); }

// With numberBegin 3, Start shows 3 and three calls show 2, 1 and 0; the third ends the pause.
void UpdateCountTime::UpdateValueCount() {
  // A message that still arrives after 0 must not restore the time scale and log the resume again.
  if (done_) return;
  timeBegin = timeBegin - 1;
  ShowNumber();
  if (EventLog::enabled()) EventLog::Emit("resume_count", {{"number", timeBegin}});
  if (timeBegin > 0) return;
  done_ = true;
  engine().time().timeScale = 1.0f;
  if (EventLog::enabled()) EventLog::Emit("resume", {{"via", "countdown"}});
  if (GameObject* dialog = parentMe.get()) HideDialog(*dialog);
  engine().Destroy(gameObject());
}

void UpdateCountTime::RemapRefs(RefRemapper& remap) {
  remap(parentMe);
  remap(myText);
}

}  // namespace qm

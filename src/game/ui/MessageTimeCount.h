#pragma once
// The resume countdown after a pause: "Resume in" and a number effect counting numberBegin down to
// 0, one number per cycle of the effect's animation on unscaled time (game time is stopped while
// it runs). On 0 the effect restores game time, hides the countdown dialog and goes.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "game/core/ResourceRefs.h"

namespace qm {

class MessageTimeCount : public ComponentOf<MessageTimeCount> {
 public:
  TemplateRef effectTimeShow;          // the number effect (UpdateCountTime)
  Vec3 pointShow{0.0f, -35.0f, 0.0f};  // where the number stands in the dialog
  int numberBegin = 3;
  Ref<ui::Text> textStartIn;

  MessageTimeCount();

  // Starts the count from numberBegin; a count already running is replaced, not doubled.
  void StartCount();
  void RemapRefs(RefRemapper& remap) override { remap(textStartIn); }
};

// On the number effect: shows timeBegin, and one less at every UpdateValueCount (an animation
// event once per cycle); at 0 the game resumes.
class UpdateCountTime : public ComponentOf<UpdateCountTime> {
 public:
  static constexpr const char* kEffectName = "EffectCountTime";

  Ref<GameObject> parentMe;  // the countdown dialog to hide at the end
  int timeBegin = 3;
  Ref<ui::Text> myText;

  UpdateCountTime();

  void Start() override;
  void UpdateValueCount();
  void RemapRefs(RefRemapper& remap) override;

 private:
  void ShowNumber();
  bool done_ = false;
};

}  // namespace qm

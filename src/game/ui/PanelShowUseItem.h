#pragma once
// The HUD timer of one running power-up (Modules::SetPanelShowItem makes it): a bar ("RunTime")
// that empties as the power-up runs out, in a stack of slots under Modules::containMesItems.
// Panels of even slots form the left column, odd slots the right; each pushes itself down into its
// place and, when it leaves, lets the panels above it in its column fall one place.
//
// The duration is drawn from timeUseItem (whole seconds, halves to even) and counted in physics
// steps. Sneakers, magnet, multiplier and board timers stand still during a flight and outside
// `play`; jetpack and hoverbike timers always count. When the time is up the panel closes
// ("TriClose") and, 0.3 s later, ends its power-up on the runner (unless the runner has already
// ended it, RemovePanel(false)) and destroys itself. The run ending (`over`) destroys it at once.
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/core/TypeItems.h"

namespace qm {

class PanelShowUseItem : public ComponentOf<PanelShowUseItem> {
 public:
  static constexpr Vec2 kPushDown{1.0f, -7000.0f};
  static constexpr float kCloseSeconds = 0.3f;

  int numberSlot = 0;
  TypeItems codeItemNow = TypeItems::coin;
  Vec2 timeUseItem{0.0f, 0.0f};  // shortest and longest duration in seconds
  int totalTime = 0;             // physics steps
  int runTimeCool = 0;           // steps counted
  Ref<ui::Image> imgProgressBar;
  bool handleContent = true;  // closing the panel ends the power-up on the runner

  void Start() override;
  void FixedUpdate() override;
  void RemapRefs(RefRemapper& remap) override { remap(imgProgressBar); }

  // Restarts the timer with a duration drawn from the range (a second pickup of the same kind).
  void ResetTime(Vec2 newTime);
  // Ends the panel at the next step; handle false when the runner has ended the power-up itself.
  void RemovePanel(bool handleContentInput);
  void SetClosePanel();
  void DestroyPanel();
  QM_DELAYED_CALL(PanelShowUseItem, DestroyPanel);

  // Whether this step counts toward the duration.
  bool Counting() const;
  // Seconds left of the duration.
  float TimeLeft() const;
  bool closing() const { return closing_; }
  // Kind, slot and time left, for the dump.
  Json Dump() const;

 private:
  void EndPowerUp();
  void LetPanelsAboveFall();

  bool closing_ = false;
  bool removeRequested_ = false;
};

}  // namespace qm

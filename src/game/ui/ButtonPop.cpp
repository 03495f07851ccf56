/*
 * Derives the button's scale anew each frame from two facts, whether it is held and how much of
 * the pop is left, so there is no animation to start or cancel. Letting go, seen as a held frame
 * followed by a free one, fills popLeft_.
 */
#include "game/ui/ButtonPop.h"

#include "engine/core/Engine.h"
#include "engine/ui/DropShadow.h"
#include "engine/ui/Selectable.h"

namespace qm {

void ButtonPop::Update() {
  const auto* button = gameObject().GetComponent<ui::Selectable>();
  const bool pressed = button && button->pressed();
  if (wasPressed_ && !pressed) popLeft_ = popSeconds;
  wasPressed_ = pressed;
  float scale = 1.0f;
  if (pressed) {
    scale = pressedScale;
  } else if (popLeft_ > 0.0f) {
    popLeft_ -= engine().time().unscaledDeltaTime;
    // Up from the pressed size to the overshoot in the first half, back to 1 in the second.
    const float t = 1.0f - (popLeft_ > 0.0f ? popLeft_ : 0.0f) / popSeconds;
    // With the defaults, 0.09 of 0.18 seconds left gives t = 0.5 and the peak of 1.07; at t = 0.25
    // the scale is 0.995.
    scale = t < 0.5f ? pressedScale + (popScale - pressedScale) * (t * 2.0f)
                     : popScale + (1.0f - popScale) * ((t - 0.5f) * 2.0f);
  }
  gameObject().transform().SetLocalScale(Vec3(scale, scale, 1.0f));
  SetShadowLift(pressed ? kPressedLift : 1.0f);
}

void ButtonPop::SetShadowLift(float lift) {
  const auto* button = gameObject().GetComponent<ui::Selectable>();
  GameObject* face = button && button->targetGraphic ? &button->targetGraphic->gameObject() : &gameObject();
  if (auto* shadow = face->GetComponent<ui::DropShadow>()) shadow->lift = lift;
}

// Clears a press or pop cut short, so the button comes back at full size.
void ButtonPop::OnDisable() {
  wasPressed_ = false;
  popLeft_ = 0.0f;
  gameObject().transform().SetLocalScale(Vec3(1.0f));
  SetShadowLift(1.0f);
}

}  // namespace qm

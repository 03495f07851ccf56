/*
 * Builds the black full-screen image and the animator that fades its alpha when triggered. The
 * image's starting alpha and the resting state both follow startOpen, where true means black.
 */
#include "content/scenes/TransitionPanel.h"

#include "content/scenes/SceneUi.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "game/core/RunEffectPanel.h"

namespace qm::content {

namespace {
anim::ControllerPtr PanelController(bool startOpen) {
  using anim::Property;
  auto fadeIn = anim::ClipBuilder("Open", kPanelFadeSeconds).Tween("", Property::Alpha, 1.0f, 0.0f).Build();
  auto fadeOut = anim::ClipBuilder("Close", kPanelFadeSeconds).Tween("", Property::Alpha, 0.0f, 1.0f).Build();
  auto ctl = std::make_shared<anim::AnimatorController>();
  // The resting state has no clip, so the starting look comes from the alpha MakeTransitionPanel
  // gives the image.
  ctl->AddState(startOpen ? "Covered" : "Clear").duration = 0.0f;
  ctl->AddState("Open", fadeIn);
  ctl->AddState("Close", fadeOut);
  // Reachable from any state, so a fade can be triggered from rest or after the other fade.
  ctl->AddAnyStateTransition("Open", "TriOpen");
  ctl->AddAnyStateTransition("Close", "TriClose");
  return ctl;
}
}  // namespace

GameObject& MakeTransitionPanel(Engine& engine, GameObject& canvas, bool startOpen) {
  GameObject& panel = MakeStretched(engine, "EffectPanel", canvas);
  AddImage(panel, Color(0, 0, 0, startOpen ? 1.0f : 0.0f)).raycastTarget = true;
  panel.AddComponent<anim::Animator>().SetController(PanelController(startOpen));
  auto& effect = panel.AddComponent<RunEffectPanel>();
  effect.startOpen = startOpen;
  return panel;
}

}  // namespace qm::content

/*
 * Builds the golden full-screen cover once, inactive, with its two fades, and publishes it in
 * Modules::panelBGEffectBonus for the change of world.
 */
#include "content/scenes/BonusRoadPanel.h"

#include "content/scenes/SceneUi.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "game/core/Modules.h"
#include "game/world/Ambience.h"
#include "game/world/BonusCover.h"

namespace qm::content {

namespace {

const Color kCoverColor{1.0f, 0.86f, 0.42f, 0.0f};  // a golden flash; the alpha is animated

anim::ControllerPtr PanelController() {
  using anim::Property;
  // The clips mirror each other over the same 0.4 s: covering takes alpha from 0 to 1, uncovering
  // from 1 to 0, so the second starts at the value where the first ends.
  return BonusCoverController(
      anim::ClipBuilder("Cover", kBonusPanelFadeSeconds).Tween("", Property::Alpha, 0.0f, 1.0f).Build(),
      anim::ClipBuilder("Uncover", kBonusPanelFadeSeconds).Tween("", Property::Alpha, 1.0f, 0.0f).Build());
}

}  // namespace

GameObject& AddBonusRoadPanel(Engine& engine, GameObject& canvas) {
  GameObject& panel = MakeStretched(engine, "PanelBGEffectBonus", canvas);
  AddImage(panel, kCoverColor).raycastTarget = true;  // no tap gets through while it covers
  panel.AddComponent<anim::Animator>().SetController(PanelController());
  panel.AddComponent<DisableMe>();
  panel.SetActive(false);
  Modules::panelBGEffectBonus = &panel;
  return panel;
}

}  // namespace qm::content

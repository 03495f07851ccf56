/*
 * Builds the page that opens mystery boxes: the counters, the stage with its animated box, rays,
 * burst and prize spot, a hidden template for each prize in the catalog, and the texts. Everything
 * is handed to the PageOpenMysteryBox component through its fields. The animated pieces share one
 * scheme, an idle state and an open state entered by the trigger "TriOpen", so the component can
 * drive them alike. They also share one centre on the stage, so the box, its effects and the prize
 * appear in the same place.
 */
#include <string>

#include "content/pages/MenuPages.h"
#include "content/pages/PageKit.h"
#include "content/pages/ShopCatalog.h"
#include "content/pages/ShopIcons.h"
#include "content/scenes/SceneUi.h"
#include "content/skin/InterfaceSkin.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ItemBonusInformation.h"
#include "game/ui/PageOpenMysteryBox.h"

namespace qm::content {

using namespace page_style;
using anim::ClipBuilder;
using anim::Property;

namespace {

constexpr Vec2 kStage{0, 60};  // the box's place: a little above the middle

// An animator whose idle clip loops and whose "TriOpen" plays `open` once (then idles again
// unless `stayOpen`).
anim::Animator& Animate(GameObject& object, anim::ClipPtr idle, anim::ClipPtr open, bool stayOpen) {
  auto ctl = std::make_shared<anim::AnimatorController>();
  ctl->AddState("Idle", std::move(idle));
  ctl->AddState("Open", std::move(open));
  // The transition starts from any state, so the trigger also works while the open clip is still
  // playing or, with `stayOpen`, after it has finished.
  ctl->AddAnyStateTransition("Open", "TriOpen");
  if (!stayOpen) ctl->AddExitTransition("Open", "Idle");
  ctl->defaultState = "Idle";
  auto& animator = object.AddComponent<anim::Animator>();
  animator.SetController(ctl);
  return animator;
}

// The closed box bobs and sways; opening shakes it, swells it and fades it out.
GameObject& BuildBoxTemplate(Engine& engine, GameObject& stage) {
  GameObject& box = MakeRect(engine, "MysteryBox", stage, {0.5f, 0.5f}, {210, 210}, kStage);
  AddIcon(engine, box, icon::kMysteryBox);
  box.AddComponent<ui::CanvasGroup>();
  // The first and last keys of each track are equal, so the loop closes without a jump. Width and
  // height change in opposite directions, which makes the box squash rather than grow.
  auto idle = ClipBuilder("BoxIdle", 1.6f)
                  .Loop()
                  .Key("", Property::Scale, 0.0f, Vec3(1), anim::Interpolation::Smooth)
                  .Key("", Property::Scale, 0.8f, Vec3(1.05f, 0.96f, 1), anim::Interpolation::Smooth)
                  .Key("", Property::Scale, 1.6f, Vec3(1), anim::Interpolation::Smooth)
                  .Key("", Property::Rotation, 0.0f, Vec3(0, 0, -3), anim::Interpolation::Smooth)
                  .Key("", Property::Rotation, 0.8f, Vec3(0, 0, 3), anim::Interpolation::Smooth)
                  .Key("", Property::Rotation, 1.6f, Vec3(0, 0, -3), anim::Interpolation::Smooth)
                  .Build();
  // Seven keys 0.04 s apart swing the box between -12 and 12 degrees, from 0 to 0.24 s. The shake
  // is therefore over just before the fade starts at 0.25 s.
  ClipBuilder open("BoxOpen", 0.4f);
  for (int i = 0; i <= 6; ++i)
    open.Key("", Property::Rotation, 0.04f * static_cast<float>(i), Vec3(0, 0, i % 2 ? 12.0f : -12.0f));
  open.Key("", Property::Scale, 0.0f, Vec3(1)).Key("", Property::Scale, 0.25f, Vec3(1.25f, 1.25f, 1));
  open.Key("", Property::Scale, 0.4f, Vec3(1.6f, 1.6f, 1));
  open.Key("", Property::Alpha, 0.25f, 1.0f).Key("", Property::Alpha, 0.4f, 0.0f);
  // The box stays in its open state, whose last keys leave it invisible; going back to idle would
  // start the bobbing again behind the prize.
  Animate(box, idle, open.Build(), true);
  box.SetActive(false);
  return box;
}

// Rays behind the box, turning slowly; the reveal flashes them bigger.
GameObject& BuildAuraTemplate(Engine& engine, GameObject& stage) {
  GameObject& aura = MakeRect(engine, "EffectAura", stage, {0.5f, 0.5f}, {430, 430}, kStage);
  AddIcon(engine, aura, icon::kRays);
  // One full turn in 12 s is 30 degrees per second, and -360 looks the same as 0, so the loop has
  // no visible seam.
  auto idle = ClipBuilder("AuraTurn", 12.0f)
                  .Loop()
                  .Key("", Property::Rotation, 0.0f, Vec3(0, 0, 0))
                  .Key("", Property::Rotation, 12.0f, Vec3(0, 0, -360))
                  .Build();
  // The flash ends at scale 1 because the idle clip has no scale track: the rays must already be
  // at normal size when they return to turning.
  auto open = ClipBuilder("AuraFlash", 0.6f)
                  .Key("", Property::Scale, 0.0f, Vec3(0.6f, 0.6f, 1))
                  .Key("", Property::Scale, 0.25f, Vec3(1.3f, 1.3f, 1))
                  .Key("", Property::Scale, 0.6f, Vec3(1))
                  .Build();
  Animate(aura, idle, open, false);
  aura.SetActive(false);
  return aura;
}

// A burst of stars flying out from the box and fading.
GameObject& BuildExplosionTemplate(Engine& engine, GameObject& stage) {
  GameObject& burst = MakeRect(engine, "EffectExplosion", stage, {0.5f, 0.5f}, {10, 10}, kStage);
  burst.AddComponent<ui::CanvasGroup>();
  ClipBuilder fly("Burst", 0.7f);
  for (int i = 0; i < 10; ++i) {
    // The step is a tenth of a full turn in radians, which spreads ten pieces evenly. Piece 0
    // flies straight up to (0, 220), piece 1 to about (129, 178) and piece 5 straight down.
    // Changing the count means changing the step too.
    const float angle = static_cast<float>(i) * 0.6283185f;
    // The name is also the path by which the clip finds this child, so the object and its track
    // must use the same string.
    const std::string name = "Star" + std::to_string(i);
    GameObject& star = MakeRect(engine, name, burst, {0.5f, 0.5f}, {38, 38});
    AddIcon(engine, star, i % 2 ? icon::kCoin : icon::kSale);
    const Vec2 out(std::sin(angle) * 220.0f, std::cos(angle) * 220.0f);
    fly.Tween(name, Property::AnchoredPosition, Vec2(0), out, 0.0f, 0.7f, anim::Interpolation::Smooth);
  }
  // Alpha is keyed once on the burst itself, not on each star: full until 0.45 s, then down to
  // nothing at 0.7 s, just as the stars reach their end points.
  fly.Key("", Property::Alpha, 0.0f, 1.0f).Key("", Property::Alpha, 0.45f, 1.0f).Key("", Property::Alpha, 0.7f, 0.0f);
  auto clip = fly.Build();
  // Both states use the same clip, so the default state already plays the burst without the
  // trigger. The clip does not loop, and its last frame is invisible.
  Animate(burst, clip, clip, true);
  burst.SetActive(false);
  return burst;
}

// The index names the object and becomes its codeItem, while the entry supplies the picture, the
// text index and the lowest and highest amount. The template stays hidden.
GameObject& BuildPrizeTemplate(Engine& engine, GameObject& parent, const BoxPrizeEntry& entry, int index) {
  GameObject& prize = MakeRect(engine, "ItemBonus" + std::to_string(index), parent, {0.5f, 0.5f}, {170, 170});
  AddIcon(engine, prize, entry.icon);
  auto& info = prize.AddComponent<ItemBonusInformation>();
  info.codeItem = index;
  info.indexInfo = entry.indexInfo;
  info.valueItem = entry.valueItem;
  prize.SetActive(false);
  return prize;
}

}  // namespace

GameObject& BuildMysteryBoxPage(Engine& engine, GameObject& canvas) {
  Page page = MakePage(engine, canvas, "ContainOpenBox");
  // The component sits on the "MainCamera" child, so messages from the button on the root must be
  // addressed to that child, not to the root.
  auto& box = page.camera.AddComponent<PageOpenMysteryBox>();
  // A tap anywhere on the page.
  page.root.AddComponent<ui::Button>().onClick.AddMessage(page.camera, "TapScene");
  // This page hides the best-score counter, and the count of boxes left takes the free corner.
  CounterBar counters = MakeCounterBar(engine, page.root, false);
  box.textCoin = &counters.coins;
  box.textKey = &counters.keys;
  // The offset of -11 lines this panel up with the counters: the bar starts 4 below the top, and a
  // 42-high box centred in its 56 leaves another 7.
  GameObject& left = MakeRect(engine, "BoxesLeft", page.root, {1, 1}, {150, 42}, {-10, -11});
  skin::Panel(left, kPanel, skin::kRadius, skin::Depth::Raised);
  GameObject& leftIcon = MakeRect(engine, "Icon", left, {0, 0.5f}, {34, 34}, {4, 0});
  AddIcon(engine, leftIcon, icon::kMysteryBox);
  GameObject& leftValue = engine.CreateObject("Value", &left);
  leftValue.AddComponent<ui::RectTransform>().Stretch(42, 0, 8, 0);
  box.textBox = &FitLabel(leftValue, 24, ui::TextAnchor::MiddleRight);

  GameObject& stage = MakeStretched(engine, "Stage", page.root);
  // Creation order is drawing order here: the rays come first so that they lie behind the box, and
  // the burst and the prize spot come later so that they lie over it.
  box.effectAura = &BuildAuraTemplate(engine, stage);
  box.mysteryBox = &BuildBoxTemplate(engine, stage);
  box.effectExplosion = &BuildExplosionTemplate(engine, stage);
  GameObject& prizeSpot = MakeRect(engine, "ContainItemBonus", stage, {0.5f, 0.5f}, {170, 170}, kStage);
  // The pop overshoots to 1.25 before settling at 1, the scale the rest clip holds, so the exit
  // transition causes no jump. The animation is on the spot, not on the prizes, so one animator
  // serves whichever prize is placed there.
  auto pop = ClipBuilder("PrizePop", 0.45f)
                 .Key("", Property::Scale, 0.0f, Vec3(0.1f, 0.1f, 1))
                 .Key("", Property::Scale, 0.28f, Vec3(1.25f, 1.25f, 1))
                 .Key("", Property::Scale, 0.45f, Vec3(1))
                 .Build();
  auto rest = ClipBuilder("PrizeRest", 0.0f).Key("", Property::Scale, 0.0f, Vec3(1)).Build();
  Animate(prizeSpot, rest, pop, false);
  box.containItemBonus = &prizeSpot;
  int index = 0;
  // Prizes are numbered in catalog order, so a prize's place in listItemBonus equals its codeItem.
  // Reordering the catalog changes both.
  for (const BoxPrizeEntry& entry : BoxPrizeCatalog())
    box.listItemBonus.push_back(&BuildPrizeTemplate(engine, page.root, entry, index++));

  GameObject& title = MakeRect(engine, "TextTitleItem", page.root, {0.5f, 0.5f}, {440, 52}, {0, -100});
  box.textTitleItem = &FitLabel(title, skin::kTitle, ui::TextAnchor::MiddleCenter, kAccent);
  GameObject& note = MakeRect(engine, "TextNoteItem", page.root, {0.5f, 0.5f}, {420, 70}, {0, -164});
  box.textNoteItem = &FitParagraph(note, 19, ui::TextAnchor::UpperCenter);
  GameObject& status = MakeRect(engine, "TextStatus", page.root, {0.5f, 0}, {440, 56}, {0, 70});
  box.textStatus = &FitLabel(status, 30);
  return page.root;
}

}  // namespace qm::content

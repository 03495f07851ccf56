#include "content/scenes/RunFeedbackPanels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/scenes/SceneUi.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/IconLibrary.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/core/PlayAudioOnEnable.h"

namespace qm::content {

namespace {

using anim::ClipBuilder;
using anim::Property;

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGold{1.0f, 0.86f, 0.25f, 1.0f};
constexpr float kPi = 3.14159265358979323846f;

// ---- the floating "+N"

constexpr float kAddPointRise = 70.0f;    // reference pixels
constexpr float kAddPointSeconds = 0.6f;  // the callers remove it sooner (0.3 s) or later

GameObject& AddPointTemplate(Engine& engine, GameObject& hud) {
  GameObject& panel = MakeRect(engine, "PanelEffectAddPoint", hud, {0.5f, 0.5f}, {160, 60});
  panel.AddComponent<ui::CanvasGroup>().blocksRaycasts = false;
  GameObject& label = MakeStretched(engine, std::string(Modules::kAddPointLabel), panel);
  ui::Text& text = AddText(label, "+1", 40, kGold);
  text.font = TitleFontOf(Modules::indexLanguage);
  auto& gradient = label.AddComponent<ui::GradientEffect>();
  gradient.startColor = Color(1.0f, 0.97f, 0.7f, 1.0f);
  gradient.endColor = Color(1.0f, 0.62f, 0.05f, 1.0f);
  auto controller = std::make_shared<anim::AnimatorController>();
  controller->AddState(
      "Rise", ClipBuilder("AddPointRise", kAddPointSeconds)
                  .Tween(Modules::kAddPointLabel, Property::AnchoredPosition, Vec2(0, 0), Vec2(0, kAddPointRise))
                  .Tween(Modules::kAddPointLabel, Property::Scale, Vec3(0.6f), Vec3(1.1f), 0.0f, 0.15f)
                  .Key("", Property::Alpha, 0.0f, 1.0f)
                  .Key("", Property::Alpha, 0.35f * kAddPointSeconds, 1.0f)
                  .Key("", Property::Alpha, kAddPointSeconds, 0.0f)
                  .Build());
  panel.AddComponent<anim::Animator>().SetController(controller);
  panel.SetActive(false);
  return panel;
}

// ---- banners

constexpr float kBannerSeconds = 2.4f;

// Pops the banner's lines in, holds them, fades the banner out and hides it, so a banner that is
// shown is one still on screen.
anim::ControllerPtr BannerController(std::string_view runState) {
  auto controller = std::make_shared<anim::AnimatorController>();
  controller->AddState("Idle");
  controller->AddState(std::string(runState),
                       ClipBuilder(std::string(runState), kBannerSeconds)
                           .Key("Lines", Property::Scale, 0.0f, Vec3(0.3f))
                           .Key("Lines", Property::Scale, 0.18f, Vec3(1.15f))
                           .Key("Lines", Property::Scale, 0.3f, Vec3(1.0f))
                           .Key("", Property::Alpha, 0.0f, 1.0f)
                           .Key("", Property::Alpha, kBannerSeconds - 0.45f, 1.0f)
                           .Key("", Property::Alpha, kBannerSeconds - 0.05f, 0.0f)
                           .Key("", Property::Active, 0.0f, 1.0f, anim::Interpolation::Step)
                           .Key("", Property::Active, kBannerSeconds, 0.0f, anim::Interpolation::Step)
                           .Build());
  controller->defaultState = "Idle";
  return controller;
}

// A banner line: bold, white at the top blending into the colour the banner sets at the bottom.
void BannerLine(Engine& engine, GameObject& lines, int index, float y, int fontSize, float height) {
  GameObject& line = MakeRect(engine, "Text" + std::to_string(index), lines, {0.5f, 0.5f}, {440, height}, {0, y});
  ui::Text& text = AddText(line, "", fontSize, kWhite);
  text.font = TitleFontOf(Modules::indexLanguage);
  text.wrap = false;
  text.bestFit = true;
  text.minSize = fontSize / 2;
  auto& gradient = line.AddComponent<ui::GradientEffect>();
  gradient.startColor = kWhite;
  gradient.endColor = kGold;
}

// Placement of one banner line: centre height, font size and box height, in reference pixels.
struct BannerLineLayout {
  float y;
  int fontSize;
  float height;
};

struct BannerLayout {
  const char* name;
  float anchorY;
  float height;
  std::string_view runState;
  std::vector<BannerLineLayout> lines;
};

// A hidden banner: a dark band behind its lines, which hang under its second child.
GameObject& Banner(Engine& engine, GameObject& hud, const BannerLayout& layout) {
  GameObject& banner = MakeRect(engine, layout.name, hud, {0.5f, layout.anchorY}, {480, layout.height});
  banner.AddComponent<ui::CanvasGroup>().blocksRaycasts = false;
  GameObject& back = MakeStretched(engine, "Back", banner);
  AddImage(back, Color(0.03f, 0.06f, 0.14f, 0.55f));
  GameObject& lines = MakeStretched(engine, "Lines", banner);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const BannerLineLayout& line = layout.lines[i];
    BannerLine(engine, lines, static_cast<int>(i), line.y, line.fontSize, line.height);
  }
  banner.AddComponent<anim::Animator>().SetController(BannerController(layout.runState));
  banner.SetActive(false);
  return banner;
}

GameObject& WinLoseBanner(Engine& engine, GameObject& hud) {
  return Banner(
      engine, hud,
      {"PanelTextEffectWinLose", 0.5f, 190, Modules::kStateWinLoseRun, {{45, 56, 80}, {-20, 28, 40}, {-62, 32, 44}}});
}

GameObject& BonusRoadBanner(Engine& engine, GameObject& hud) {
  GameObject& banner = Banner(
      engine, hud, {"PanelTextEffectBonus", 0.72f, 150, Modules::kStateBonusRoadRun, {{30, 46, 64}, {-30, 46, 64}}});
  // Added while hidden, so it sounds each time the banner comes up, not now.
  banner.AddComponent<PlayAudioOnEnable>();
  return banner;
}

// ---- the cracked screen

// A tiny fixed generator, so the cracks are the same on every start and take nothing from the
// game's seeded random sequence.
struct CrackRandom {
  uint32_t state = 0x9E3779B9u;
  float Next() {  // 0..1
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// Cracks running out of an impact point up and right of the centre, with the rings of short
// cross cracks that shattered glass shows around the point of impact; each line has a dark edge
// so it reads on bright sky and dark track alike.
VectorArt CrackArt() {
  constexpr float w = 480, h = 800;
  const Vec2 impact{300, 330};
  VectorArt art(w, h);
  CrackRandom random;
  constexpr int kRays = 13;
  std::vector<std::vector<Vec2>> rays(kRays);
  for (int i = 0; i < kRays; ++i) {
    float angle = (static_cast<float>(i) + random.Range(-0.3f, 0.3f)) * 2.0f * kPi / kRays;
    Vec2 at = impact;
    rays[static_cast<size_t>(i)].push_back(at);
    const float reach = random.Range(380.0f, 760.0f);
    for (float travelled = 0; travelled < reach;) {
      const float step = random.Range(30.0f, 75.0f);
      angle += random.Range(-0.35f, 0.35f);
      at += Vec2(std::cos(angle), std::sin(angle)) * step;
      travelled += step;
      rays[static_cast<size_t>(i)].push_back(at);
    }
  }
  const Color shadow{0.05f, 0.07f, 0.1f, 0.45f};
  const Color glass{0.92f, 0.97f, 1.0f, 0.9f};
  auto line = [&](Vec2 a, Vec2 b, float thickness) {
    art.Band(a + Vec2(1.5f, 1.5f), b + Vec2(1.5f, 1.5f), thickness + 1.5f, shadow);
    art.Band(a, b, thickness, glass);
  };
  for (const auto& ray : rays)
    for (size_t k = 1; k < ray.size(); ++k) line(ray[k - 1], ray[k], k < 3 ? 3.0f : 2.0f);
  for (size_t ring : {size_t{1}, size_t{2}, size_t{3}})
    for (int i = 0; i < kRays; ++i) {
      const auto& a = rays[static_cast<size_t>(i)];
      const auto& b = rays[static_cast<size_t>((i + 1) % kRays)];
      if (ring < a.size() && ring < b.size() && random.Next() < 0.8f) line(a[ring], b[ring], 1.6f);
    }
  art.Circle(impact, 14, Color(1, 1, 1, 0.35f)).Circle(impact, 6, glass);
  return art;
}

GameObject& CrackGlass(Engine& engine, GameObject& hud) {
  ui::IconLibrary& icons = ui::IconLibrary::Of(engine);
  if (!icons.Has(kCrackGlassIcon)) icons.Register(kCrackGlassIcon, RasterizeVectorArt(CrackArt(), 360, 600, 3));
  GameObject& panel = MakeStretched(engine, "PanelCrackGlass", hud);
  panel.transform().SetSiblingIndex(std::min<size_t>(1, hud.childCount() - 1));
  AddImage(panel, kWhite).sprite = icons.Find(kCrackGlassIcon);
  panel.SetActive(false);
  return panel;
}

// ---- the revive burst

ParticleSystem& Burst(Engine& engine, GameObject& parent, const char* name) {
  GameObject& o = engine.CreateObject(name, &parent);
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.loop = false;
  ps.rateOverTime = 0.0f;
  return ps;
}

// A golden fountain around the runner and a wave of sparks racing down all three lanes: the way
// the revive clears ahead is seen being cleared.
GameObject& ReviveBurst(Engine& engine, GameObject& world) {
  GameObject& effect = engine.CreateObject("ParReborn", &world);
  ParticleSystem& ring = Burst(engine, effect, "Fountain");
  ring.duration = 0.6f;
  ring.bursts = {{0.0f, 60}, {0.25f, 30}};
  ring.startLifetime = {0.6f, 1.1f};
  ring.startSpeed = {3.0f, 7.0f};
  ring.startSize = {0.25f, 0.5f};
  ring.startColor = kGold;
  ring.coneAngle = 60.0f;
  ring.shapeRadius = 0.8f;
  ring.gravity = {0.0f, -4.0f, 0.0f};
  ring.colorOverLifetime[1] = {1.0f, 0.95f, 0.7f, 0.0f};
  ring.sizeOverLifetime[1] = 0.4f;
  ParticleSystem& wave = Burst(engine, effect, "Wave");
  wave.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // its cone opens along the track
  wave.transform().SetLocalPosition({0.0f, 0.6f, 1.0f});
  wave.duration = 0.4f;
  wave.bursts = {{0.0f, 90}, {0.12f, 60}};
  wave.startLifetime = {0.9f, 1.3f};
  wave.startSpeed = {45.0f, 70.0f};
  wave.startSize = {0.5f, 1.0f};
  wave.startColor = Color(1.0f, 0.95f, 0.75f, 1.0f);
  wave.coneAngle = 12.0f;
  wave.shapeRadius = 1.5f;
  wave.maxParticles = 200;
  wave.colorOverLifetime[1] = {1.0f, 0.8f, 0.3f, 0.0f};
  return effect;
}

}  // namespace

RunFeedbackPanels BuildRunFeedbackPanels(Engine& engine, GameObject& hud, GameObject& world) {
  RunFeedbackPanels panels;
  panels.containEffectAddPoint = &MakeRect(engine, "ContainEffectAddPoint", hud, {0.5f, 0.8f}, {10, 10});
  panels.panelEffectAddPoint = &AddPointTemplate(engine, hud);
  panels.panelTextEffectWinLose = &WinLoseBanner(engine, hud);
  panels.panelTextEffectBonus = &BonusRoadBanner(engine, hud);
  panels.panelCrackGlass = &CrackGlass(engine, hud);
  panels.parReborn = &ReviveBurst(engine, world);
  return panels;
}

}  // namespace qm::content

#include "content/scenes/SceneMoods.h"

#include <array>
#include <string>

#include "content/tracks/TrackBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/world/TerrainController.h"

namespace qm::content {

namespace {

// Morning: a low warm sun from the left front, a pale peach horizon, a soft blue fill.
// Noon: a high white sun, a deep blue sky, the brightest fill and the crispest bands.
// Dusk: a low orange sun from the right, a violet sky over a burning horizon, a purple fill.
const std::array<ScenePalette, 3> kPalettes = {{
    {"morning",
     {0.36f, 0.58f, 0.90f, 1}, {0.98f, 0.86f, 0.72f, 1}, {0.70f, 0.66f, 0.62f, 1}, {1.0f, 0.93f, 0.86f, 1}, 0.35f,
     {1.0f, 0.84f, 0.62f, 1}, 0.80f, {24.0f, -45.0f, 0.0f},
     {0.42f, 0.48f, 0.62f, 1}, {0.40f, 0.32f, 0.26f, 1},
     3, {1.0f, 0.90f, 0.75f, 1}},
    {"noon",
     {0.18f, 0.48f, 0.95f, 1}, {0.70f, 0.86f, 1.0f, 1}, {0.55f, 0.65f, 0.75f, 1}, {1.0f, 1.0f, 1.0f, 1}, 0.45f,
     {1.0f, 0.97f, 0.90f, 1}, 0.75f, {55.0f, 30.0f, 0.0f},
     {0.44f, 0.52f, 0.64f, 1}, {0.38f, 0.34f, 0.28f, 1},
     3, {0.90f, 0.95f, 1.0f, 1}},
    {"dusk",
     {0.22f, 0.20f, 0.46f, 1}, {1.0f, 0.60f, 0.40f, 1}, {0.45f, 0.32f, 0.36f, 1}, {1.0f, 0.72f, 0.58f, 1}, 0.55f,
     {1.0f, 0.62f, 0.38f, 1}, 0.85f, {14.0f, 40.0f, 0.0f},
     {0.36f, 0.33f, 0.54f, 1}, {0.36f, 0.23f, 0.21f, 1},
     3, {1.0f, 0.72f, 0.50f, 1}},
}};

// The scenes of the track files (assets/tracks) and their moods.
struct SceneMood {
  std::string_view scene;
  Mood mood;
};
constexpr SceneMood kSceneMoods[] = {
    {"downtown", Mood::Noon},
    {"harbour", Mood::Morning},
    {"canyon", Mood::Dusk},
    {"skyroad", Mood::Noon},
};

}  // namespace

const ScenePalette& PaletteOf(Mood mood) { return kPalettes[static_cast<size_t>(mood)]; }

std::optional<Mood> MoodOfScene(std::string_view sceneName) {
  for (const SceneMood& m : kSceneMoods)
    if (m.scene == sceneName) return m.mood;
  return std::nullopt;
}

void SceneMoodController::LateUpdate() {
  const auto* terrain = gameObject().GetComponent<TerrainController>();
  const int scene = terrain ? terrain->indexScenesNow : -1;
  if (scene != lastScene_) {
    lastScene_ = scene;
    const auto& scenes = tracks::SharedTrackLibrary().scenes;
    Mood next = Mood::Noon;
    if (scene >= 0 && static_cast<size_t>(scene) < scenes.size()) {
      const std::string& name = scenes[static_cast<size_t>(scene)].name;
      if (const auto mood = MoodOfScene(name))
        next = *mood;
      else
        log::Warning("the track scene '" + name + "' has no mood: it is lit at noon");
    }
    if (!started_) {
      to_ = next;
      from_ = PaletteOf(next);
      blend_ = 1.0f;
    } else if (next != to_) {
      // From the light as it is now, so a change during a blend does not jump.
      from_ = BlendPalettes(from_, PaletteOf(to_), blend_);
      to_ = next;
      blend_ = 0.0f;
    }
  }
  if (started_ && blend_ >= 1.0f) return;  // the mood is in place; nothing to write
  started_ = true;
  const float dt = engine().time().unscaledDeltaTime;
  blend_ = blendSeconds > 0.0f && blend_ < 1.0f ? std::min(1.0f, blend_ + dt / blendSeconds) : 1.0f;
  Renderer& renderer = Renderer::Of(engine());
  ApplyPalette(BlendPalettes(from_, PaletteOf(to_), blend_), renderer.settings(), renderer.mainLight());
}

}  // namespace qm::content

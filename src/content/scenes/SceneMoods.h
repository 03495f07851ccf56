#pragma once
// The moods of the track's scenes: each terrain scene is lit as a time of day (morning, noon or
// dusk) with its own sky, sun, fill and haze. The mood follows the scene the track is running: a
// change of scene turns the light over to the new mood in a few seconds.
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/ScenePalette.h"

namespace qm::content {

// X(name, text)
#define QM_MOODS(X)        \
  X(Morning, "morning")    \
  X(Noon, "noon")          \
  X(Dusk, "dusk")

enum class Mood {
#define QM_MOOD_ENUM(name, text) name,
  QM_MOODS(QM_MOOD_ENUM)
#undef QM_MOOD_ENUM
};

const ScenePalette& PaletteOf(Mood mood);
// The mood of a terrain scene by its name in the track files; none for a scene without one.
std::optional<Mood> MoodOfScene(std::string_view sceneName);

// On the main camera beside the track's TerrainController: applies the mood of the scene the
// track runs (the scene's palette at once on the first frame, then a blend over blendSeconds after
// each change) to the render settings, the sky and the scene's light.
class SceneMoodController : public ComponentOf<SceneMoodController> {
 public:
  float blendSeconds = 3.0f;

  void LateUpdate() override;
  // The mood now shown, or being blended to.
  Mood mood() const { return to_; }

 private:
  bool started_ = false;
  ScenePalette from_;  // the light when the blend began
  Mood to_ = Mood::Noon;
  float blend_ = 1.0f;  // 0..1 from `from_` to `to_`
  int lastScene_ = -2;
};

}  // namespace qm::content

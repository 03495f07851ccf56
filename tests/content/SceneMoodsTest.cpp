// The scenes' moods: every shipped scene has one, and the light follows the track's scene.
#include <gtest/gtest.h>

#include <set>

#include "content/Assets.h"
#include "content/scenes/SceneMoods.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackFormat.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "game/world/TerrainController.h"

namespace qm::content {
namespace {

// Checks that track scenes map to moods, that palettes blend and reach the render settings, and
// that a controller moves the light from one mood to the next as the track's scene changes. The
// first test uses the shipped track folder, the second applies a palette by hand, and the third
// steps an engine frame by frame through a change. Colours are compared by squared RGB distance
// without alpha, so a limit of 0.01 means 0.1 apart.
float Distance2(const Color& a, const Color& b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

TEST(SceneMoods, EveryShippedSceneHasAMoodAndTheMoodsDiffer) {
  const tracks::TrackLibrary lib = tracks::LoadTrackFolder(AssetsDir() / "tracks", tracks::Tuning().chainLength);
  std::set<Mood> used;
  for (const tracks::SceneSpec& scene : lib.scenes) {
    const auto mood = MoodOfScene(scene.name);
    ASSERT_TRUE(mood.has_value()) << scene.name;
    // Bonus scenes must have a mood too, but they do not count towards the three distinct moods
    // expected below.
    if (!scene.bonus) used.insert(*mood);
  }
  EXPECT_EQ(used.size(), 3u) << "the normal scenes show morning, noon and dusk";
  EXPECT_FALSE(MoodOfScene("nowhere").has_value());
  const ScenePalette& morning = PaletteOf(Mood::Morning);
  const ScenePalette& dusk = PaletteOf(Mood::Dusk);
  EXPECT_EQ(morning.name, "morning");
  EXPECT_GT(Distance2(morning.skyHorizon, dusk.skyHorizon), 0.01f);
  EXPECT_LT(PaletteOf(Mood::Dusk).sunAngles.x, PaletteOf(Mood::Noon).sunAngles.x) << "the dusk sun is low";
}

TEST(ScenePalette, BlendsEndToEndAndAppliesToSkyLightAndHaze) {
  const ScenePalette& a = PaletteOf(Mood::Noon);
  const ScenePalette& b = PaletteOf(Mood::Dusk);
  const ScenePalette half = BlendPalettes(a, b, 0.5f);
  EXPECT_NEAR(half.skyTop.r, (a.skyTop.r + b.skyTop.r) / 2, 1e-5f);
  EXPECT_NEAR(half.sunAngles.x, (a.sunAngles.x + b.sunAngles.x) / 2, 1e-4f);
  EXPECT_EQ(BlendPalettes(a, b, 0.0f).skyHorizon, a.skyHorizon);
  // A share of 7 is treated as 1, so the result is exactly the second palette.
  EXPECT_EQ(BlendPalettes(a, b, 7.0f).skyHorizon, b.skyHorizon) << "clamped";

  Engine engine;
  Renderer& renderer = Renderer::Of(engine);
  RenderSettings& rs = renderer.settings();
  // The sky material has to be in place before the palette is applied, since the horizon colour is
  // read back from it.
  rs.skybox = MakeSkyMaterial();
  // An arbitrary marker value: finding it unchanged at the end shows that the palette left the fog
  // distance alone.
  rs.fogStartDistance = 42.0f;
  Light& sun = engine.CreateObject("Sun").AddComponent<Light>();
  ApplyPalette(b, rs, &sun);
  EXPECT_EQ(rs.paletteName, "dusk");
  EXPECT_EQ(rs.fogColor, b.skyHorizon) << "the haze is the sky's horizon";
  EXPECT_EQ(rs.skybox->GetColor("_HorizonColor"), b.skyHorizon);
  EXPECT_EQ(rs.ambientLight, b.skyFill);
  EXPECT_EQ(rs.groundAmbientLight, b.groundFill);
  EXPECT_EQ(rs.toonBands, b.toonBands);
  EXPECT_EQ(sun.color, b.sun);
  // A pitch of 30 degrees would give a forward y of -0.5; the negative sign means the light points
  // downwards.
  EXPECT_NEAR(sun.transform().forward().y, -std::sin(glm::radians(b.sunAngles.x)), 1e-4f) << "shines down";
  EXPECT_EQ(rs.fogStartDistance, 42.0f) << "the haze's distances are the scene's";
}

// The mood of the scene the track runs shows at once; another scene's mood blends in over the
// controller's time, from wherever the light was.
TEST(SceneMoodController, FollowsTheTrackSceneWithABlend) {
  Engine engine;
  Renderer& renderer = Renderer::Of(engine);
  renderer.settings().skybox = MakeSkyMaterial();
  tracks::RegisterTracks(engine);
  const auto& scenes = tracks::SharedTrackLibrary().scenes;
  // Gives the index of the first scene with the mood, or -1 if there is none.
  auto sceneOf = [&](Mood mood) {
    for (size_t i = 0; i < scenes.size(); ++i)
      if (MoodOfScene(scenes[i].name) == mood) return static_cast<int>(i);
    return -1;
  };
  engine.CreateObject("Sun").AddComponent<Light>();
  GameObject& camera = engine.CreateObject("Main Camera");
  auto& terrain = camera.AddComponent<TerrainController>();
  auto& moods = camera.AddComponent<SceneMoodController>();
  // At 0.1 s a frame, a full blend takes about ten frames.
  moods.blendSeconds = 1.0f;
  terrain.indexScenesNow = sceneOf(Mood::Morning);
  ASSERT_GE(terrain.indexScenesNow, 0);
  // One frame is enough here because the first mood is taken without a blend.
  engine.Frame(0.1);
  EXPECT_EQ(renderer.settings().paletteName, "morning");
  EXPECT_EQ(renderer.settings().fogColor, PaletteOf(Mood::Morning).skyHorizon);

  terrain.indexScenesNow = sceneOf(Mood::Dusk);
  // Five frames bring the blend to about half. The horizons are more than 0.01 apart squared, and
  // half the distance is a quarter of that, 0.0025, which clears the 0.001 limits below.
  for (int i = 0; i < 5; ++i) engine.Frame(0.1);
  const Color midway = renderer.settings().fogColor;
  const Color from = PaletteOf(Mood::Morning).skyHorizon, to = PaletteOf(Mood::Dusk).skyHorizon;
  EXPECT_GT(Distance2(midway, from), 0.001f);
  EXPECT_GT(Distance2(midway, to), 0.001f);
  // The controller already reports the mood it is heading for while the colours are still on their
  // way.
  EXPECT_EQ(moods.mood(), Mood::Dusk);
  // Thirteen frames in total make 1.3 s, past the 1 s blend with room for rounding, so the end
  // colours can be compared exactly.
  for (int i = 0; i < 8; ++i) engine.Frame(0.1);
  EXPECT_EQ(renderer.settings().fogColor, to);
  EXPECT_EQ(renderer.settings().paletteName, "dusk");
  EXPECT_EQ(renderer.mainLight()->color, PaletteOf(Mood::Dusk).sun);
}

}  // namespace
}  // namespace qm::content

// The run's feedback objects as the main scene builds them: banners that play out and hide, a "+N"
// that rises and goes, the cracked screen, the revive burst.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "../engine/ui/SoftwareCanvas.h"
#include "ProfileFixture.h"
#include "content/scenes/RunFeedbackPanels.h"
#include "content/scenes/SceneUi.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Modules.h"

namespace qm::content {
namespace {

// Builds the run's feedback objects under a stretched HUD on an 800-row software canvas, so that
// tests can drive them and read the drawn pixels back. The constructor hands the built panels to
// the static pointers in Modules, and the tests then trigger effects through Modules calls and
// step the engine at 60 frames a second. What they check is object state after a given time, such
// as active flags, position, alpha and particles, and in the last test the light pixels on the
// canvas as well. Each test gets a fresh fixture, so the Modules pointers are set again before its
// body runs.
class RunFeedbackPanelsTest : public test::ProfileFixture {
 protected:
  RunFeedbackPanelsTest() {
    ui::UiSystem::Of(engine()).SetTarget(&canvas);
    // From here on the name means the UI root object, which shadows the software canvas member, so
    // the SetTarget call has to stay above this line.
    GameObject& canvas = MakeCanvas(engine(), "UI", 0);
    hud = &MakeStretched(engine(), "Hud", canvas);
    // Made before the panels so that it takes sibling index 0; the cracked screen is later
    // expected at index 1, directly over it.
    MakeStretched(engine(), "TouchArea", *hud);
    world = &engine().CreateObject("World");
    panels = BuildRunFeedbackPanels(engine(), *hud, *world);
    Modules::panelEffectAddPoint = panels.panelEffectAddPoint;
    Modules::panelTextEffectWinLose = panels.panelTextEffectWinLose;
    Modules::panelTextEffectBonus = panels.panelTextEffectBonus;
    Modules::parReborn = panels.parReborn;
  }
  ~RunFeedbackPanelsTest() override { Close(); }  // the engine goes before the canvas it draws on
  void RunSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so a product that lands just under an integer
    // does not lose one: 0.05 s gives 3 frames and 0.5 s gives 30.
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) engine().Frame(1.0 / 60.0);
  }

  // The picture in the build folder, for a look.
  void Picture(const std::string& name) {
    const char* dir = std::getenv("QM_BUILD_DIR");
    const std::string path = std::string(dir ? dir : ".") + "/" + name;
    const std::vector<std::uint8_t> rgba = canvas.Rgba8();
    stbi_write_png(path.c_str(), 480, 800, 4, rgba.data(), 480 * 4);
  }
  // Counts pixels whose red and blue both exceed 0.7, so white or pale ones pass and a strong
  // yellow does not. The upper bounds are exclusive.
  int LightPixels(int x0, int y0, int x1, int y1) {
    int light = 0;
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y) light += canvas.At(x, y).r > 0.7f && canvas.At(x, y).b > 0.7f;
    return light;
  }

  // The row length in Picture and the pixel boxes in the last test are written for this size and
  // must change with it.
  test::SoftwareCanvas canvas{Vec2(480, 800)};
  GameObject* hud = nullptr;
  GameObject* world = nullptr;
  RunFeedbackPanels panels;
};

TEST_F(RunFeedbackPanelsTest, EverythingStartsHidden) {
  for (GameObject* o :
       {panels.panelEffectAddPoint, panels.panelTextEffectWinLose, panels.panelTextEffectBonus, panels.panelCrackGlass})
    EXPECT_FALSE(o->activeSelf()) << o->name();
  // The container stays active while its template is hidden, because the shown copies are placed
  // inside it.
  EXPECT_TRUE(panels.containEffectAddPoint->activeSelf());
}

TEST_F(RunFeedbackPanelsTest, BannersPlayOutAndHideThemselvesSoTheNextMessageShows) {
  Modules::ShowMessageBonusRoad(0);
  RunSeconds(1.0);
  ASSERT_TRUE(panels.panelTextEffectBonus->activeSelf());
  Modules::ShowMessageBonusRoad(2);
  EXPECT_EQ(Modules::oldTypeMessage, 0) << "dropped while the race message shows";
  RunSeconds(2.0);
  EXPECT_FALSE(panels.panelTextEffectBonus->activeSelf()) << "hidden when its animation ends";
  Modules::ShowMessageBonusRoad(2);
  EXPECT_TRUE(panels.panelTextEffectBonus->activeSelf());
  EXPECT_EQ(Modules::oldTypeMessage, 2);
  Modules::ShowMessageWinLose(0, "", 0);
  RunSeconds(3.0);
  EXPECT_FALSE(panels.panelTextEffectWinLose->activeSelf());
}

TEST_F(RunFeedbackPanelsTest, TheAddPointRisesAndFades) {
  // The effect is a copy that goes away when it ends, so the raw pointer and the label reference
  // are read only within the first 0.55 s.
  GameObject* copy = Modules::ShowPanelEffectAddPoint(2, Vec3(0.0f), panels.containEffectAddPoint, 1.0f);
  ASSERT_NE(copy, nullptr);
  GameObject& label = *copy->FindChild("TextXPoint");
  EXPECT_EQ(label.GetComponent<ui::Text>()->text(), "+2");
  // Three frames pass before the starting height is read, so the rise is measured from a running
  // animation.
  RunSeconds(0.05);
  const float startY = label.GetComponent<ui::RectTransform>()->anchoredPosition().y;
  RunSeconds(0.5);
  EXPECT_GT(label.GetComponent<ui::RectTransform>()->anchoredPosition().y, startY + 40.0f);
  EXPECT_LT(copy->GetComponent<ui::CanvasGroup>()->alpha, 0.3f);
}

TEST_F(RunFeedbackPanelsTest, TheCrackedScreenCoversTheScreenWithItsPicture) {
  const auto* image = panels.panelCrackGlass->GetComponent<ui::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->sprite.valid());
  EXPECT_FALSE(image->raycastTarget) << "the dialog after the crash still takes its presses";
  EXPECT_EQ(panels.panelCrackGlass->transform().GetSiblingIndex(), 1u) << "over the touch area, under the rest";
}

TEST_F(RunFeedbackPanelsTest, TheReviveBurstPlaysAroundTheRunnerAndDownTheTrack) {
  Modules::PlayParticles(panels.parReborn);
  RunSeconds(0.2);
  const auto systems = panels.parReborn->GetComponentsInChildren<ParticleSystem>();
  ASSERT_EQ(systems.size(), 2u);
  // The maximum is taken over both systems together, so one of them reaching past 6 is enough.
  float farthest = 0.0f;
  for (const ParticleSystem* ps : systems) {
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0u);
    for (const Particle& p : ps->particles()) farthest = std::max(farthest, p.position.z);
  }
  EXPECT_GT(farthest, 6.0f) << "the wave runs ahead along the track";
}

// The banners in English, Arabic and Japanese over the cracked screen: every glyph is found, the
// words stand in the banner and the cracks show across the screen.
TEST_F(RunFeedbackPanelsTest, BannersAndCracksAreDrawnInEveryScript) {
  // A dark backdrop, with red and blue far below the 0.7 limit, keeps the background out of the
  // light pixel counts.
  AddImage(*engine().Find("UI"), Color(0.1f, 0.12f, 0.15f, 1.0f));
  panels.panelCrackGlass->SetActive(true);
  for (const auto& [language, code] : {std::pair{0, "EN"}, std::pair{6, "SA"}, std::pair{7, "JP"}}) {
    SCOPED_TRACE(code);
    Modules::indexLanguage = language;
    Modules::ShowMessageWinLose(0, "Kiki", 500);
    Modules::ShowMessageBonusRoad(2);
    RunSeconds(0.5);
    Picture(std::string("run-feedback-") + code + ".png");
    for (GameObject* banner : {panels.panelTextEffectWinLose, panels.panelTextEffectBonus})
      for (const ui::Text* text : banner->GetComponentsInChildren<ui::Text>()) EXPECT_EQ(text->missingGlyphs(), 0);
    // Pixel rows from the bottom: the race result line stands 45 px over the middle.
    EXPECT_GT(LightPixels(120, 435, 360, 455), 30) << "the result line is drawn";
  }
  EXPECT_GT(LightPixels(0, 0, 480, 300), 300) << "cracks run down the lower screen";
}

}  // namespace
}  // namespace qm::content

// The run's feedback objects as the main scene builds them: banners that play out and hide, a "+N"
// that rises and goes, the cracked screen, the revive burst.
#include <gtest/gtest.h>

#include "content/scenes/RunFeedbackPanels.h"
#include "content/scenes/SceneUi.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"

namespace qm::content {
namespace {

class RunFeedbackPanelsTest : public ::testing::Test {
 protected:
  RunFeedbackPanelsTest() {
    engine.MakeCurrent();
    Modules::ResetToDefaults();
    GameObject& canvas = MakeCanvas(engine, "UI", 0);
    hud = &MakeStretched(engine, "Hud", canvas);
    overlay = &MakeCanvas(engine, "Overlay", 5);
    world = &engine.CreateObject("World");
    panels = BuildRunFeedbackPanels(engine, *hud, *overlay, *world);
    Modules::panelEffectAddPoint = panels.panelEffectAddPoint;
    Modules::panelTextEffectWinLose = panels.panelTextEffectWinLose;
    Modules::panelTextEffectBonus = panels.panelTextEffectBonus;
    Modules::parReborn = panels.parReborn;
  }
  ~RunFeedbackPanelsTest() override { Modules::ResetToDefaults(); }
  void RunSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) engine.Frame(1.0 / 60.0);
  }

  Engine engine;
  GameObject* hud = nullptr;
  GameObject* overlay = nullptr;
  GameObject* world = nullptr;
  RunFeedbackPanels panels;
};

TEST_F(RunFeedbackPanelsTest, EverythingStartsHidden) {
  for (GameObject* o :
       {panels.panelEffectAddPoint, panels.panelTextEffectWinLose, panels.panelTextEffectBonus, panels.panelCrackGlass})
    EXPECT_FALSE(o->activeSelf()) << o->name();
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
  GameObject* copy = Modules::ShowPanelEffectAddPoint(2, Vec3(0.0f), panels.containEffectAddPoint, 1.0f);
  ASSERT_NE(copy, nullptr);
  GameObject& label = *copy->FindChild("TextXPoint");
  EXPECT_EQ(label.GetComponent<ui::Text>()->text(), "+2");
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
  EXPECT_EQ(panels.panelCrackGlass->transform().parent(), &overlay->transform());
}

TEST_F(RunFeedbackPanelsTest, TheReviveBurstPlaysAroundTheRunnerAndDownTheTrack) {
  Modules::PlayParticles(panels.parReborn);
  RunSeconds(0.2);
  const auto systems = panels.parReborn->GetComponentsInChildren<ParticleSystem>();
  ASSERT_EQ(systems.size(), 2u);
  float farthest = 0.0f;
  for (const ParticleSystem* ps : systems) {
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0u);
    for (const Particle& p : ps->particles()) farthest = std::max(farthest, p.position.z);
  }
  EXPECT_GT(farthest, 6.0f) << "the wave runs ahead along the track";
}

}  // namespace
}  // namespace qm::content

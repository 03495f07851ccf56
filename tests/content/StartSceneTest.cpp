// The start scene as a player sees it: caption, progress bar, the fade and the change to the main
// scene. Pictures of it are written to the build folder (start-scene-*.png) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "../engine/ui/SoftwareCanvas.h"
#include "ProfileFixture.h"
#include "content/Content.h"
#include "content/scenes/StartScene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/LoadController.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"

namespace qm::test {
namespace {

constexpr Vec2 kScreen{480, 800};

class StartSceneTest : public ProfileFixture {
 protected:
  void Launch() {
    canvas_ = std::make_unique<SoftwareCanvas>(kScreen);
    ui::UiSystem::Of(engine()).SetTarget(canvas_.get());
    content::RegisterContent(engine());
    engine().LoadSceneNow(content::kStartScene);
  }
  void Run(double seconds) {
    const double until = engine().time().time + seconds - 1e-9;
    while (engine().time().time < until) engine().Frame(0.1);  // few frames: each one is drawn
  }
  // Runs until the loader's bar shows at least `share` (at most a minute of game time).
  void RunUntilProgress(float share) {
    for (int i = 0; i < 600 && Loader().progress() < share; ++i) Run(0.1);
  }
  LoadController& Loader() { return *engine().FindObjectOfType<LoadController>(true); }
  void Picture(const std::string& name) {
    const char* dir = std::getenv("QM_BUILD_DIR");
    const std::string path = std::string(dir ? dir : ".") + "/" + name;
    const std::vector<std::uint8_t> rgba = canvas_->Rgba8();
    stbi_write_png(path.c_str(), static_cast<int>(kScreen.x), static_cast<int>(kScreen.y), 4, rgba.data(),
                   static_cast<int>(kScreen.x) * 4);
  }
  ui::Text& Caption() { return *engine().Find("TextWaitAMoment")->GetComponent<ui::Text>(); }
  ui::Image& Bar() { return *engine().Find("Progress")->GetComponent<ui::Image>(); }

  std::unique_ptr<SoftwareCanvas> canvas_;
};

TEST_F(StartSceneTest, ShowsTheCaptionAndFillsTheBarThenFadesIntoTheMainScene) {
  Launch();
  Run(0.5);
  Picture("start-scene-waiting.png");
  EXPECT_EQ(Caption().text(), "Wait a moment...");
  EXPECT_EQ(Caption().missingGlyphs(), 0);
  EXPECT_FLOAT_EQ(Bar().fillAmount(), 0.0f);
  // The caption is drawn: light pixels where it stands (a fifth of the way up, centred).
  int light = 0;
  for (int x = 180; x < 300; ++x)
    for (int y = 150; y < 170; ++y) light += canvas_->At(x, y).b > 0.6f;
  EXPECT_GT(light, 20);

  RunUntilProgress(0.3f);
  if (Loader().progress() < 1.0f) {  // a pool with segments to build fills the bar step by step
    Picture("start-scene-progress.png");
    const float share = Loader().progress();
    EXPECT_FLOAT_EQ(Bar().fillAmount(), share);
    const Color expected = Color::Lerp(content::kProgressStartColour, content::kProgressEndColour, share);
    EXPECT_NEAR(Bar().color.r, expected.r, 1e-5);
    EXPECT_NEAR(Bar().color.g, expected.g, 1e-5);
    EXPECT_EQ(engine().Find("EffectPanel"), nullptr);  // still hidden
  }
  RunUntilProgress(1.0f);
  Run(0.2);  // the panel starts closing
  Picture("start-scene-loaded.png");
  EXPECT_FLOAT_EQ(Bar().fillAmount(), 1.0f);
  const Color barMiddle = canvas_->At(240, 112);
  EXPECT_GT(barMiddle.g, barMiddle.r);  // the end colour is green
  EXPECT_TRUE(engine().Find("EffectPanel")->activeSelf());

  Run(1.1);
  EXPECT_EQ(engine().activeScene(), content::kMainScene);
  EXPECT_NE(engine().Find("ContainMainGame"), nullptr);
  EXPECT_EQ(engine().Find("LoadController"), nullptr);
  EXPECT_NE(engine().Find("ListResources"), nullptr);  // its sound sources live on
  EXPECT_EQ(Modules::audioSource.size(), 6u);
  EXPECT_TRUE(Modules::audioButton);
  EXPECT_TRUE(Modules::audioPoFar);
  EXPECT_TRUE(Modules::poolTerrains);
  EXPECT_TRUE(Modules::poolTerrains->activeInHierarchy());  // the main page is shown
  Run(1.5);
  Picture("start-scene-main.png");
  EXPECT_EQ(engine().Find("EffectPanel"), nullptr);  // the opening panel removed itself
}

TEST_F(StartSceneTest, CaptionIsInTheDeviceLanguage) {
  device.systemLanguage = "Korean";
  Restart();
  Launch();
  Run(0.3);
  Picture("start-scene-korean.png");
  EXPECT_EQ(Modules::indexLanguage, 8);
  EXPECT_EQ(Caption().text(), std::string(AllLanguages::menuWaitMoment[8]));
  EXPECT_EQ(Caption().font.language, "ko");
  EXPECT_EQ(Caption().missingGlyphs(), 0);
}

}  // namespace
}  // namespace qm::test

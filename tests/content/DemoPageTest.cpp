// The UI demo page: every text shows without missing glyphs, the controls work through the
// pointer and the click command, and pictures of it can be looked at (ui-demo-*.png in the build
// folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CanvasPictures.h"
#include "engine/core/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"
#include "tests/demo/DemoPage.h"

namespace qm::test {
namespace {

struct Screen {
  const char* name;
  Vec2 size;
};

class DemoPageTest : public ::testing::TestWithParam<Screen> {};

TEST_P(DemoPageTest, ShowsEveryLanguageAndTheControlsWork) {
  SoftwareCanvas canvas(GetParam().size);
  Engine engine;
  ui::UiSystem& ui = ui::UiSystem::Of(engine);
  ui.SetTarget(&canvas);
  canvas.rasterize = false;  // only the frames that are looked at are filled in
  demo::RegisterDemoPage(engine);
  ScriptParseResult script = ParseScript("0 uidemo\n0 click UiDemoPage/Page/Controls/ButtonPress\n");
  ASSERT_TRUE(script.ok()) << script.error;
  ScriptRunner(std::move(script.lines)).RunDue(0);
  GameObject* page = engine.FindPath("UiDemoPage/Page");
  ASSERT_NE(page, nullptr);
  engine.Frame(1.0 / 60);  // layout settles (wrapped texts, fitted list)
  canvas.rasterize = true;
  canvas.Clear({0, 0, 0, 1});
  engine.Frame(1.0 / 60);
  canvas.rasterize = false;

  std::vector<ui::Text*> texts = page->GetComponentsInChildren<ui::Text>();
  ASSERT_GE(texts.size(), 2u * 11u);
  for (ui::Text* t : texts) {
    EXPECT_EQ(t->missingGlyphs(), 0) << t->gameObject().Path() << ": " << t->text();
    EXPECT_FALSE(t->lastLayout().quads.empty()) << t->gameObject().Path();
  }
  WritePng(canvas, std::string("ui-demo-") + GetParam().name + ".png");

  // The click command pressed the button once.
  EXPECT_EQ(engine.FindPath("UiDemoPage/Page/Controls/TextPresses")->GetComponent<ui::Text>()->text(),
            "Pressed <color=#FFB833>1</color> time");

  // Dragging the slider knob to the left end.
  auto& events = ui::UiEventSystem::Of(engine);
  auto* slider = engine.FindPath("UiDemoPage/Page/Controls/SliderVolume")->GetComponent<ui::Slider>();
  const RectF sliderRect = slider->gameObject().GetComponent<ui::RectTransform>()->screenRect();
  events.PointerDown({sliderRect.x + sliderRect.width * 0.6f, sliderRect.y + sliderRect.height * 0.5f});
  events.PointerMove({sliderRect.x - 50, sliderRect.y + sliderRect.height * 0.5f});
  events.PointerUp({sliderRect.x - 50, sliderRect.y + sliderRect.height * 0.5f});
  EXPECT_EQ(slider->value(), 0.0f);
  EXPECT_EQ(engine.FindPath("UiDemoPage/Page/Controls/TextVolume")->GetComponent<ui::Text>()->text(), "Volume 0 %");

  // The language list scrolls: its content is taller than the view.
  auto* scroll = engine.FindPath("UiDemoPage/Page/ScrollLanguages")->GetComponent<ui::ScrollRect>();
  const RectF view = scroll->gameObject().GetComponent<ui::RectTransform>()->screenRect();
  const float before = scroll->content->anchoredPosition().y;
  events.PointerDown({view.x + view.width / 2, view.y + view.height * 0.3f});
  for (int i = 1; i <= 10; ++i) {
    events.PointerMove({view.x + view.width / 2, view.y + view.height * (0.3f + 0.05f * static_cast<float>(i))});
    engine.Frame(1.0 / 60);
  }
  events.PointerUp(events.pointerPosition());
  for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
  EXPECT_GT(scroll->content->anchoredPosition().y, before + 100);
  canvas.rasterize = true;
  canvas.Clear({0, 0, 0, 1});
  engine.Frame(1.0 / 60);
  WritePng(canvas, std::string("ui-demo-") + GetParam().name + "-scrolled.png");
}

INSTANTIATE_TEST_SUITE_P(Screens, DemoPageTest,
                         ::testing::Values(Screen{"480x800", {480, 800}}, Screen{"1080x1920", {1080, 1920}},
                                           Screen{"1920x1080", {1920, 1080}}),
                         [](const auto& info) { return std::string("s") + info.param.name; });

}  // namespace
}  // namespace qm::test

// Strokes read by the input system (mouse, touch, the tap and press script commands) reach the UI.
#include <cmath>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchArea.h"

namespace qm::test {
namespace {

// Adds nothing to the fixture; it gives these tests their own suite name.
class InputBridgeTest : public UiFixture {};

TEST_F(InputBridgeTest, TapsFromTheInputSystemPressButtonsAndStrokesReachTheTouchArea) {
  Input& input = engine.AddSystem(std::make_unique<Input>(engine, Vec2{480, 800}));
  GameObject& canvas = MakeCanvas();
  GameObject& touch = Stretched(canvas, "TouchArea");
  touch.AddComponent<ui::EmptyGraphic>();
  int presses = 0, moves = 0, releases = 0, clicks = 0;
  auto& area = touch.AddComponent<ui::TouchArea>();
  area.onPress.AddListener([&](Vec2) { ++presses; });
  area.onMove.AddListener([&](Vec2) { ++moves; });
  area.onRelease.AddListener([&](Vec2) { ++releases; });
  // Hung from the top right corner with a gap of 10, it covers 390..470 by 710..790 on the 480 x
  // 800 screen. The tap at (430, 750) hits its middle, and the later stroke stays well away.
  GameObject& button = Node(canvas, "Pause", {1, 1}, {80, 80}, {-10, -10});
  Fill(button);
  button.AddComponent<ui::Button>().onClick.AddListener([&] { ++clicks; });
  Frame();

  input.InjectTap({430, 750});  // on the button
  // Two frames leave room for both halves of the tap, press and release, to come through before
  // the counts are read.
  Frame();
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(presses, 0);

  input.InjectPointerDown({100, 300});
  input.InjectPointerMove({200, 300}, PointerSource::Script, Input::kMousePointer, 1);
  input.InjectPointerUp({200, 300}, PointerSource::Script, Input::kMousePointer, 1);
  // One frame more than the three injected events. The exact counts below also show that an idle
  // frame does not repeat an event.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace qm::test

#include "engine/render/Renderer.h"

namespace qm::test {
namespace {

TEST_F(InputBridgeTest, WithARendererTheUiDrawsOnItsCanvasAndTakesItsTexturesAlong) {
  // Takes away the fixture's drawing target, so the UI falls back to its own recording until a
  // renderer appears.
  ui.SetTarget(nullptr);
  GameObject& canvas = MakeCanvas();
  const std::uint8_t red[4] = {255, 0, 0, 255};
  ui::Image& icon = Fill(Node(canvas, "Icon", {0.5f, 0.5f}, {64, 64}));
  // Created while there is no renderer. The test hinges on this handle still working after one is
  // added.
  icon.sprite.texture = ui.CreateTexture(1, 1, PixelFormat::Rgba8, red);
  icon.sprite.size = {1, 1};
  Frame();
  ASSERT_EQ(ui.recordingCanvas().drawn().size(), 1u);  // no renderer yet: our own recording

  auto& renderer = engine.AddSystem(std::make_unique<NullRenderer>(engine, Vec2{1080, 1920}));
  Frame();
  ASSERT_EQ(renderer.recordingCanvas().drawn().size(), 1u);
  const Quad2D& q = renderer.recordingCanvas().drawn()[0].quad;
  EXPECT_NE(q.texture, 0u);
  // The quad carries the resolved handle, which need not equal the one stored in the sprite, so
  // the comparison goes through ResolveTexture.
  EXPECT_EQ(q.texture, ui.ResolveTexture(icon.sprite.texture));
  // Corners 0 and 2 are diagonal, so their x difference is the width. The scale now follows the
  // renderer's 1080 x 1920: 1080 / 480 = 2.25 and 1920 / 800 = 2.4 blend to about 2.324, making 64
  // units about 148.7 pixels.
  EXPECT_NEAR(q.corners[2].x - q.corners[0].x, 64 * std::sqrt(2.25f * 2.4f), 1e-3f);
}

}  // namespace
}  // namespace qm::test

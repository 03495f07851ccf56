// Text elements on the canvas: glyphs placed in the rectangle, rich colours reaching the quads,
// the gradient effect, sizes for layout, the glyph atlas reaching the drawing surface.
#include <algorithm>
#include <limits>

#include "SoftwareCanvas.h"
#include "UiFixture.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/Text.h"

namespace qm::test {
namespace {

class TextElementTest : public UiFixture {
 protected:
  ui::Text& MakeText(const char* content, Vec2 size, ui::TextAnchor align = ui::TextAnchor::UpperLeft) {
    GameObject& canvas = canvas_ ? *canvas_ : MakeCanvas();
    canvas_ = &canvas;
    GameObject& go = Node(canvas, "Label", {0.5f, 0.5f}, size);
    auto& text = go.AddComponent<ui::Text>();
    text.SetText(content);
    text.fontSize = 32;
    text.alignment = align;
    return text;
  }
  struct Box {
    Vec2 min{std::numeric_limits<float>::max()}, max{std::numeric_limits<float>::lowest()};
  };
  Box Bounds() const {
    Box b;
    for (const auto& rec : screen.drawn())
      for (const Vec2& p : rec.quad.corners) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
      }
    return b;
  }
  GameObject* canvas_ = nullptr;
};

TEST_F(TextElementTest, GlyphsSitInsideTheRectangleWithTheirRunColours) {
  ui::Text& text = MakeText("Coins <color=green>300</color>", {400, 60});
  text.color = {1, 1, 0, 1};
  Frame();
  ASSERT_EQ(screen.drawn().size(), 8u);  // "Coins" and "300": spaces have no ink
  EXPECT_EQ(text.missingGlyphs(), 0);
  const Box b = Bounds();
  EXPECT_GE(b.min.x, 40.0f);  // rectangle 40..440 x 370..430
  EXPECT_LE(b.max.y, 430.0f);
  EXPECT_GE(b.min.y, 370.0f);
  int yellow = 0, green = 0;
  for (const auto& rec : screen.drawn()) {
    EXPECT_TRUE(rec.quad.alphaTexture);
    EXPECT_NE(rec.quad.texture, 0u);
    const Color c = rec.quad.colors[0];
    if (c == Color(1, 1, 0, 1)) ++yellow;
    if (c.r == 0 && c.g > 0.49f && c.g < 0.51f && c.b == 0) ++green;
  }
  EXPECT_EQ(yellow, 5);
  EXPECT_EQ(green, 3);
}

TEST_F(TextElementTest, AlignmentPlacesTheTextInItsBox) {
  ui::Text& text = MakeText("Tap to play", {400, 200}, ui::TextAnchor::MiddleCenter);
  Frame();
  Box b = Bounds();
  EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, 240.0f, 3.0f);
  EXPECT_NEAR((b.min.y + b.max.y) * 0.5f, 400.0f, 12.0f);  // ink is not centred on the line box
  text.alignment = ui::TextAnchor::LowerRight;
  Frame();
  b = Bounds();
  EXPECT_NEAR(b.max.x, 440.0f, 4.0f);
  EXPECT_LT(b.min.y, 320.0f);
}

TEST_F(TextElementTest, LineBreaksAndWrappingMakeLinesAndPreferredHeight) {
  ui::Text& text = MakeText("Double tap to\nuse <color=lime>HOVERBOARD</color>", {400, 200});
  Frame();
  EXPECT_EQ(text.lastLayout().lines.size(), 2u);
  ui::Text& longText = MakeText("You can use it to shop for items and upgrades.", {100, 100});
  const Vec2 narrow = longText.PreferredSize(ui, 100);
  const Vec2 wide = longText.PreferredSize(ui, 2000);
  EXPECT_GT(narrow.y, 2.5f * wide.y);
  EXPECT_LE(narrow.x, 100.0f);
  longText.wrap = false;
  EXPECT_EQ(longText.PreferredSize(ui, 100).y, wide.y);
}

TEST_F(TextElementTest, GradientRunsFromEndColourAtTheBottomToStartColourAtTheTop) {
  ui::Text& text = MakeText("WIN", {300, 80});
  auto& gradient = text.gameObject().AddComponent<ui::GradientEffect>();
  gradient.startColor = {1, 1, 1, 1};
  gradient.endColor = {0, 1, 0, 1};  // the banner sets the end colour: green for a win
  Frame();
  const Box b = Bounds();
  for (const auto& rec : screen.drawn())
    for (int i = 0; i < 4; ++i) {
      const Vec2 p = rec.quad.corners[i];
      const float t = (p.y - b.min.y) / (b.max.y - b.min.y);
      EXPECT_NEAR(rec.quad.colors[i].r, t, 1e-4f);
      EXPECT_FLOAT_EQ(rec.quad.colors[i].g, 1.0f);
    }
  gradient.offset = 1.0f;  // everything at the end colour
  Frame();
  for (const auto& rec : screen.drawn()) EXPECT_EQ(rec.quad.colors[2], Color(0, 1, 0, 1));
}

TEST_F(TextElementTest, TextIsLaidOutAtThePixelSizeOfTheWindow) {
  ui::Text& text = MakeText("Score", {400, 100});
  Frame();
  const float smallHeight = Bounds().max.y - Bounds().min.y;
  EXPECT_EQ(text.lastLayout().pixelSize, 32);
  SetScreen({1080, 1920});
  Frame();
  EXPECT_EQ(text.lastLayout().pixelSize, 74);  // 32 x 2.32
  EXPECT_NEAR((Bounds().max.y - Bounds().min.y) / smallHeight, 2.32f, 0.15f);
}

// A best-fit text keeps its full size while it fits, shrinks when it grows past its box, and
// grows back when it fits again, whatever size it had a frame before.
TEST_F(TextElementTest, BestFitFollowsTheTextAsItChanges) {
  ui::Text& text = MakeText("120", {160, 60});
  text.wrap = false;
  text.bestFit = true;
  text.minSize = 8;
  struct Step {
    const char* text;
    bool fullSize;
  } steps[] = {{"120", true},
               {"121", true},
               {"1,234,567,890", false},
               {"1,234,567,891", false},
               {"122", true},
               {"1,234,567,892", false},
               {"123", true}};
  for (const Step& step : steps) {
    text.SetText(step.text);
    Frame();
    const text::TextLayout& layout = text.lastLayout();
    EXPECT_TRUE(layout.fits) << step.text;
    EXPECT_LE(layout.width, 160.0f) << step.text;
    if (step.fullSize) {
      EXPECT_EQ(layout.pixelSize, 32) << step.text;
    } else {
      EXPECT_LT(layout.pixelSize, 32) << step.text;
      EXPECT_GE(layout.pixelSize, 8) << step.text;
    }
  }
}

TEST_F(TextElementTest, GlyphAtlasReachesTheDrawingSurface) {
  SoftwareCanvas soft({480, 800});
  ui.SetTarget(&soft);
  ui::Text& text = MakeText("Hi <color=#FF0000>there</color>", {400, 60}, ui::TextAnchor::MiddleLeft);
  text.fontSize = 40;
  soft.Clear({0, 0, 0, 1});
  Frame();
  ASSERT_FALSE(text.lastLayout().quads.empty());
  const SoftwareCanvas::Texture* page = soft.FindTexture(ui.AtlasTexture(0));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->format, PixelFormat::Alpha8);
  // White ink for "Hi", red for "there", black around.
  int white = 0, red = 0;
  for (int y = 370; y < 430; ++y)
    for (int x = 40; x < 440; ++x) {
      const Color c = soft.At(x, y);
      if (c.r > 0.9f && c.g > 0.9f) ++white;
      if (c.r > 0.9f && c.g < 0.1f) ++red;
    }
  EXPECT_GT(white, 50);
  EXPECT_GT(red, 2 * white);
  EXPECT_EQ(soft.At(10, 10), Color(0, 0, 0, 1));
  // New glyphs later go up as a dirty rectangle, not a new texture.
  text.SetText("Hi there, QUILLMARSH");
  Frame();
  EXPECT_GT(soft.updates(), 0);
  ui.SetTarget(nullptr);
}

}  // namespace
}  // namespace qm::test

// Rounded panels (an image sliced in nine) and the soft drop shadow under a graphic.
#include <algorithm>
#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/DropShadow.h"

namespace qm::test {
namespace {

class PanelLookTest : public UiFixture {
 protected:
  // A 64 x 64 picture sliced 32 pixels in from every side (a disc's quarters as the corners).
  ui::Image& SlicedPanel(GameObject& canvas, Vec2 size, float cornerUnits) {
    GameObject& panel = Node(canvas, "Panel", {0.5f, 0.5f}, size);
    ui::Image& image = Fill(panel);
    image.sprite.texture = ui.CreateTexture(64, 64, PixelFormat::Rgba8, nullptr);
    image.sprite.size = {64, 64};
    image.type = ui::Image::Type::Sliced;
    image.sliceBorder = Vec4(32);
    image.pixelsPerUnitMultiplier = 32.0f / cornerUnits;
    return image;
  }
  static float Area(const Quad2D& q) { return (q.corners[1].x - q.corners[0].x) * (q.corners[3].y - q.corners[0].y); }
  static RectF Bounds(const Quad2D& q) {
    return {q.corners[0].x, q.corners[0].y, q.corners[2].x - q.corners[0].x, q.corners[2].y - q.corners[0].y};
  }
};

TEST_F(PanelLookTest, ASlicedImageKeepsItsCornersAtAnySizeAndCoversItsWholeRectangle) {
  struct Case {
    const char* name;
    Vec2 size;
    float corner;       // asked for
    float drawnCorner;  // as drawn: shrunk when both corners do not fit
    size_t pieces;
  };
  const Case cases[] = {
      {"a wide panel", {200, 100}, 10, 10, 9},
      {"a pill: corners meet along the height", {120, 30}, 15, 15, 6},
      {"too small for its corners: they shrink alike", {30, 12}, 10, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& fresh = MakeCanvas();
    SlicedPanel(fresh, c.size, c.corner);
    Frame();
    ASSERT_EQ(screen.drawn().size(), c.pieces);
    float area = 0;
    for (const auto& rec : screen.drawn()) area += Area(rec.quad);
    EXPECT_NEAR(area, c.size.x * c.size.y, 0.01f) << "no gap, no overlap";
    // The bottom-left corner: a square of the drawn corner size showing the picture's first quarter.
    const Quad2D& first = screen.drawn()[0].quad;
    const RectF expected{240 - c.size.x / 2, 400 - c.size.y / 2, c.drawnCorner, c.drawnCorner};
    ExpectRectNear(Bounds(first), expected);
    EXPECT_EQ(first.uvMin, Vec2(0, 0));
    EXPECT_EQ(first.uvMax, Vec2(0.5f, 0.5f));
    const Quad2D& last = screen.drawn().back().quad;
    EXPECT_EQ(last.uvMin, Vec2(0.5f, 0.5f));
    EXPECT_EQ(last.uvMax, Vec2(1, 1));
    fresh.SetActive(false);
  }
}

TEST_F(PanelLookTest, ASlicedImageWithoutBordersIsDrawnWhole) {
  GameObject& canvas = MakeCanvas();
  ui::Image& image = SlicedPanel(canvas, {200, 100}, 10);
  image.sliceBorder = Vec4(0);
  Frame();
  ASSERT_EQ(screen.drawn().size(), 1u);
  ExpectRectNear(Bounds(screen.drawn()[0].quad), {140, 350, 200, 100});
}

TEST_F(PanelLookTest, ADropShadowFallsBelowTheShapeFadingOutwardAndDrawnFirst) {
  GameObject& canvas = MakeCanvas();
  GameObject& panel = Node(canvas, "Panel", {0.5f, 0.5f}, {200, 100});  // 140..340 x 350..450
  Fill(panel, {0.2f, 0.4f, 0.8f, 0.5f});
  auto& shadow = panel.AddComponent<ui::DropShadow>();
  shadow.color = Color(0, 0, 0, 0.4f);
  shadow.offset = {0, -6};
  shadow.softness = 4;
  shadow.layers = 3;
  Frame();
  const auto& drawn = screen.drawn();
  ASSERT_EQ(drawn.size(), 4u) << "three shadow layers, then the panel";
  ExpectRectNear(Bounds(drawn[3].quad), {140, 350, 200, 100});
  EXPECT_FLOAT_EQ(drawn[3].quad.colors[0].b, 0.8f) << "the panel keeps its colour";
  // Layers grow by 0, 2 and 4 units around the shape moved down by 6.
  for (int layer = 0; layer < 3; ++layer) {
    const float grow = 2.0f * static_cast<float>(layer);
    ExpectRectNear(Bounds(drawn[static_cast<size_t>(layer)].quad),
                   {140 - grow, 344 - grow, 200 + 2 * grow, 100 + 2 * grow});
  }
  // Where all three overlap they add up to the shadow's alpha, times the panel's own alpha.
  const float a = drawn[0].quad.colors[0].a;
  EXPECT_NEAR(1.0f - std::pow(1.0f - a, 3.0f), 0.4f * 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(drawn[0].quad.colors[0].r, 0.0f);

  // Lowered (a pressed button), it moves in under the shape.
  shadow.lift = 0.0f;
  Frame();
  ExpectRectNear(Bounds(screen.drawn()[0].quad), {140, 350, 200, 100});
}

TEST_F(PanelLookTest, TheShadowOfASlicedPanelIsRoundToo) {
  GameObject& canvas = MakeCanvas();
  ui::Image& image = SlicedPanel(canvas, {200, 100}, 10);
  auto& shadow = image.gameObject().AddComponent<ui::DropShadow>();
  shadow.layers = 2;
  shadow.softness = 3;
  shadow.offset = {0, -4};
  Frame();
  const auto& drawn = screen.drawn();
  ASSERT_EQ(drawn.size(), 27u) << "two layers of the nine slices, then the nine";
  // The outer layer's corner piece keeps its size and picture; the slices move out as a whole.
  const Quad2D& corner = drawn[9].quad;
  ExpectRectNear(Bounds(corner), {137, 343, 10, 10});
  EXPECT_EQ(corner.uvMax, Vec2(0.5f, 0.5f));
  EXPECT_EQ(corner.texture, drawn[18].quad.texture);
  ExpectRectNear(Bounds(drawn[17].quad), {330 + 3, 440 - 4 + 3, 10, 10});
}

}  // namespace
}  // namespace qm::test

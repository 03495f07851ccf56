// The GL canvas: quads in pixels over the 3D picture, clips, textures.
#include <gtest/gtest.h>

#include "GlFixture.h"

namespace qm::test {
namespace {

class CanvasRenderTest : public GlTest {
 protected:
  static Quad2D Rect(float x, float y, float w, float h, Color c, TextureId tex = 0) {
    Quad2D q;
    q.corners[0] = {x, y};
    q.corners[1] = {x + w, y};
    q.corners[2] = {x + w, y + h};
    q.corners[3] = {x, y + h};
    for (Color& k : q.colors) k = c;
    q.texture = tex;
    return q;
  }
  // Quads are drawn during the frame (before the renderer's Render), as the UI does.
  template <class Fn>
  PixelImage DrawWith(Fn&& draw) {
    engine_->Frame(1.0 / 60.0);
    renderer_->BeginFrame();
    draw(renderer_->canvas());
    renderer_->DrawFrame();
    PixelImage img;
    EXPECT_TRUE(renderer_->ReadScreen(img));
    return img;
  }
};

TEST_F(CanvasRenderTest, QuadsLandOnTheirPixelsWithYUp) {
  const PixelImage img = DrawWith([](Canvas2D& c) {
    EXPECT_EQ(c.size(), Vec2(kWidth, kHeight));
    c.Draw(Rect(0, 0, 10, 8, {1, 0, 0, 1}));  // bottom-left corner
  });
  EXPECT_GT(PixelAt(img, 5, kHeight - 4).r, 0.95f);  // bottom rows of the picture
  EXPECT_LT(PixelAt(img, 5, 3).r, 0.05f);            // not the top rows
  EXPECT_LT(PixelAt(img, 12, kHeight - 4).r, 0.05f);
}

TEST_F(CanvasRenderTest, TheCanvasDrawsOverTheScene) {
  AddCamera();
  AddBox({0, 0, 5}, Vec3(3.0f), Material::Unlit({0, 0, 1, 1}));
  const PixelImage img = DrawWith([](Canvas2D& c) {
    c.Draw(Rect(kWidth / 2 - 4, kHeight / 2 - 4, 8, 8, {0, 1, 0, 0.5f}));
  });
  const Color mid = PixelAt(img, kWidth / 2, kHeight / 2);
  EXPECT_NEAR(mid.g, 0.5f, 0.03f);
  EXPECT_NEAR(mid.b, 0.5f, 0.03f);
  EXPECT_GT(PixelAt(img, kWidth / 2 + 8, kHeight / 2).b, 0.95f);
}

TEST_F(CanvasRenderTest, NestedClipsCutQuads) {
  const PixelImage img = DrawWith([](Canvas2D& c) {
    c.PushClip({10, 10, 40, 40});
    c.PushClip({30, 0, 40, 30});  // intersects to x 30..50, y 10..30
    c.Draw(Rect(0, 0, kWidth, kHeight, {1, 1, 1, 1}));
    c.PopClip();
    c.PopClip();
    c.Draw(Rect(90, 60, 2, 2, {1, 0, 0, 1}));  // unclipped again
  });
  auto whiteAt = [&](int x, int yUp) { return PixelAt(img, x, kHeight - 1 - yUp).g > 0.9f; };
  EXPECT_TRUE(whiteAt(31, 11));
  EXPECT_TRUE(whiteAt(49, 29));
  EXPECT_FALSE(whiteAt(29, 20));
  EXPECT_FALSE(whiteAt(51, 20));
  EXPECT_FALSE(whiteAt(40, 31));
  EXPECT_FALSE(whiteAt(40, 9));
  EXPECT_GT(PixelAt(img, 91, kHeight - 1 - 61).r, 0.9f);
}

TEST_F(CanvasRenderTest, RgbaTexturesShowUprightAndAlphaTexturesTintByCoverage) {
  // 2 x 2 picture, top row red, bottom row green (rows given from the top).
  const uint8_t rgba[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  Canvas2D& canvas = renderer_->canvas();
  const TextureId picture = canvas.CreateTexture(2, 2, PixelFormat::Rgba8, rgba);
  // 4 x 1 coverage strip: only the right half covered.
  const uint8_t coverage[] = {0, 0, 255, 255};
  const TextureId strip = canvas.CreateTexture(4, 1, PixelFormat::Alpha8, coverage);
  ASSERT_NE(picture, 0u);
  ASSERT_NE(strip, picture);
  const PixelImage img = DrawWith([&](Canvas2D& c) {
    c.Draw(Rect(0, 0, 20, 20, {1, 1, 1, 1}, picture));
    Quad2D glyph = Rect(40, 0, 40, 10, {0, 0, 1, 1}, strip);
    glyph.alphaTexture = true;
    c.Draw(glyph);
  });
  EXPECT_GT(PixelAt(img, 10, kHeight - 18).r, 0.9f);  // top of the quad: red
  EXPECT_GT(PixelAt(img, 10, kHeight - 2).g, 0.9f);   // bottom: green
  EXPECT_LT(PixelAt(img, 45, kHeight - 5).b, 0.05f);  // uncovered
  EXPECT_GT(PixelAt(img, 75, kHeight - 5).b, 0.9f);   // covered: the quad's colour

  // Sub-rectangle updates are counted from the top-left, like the pixels.
  const uint8_t blue[] = {0, 0, 255, 255};
  canvas.UpdateTexture(picture, 1, 0, 1, 1, blue);  // top-right pixel
  const PixelImage after = DrawWith([&](Canvas2D& c) { c.Draw(Rect(0, 0, 20, 20, {1, 1, 1, 1}, picture)); });
  EXPECT_GT(PixelAt(after, 18, kHeight - 18).b, 0.9f);
  EXPECT_GT(PixelAt(after, 2, kHeight - 18).r, 0.9f);
  canvas.DestroyTexture(picture);
  canvas.DestroyTexture(strip);
}

TEST_F(CanvasRenderTest, QuadsSharingATextureAndClipAreOneDrawCall) {
  DrawWith([](Canvas2D& c) {
    for (int i = 0; i < 50; ++i) c.Draw(Rect(static_cast<float>(i), 0, 1, 1, {1, 1, 1, 1}));
    c.PushClip({0, 0, 10, 10});
    c.Draw(Rect(0, 0, 5, 5, {1, 1, 1, 1}));
    c.PopClip();
    c.Draw(Rect(0, 0, 5, 5, {1, 1, 1, 1}));
  });
  EXPECT_EQ(renderer_->stats().drawCalls, 3);
}

TEST_F(CanvasRenderTest, ARenderTargetCanBeShownOnTheCanvas) {
  Camera& cam = AddCamera();
  auto target = std::make_shared<RenderTexture>(16, 16);
  cam.targetTexture = target;
  cam.backgroundColor = {1, 0, 1, 1};
  const TextureId tex = renderer_->TextureOf(*target);
  DrawWith([](Canvas2D&) {});  // fill the target
  const PixelImage img = DrawWith([&](Canvas2D& c) { c.Draw(Rect(0, 0, 16, 16, {1, 1, 1, 1}, tex)); });
  const Color c = PixelAt(img, 8, kHeight - 8);
  EXPECT_GT(c.r, 0.9f);
  EXPECT_GT(c.b, 0.9f);
  EXPECT_LT(c.g, 0.1f);
}

}  // namespace
}  // namespace qm::test

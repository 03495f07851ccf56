// What the fill-cost measures must not change in the picture: the sky behind the geometry, the
// opaque order, and the render scale (a smaller 3D picture stretched over the window, the canvas
// at full resolution).
#include <gtest/gtest.h>

#include <limits>

#include "GlFixture.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"

namespace qm::test {
namespace {

class RenderOrderTest : public GlTest {
 protected:
  Camera& AddSkyCamera() {
    Camera& cam = AddCamera();
    cam.clearFlags = CameraClear::Skybox;
    auto sky = MakeSkyMaterial();
    sky->SetFloat("_CloudAmount", 0.0f);
    sky->SetColor("_HorizonColor", {0, 0, 1, 1});
    sky->SetColor("_TopColor", {0, 0, 1, 1});
    sky->SetColor("_BottomColor", {0, 0, 1, 1});
    renderer_->settings().skybox = sky;
    return cam;
  }
  void TearDown() override {
    renderer_->SetRenderScale(1.0f);
    GlTest::TearDown();
  }
};

TEST_F(RenderOrderTest, TheSkyFillsOnlyWhatTheGeometryLeavesAndShowsThroughTransparency) {
  AddSkyCamera();
  AddBox({-2, 0, 6}, Vec3(2.0f), Material::Unlit({1, 0, 0, 1}));
  AddBox({2, 0, 6}, {2, 2, 0.1f}, Material::Transparent({0, 1, 0, 0.5f}));
  const PixelImage img = Draw();
  const Color opaque = PixelAt(img, kWidth / 4, kHeight / 2);
  EXPECT_GT(opaque.r, 0.95f);
  EXPECT_LT(opaque.b, 0.05f) << "the sky must not draw over opaque geometry";
  const Color through = PixelAt(img, kWidth * 3 / 4, kHeight / 2);
  EXPECT_NEAR(through.g, 0.5f, 0.03f);
  EXPECT_NEAR(through.b, 0.5f, 0.03f) << "the sky must be behind the transparent surface";
  const Color corner = PixelAt(img, 1, 1);
  EXPECT_GT(corner.b, 0.95f);
  EXPECT_EQ(renderer_->stats().drawCalls, 3);
}

// Materials are drawn nearest first; whatever the order, the nearer surface is the one seen.
TEST_F(RenderOrderTest, NearerSurfacesWinWhateverTheirMaterialsAre) {
  const MaterialPtr near = Material::Unlit({1, 0, 0, 1});
  const MaterialPtr far = Material::Unlit({0, 1, 0, 1});
  for (int round = 0; round < 2; ++round) {
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    renderer_ = &engine_->AddSystem(std::make_unique<GlRenderer>(*engine_, *window_));
    renderer_->presentFrames = false;
    AddCamera();
    // Created in both orders, so neither creation order nor material address decides.
    if (round == 0) {
      AddBox({0, 0, 5}, Vec3(1.0f), near);
      AddBox({0, 0, 9}, Vec3(4.0f), far);
    } else {
      AddBox({0, 0, 9}, Vec3(4.0f), far);
      AddBox({0, 0, 5}, Vec3(1.0f), near);
    }
    const PixelImage img = Draw();
    EXPECT_GT(PixelAt(img, kWidth / 2, kHeight / 2).r, 0.95f) << round;
    EXPECT_GT(PixelAt(img, kWidth / 2 - 8, kHeight / 2).g, 0.95f) << round;
  }
}

// The screen is cleared only when the first camera on it leaves pixels unpainted: nothing of the
// last frame may stay anywhere, whichever camera draws next.
TEST_F(RenderOrderTest, NothingOfTheLastFrameStaysOnTheScreen) {
  Camera& cam = AddSkyCamera();
  GameObject& box = AddBox({0, 0, 6}, Vec3(3.0f), Material::Unlit({1, 0, 0, 1}));
  ASSERT_GT(PixelAt(Draw(), kWidth / 2, kHeight / 2).r, 0.95f);
  box.SetActive(false);
  const Color sky = PixelAt(Draw(), kWidth / 2, kHeight / 2);
  EXPECT_LT(sky.r, 0.05f) << "the sky paints what the box left";
  EXPECT_GT(sky.b, 0.95f);

  box.SetActive(true);
  ASSERT_GT(PixelAt(Draw(), kWidth / 2, kHeight / 2).r, 0.95f);
  box.SetActive(false);
  cam.clearFlags = CameraClear::SolidColor;
  cam.backgroundColor = {0, 1, 0, 1};
  EXPECT_GT(PixelAt(Draw(), kWidth / 2, kHeight / 2).g, 0.95f) << "a camera clearing to its colour paints it";
  cam.clearFlags = CameraClear::DepthOnly;
  const Color kept = PixelAt(Draw(), kWidth / 2, kHeight / 2);
  EXPECT_LT(kept.r + kept.g + kept.b, 0.05f) << "a camera clearing only depth leaves the screen's own black";
  cam.clearFlags = CameraClear::SolidColor;

  // A camera drawing to a render target, then one on the left half of the screen: the right half
  // is the screen's own black, not the green of the frame before.
  Camera& offscreen = AddCamera();
  offscreen.depth = -1.0f;
  offscreen.targetTexture = std::make_shared<RenderTexture>(8, 8);
  cam.viewport = {0, 0, 0.5f, 1};
  const PixelImage halves = Draw();
  EXPECT_GT(PixelAt(halves, kWidth / 4, kHeight / 2).g, 0.95f);
  const Color right = PixelAt(halves, kWidth * 3 / 4, kHeight / 2);
  EXPECT_LT(right.r + right.g + right.b, 0.05f);
}

TEST(RenderScale, SceneSizeIsTheDrawableAtTheScaleRoundedAndAtLeastAPixel) {
  const struct {
    glm::ivec2 screen;
    float scale;
    glm::ivec2 scene;
  } cases[] = {{{1280, 720}, 1.0f, {1280, 720}}, {{1280, 720}, 0.5f, {640, 360}}, {{1920, 1080}, 0.75f, {1440, 810}},
               {{480, 800}, 0.33f, {158, 264}},  {{3, 2}, 0.25f, {1, 1}},         {{1280, 720}, 1.5f, {1280, 720}}};
  for (const auto& c : cases)
    EXPECT_EQ(GlRenderer::ScaledSceneSize(c.screen, c.scale), c.scene)
        << c.screen.x << "x" << c.screen.y << " at " << c.scale;
}

TEST_F(RenderOrderTest, RenderScaleIsKeptWithinItsBounds) {
  renderer_->SetRenderScale(0.1f);
  EXPECT_FLOAT_EQ(renderer_->renderScale(), Renderer::kMinRenderScale);
  renderer_->SetRenderScale(3.0f);
  EXPECT_FLOAT_EQ(renderer_->renderScale(), 1.0f);
  renderer_->SetRenderScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(renderer_->renderScale(), 1.0f);
}

TEST_F(RenderOrderTest, AtHalfScaleTheSceneIsHalfAsLargeAndStillFillsTheWindow) {
  Camera& cam = AddCamera();
  cam.backgroundColor = {0, 0, 1, 1};
  const Vec3 at{1.5f, 1.0f, 10.0f};
  AddBox(at, Vec3(1.0f), Material::Unlit({1, 0, 0, 1}));
  Vec2 full, half;
  ASSERT_TRUE(Centroid(Draw(), {0, 0, 1, 1}, full));
  EXPECT_EQ(renderer_->sceneSize(), glm::ivec2(kWidth, kHeight));

  renderer_->SetRenderScale(0.5f);
  const PixelImage img = Draw();
  EXPECT_EQ(renderer_->sceneSize(), glm::ivec2(kWidth / 2, kHeight / 2));
  ASSERT_EQ(img.width, kWidth);
  ASSERT_EQ(img.height, kHeight);
  // Every corner of the window shows the camera's picture, not an unfilled border.
  for (const auto& [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
    EXPECT_GT(PixelAt(img, x, y).b, 0.95f) << x << "," << y;
  ASSERT_TRUE(Centroid(img, {0, 0, 1, 1}, half));
  EXPECT_NEAR(half.x, full.x, 1.5f);
  EXPECT_NEAR(half.y, full.y, 1.5f);
}

TEST_F(RenderOrderTest, TheCanvasStaysAtFullResolutionUnderAReducedScale) {
  AddCamera();
  renderer_->SetRenderScale(0.25f);
  engine_->Frame(1.0 / 60.0);
  renderer_->BeginFrame();
  // A one-pixel column: at a quarter of the resolution it would come out four pixels wide.
  Quad2D q;
  q.corners[0] = {10, 0};
  q.corners[1] = {11, 0};
  q.corners[2] = {11, kHeight};
  q.corners[3] = {10, kHeight};
  for (Color& k : q.colors) k = {1, 1, 1, 1};
  renderer_->canvas().Draw(q);
  renderer_->DrawFrame();
  PixelImage img;
  ASSERT_TRUE(renderer_->ReadScreen(img));
  int lit = 0;
  for (int x = 0; x < kWidth; ++x) lit += PixelAt(img, x, kHeight / 2).r > 0.5f ? 1 : 0;
  EXPECT_EQ(lit, 1);
  EXPECT_GT(PixelAt(img, 10, kHeight / 2).r, 0.95f);
}

}  // namespace
}  // namespace qm::test

/*
 * Gives rendering tests an offscreen window and a new engine and renderer per test, plus helpers
 * that build a scene and measure the picture. The window opens once per suite and outlives each
 * engine. A test adds objects, then Draw steps the engine, renders and reads back the pixels for
 * PixelAt or Centroid to check.
 */
#include "GlFixture.h"

#include <cmath>

namespace qm::test {

std::unique_ptr<Window> GlTest::window_;

void GlTest::SetUpTestSuite() {
  if (window_) return;
  std::string error;
  window_ = Window::Open(WindowOptions::Offscreen(kWidth, kHeight), &error);
  ASSERT_TRUE(window_) << error;
}

// The window closes with the suite, while the whole process still runs, and not from the exit
// handlers: there the driver would be torn down in the middle of the libraries' own finalizers,
// with its threads still ending when the leak checker stops the process.
void GlTest::TearDownTestSuite() { window_.reset(); }

void GlTest::SetUp() {
  // Checked again because a failed suite setup leaves window_ null, and it is dereferenced below.
  ASSERT_TRUE(window_);
  engine_ = std::make_unique<Engine>();
  // The engine owns the renderer; renderer_ only borrows it and is valid until TearDown.
  renderer_ = &engine_->AddSystem(std::make_unique<GlRenderer>(*engine_, *window_));
  renderer_->presentFrames = false;
}

void GlTest::TearDown() { engine_.reset(); }

Camera& GlTest::AddCamera(Vec3 position) {
  GameObject& o = engine_->CreateObject("Camera");
  o.transform().SetPosition(position);
  Camera& c = o.AddComponent<Camera>();
  c.clearFlags = CameraClear::SolidColor;
  c.backgroundColor = {0, 0, 0, 1};
  return c;
}

GameObject& GlTest::AddBox(Vec3 position, Vec3 size, MaterialPtr material, int layer) {
  GameObject& o = engine_->CreateObject("Box");
  o.transform().SetPosition(position);
  o.transform().SetLocalScale(size);
  o.SetLayer(layer);
  o.AddComponent<MeshRenderer>(UnitCube(), std::move(material));
  return o;
}

PixelImage GlTest::Draw() {
  engine_->Frame(1.0 / 60.0);
  renderer_->DrawFrame();
  PixelImage image;
  EXPECT_TRUE(renderer_->ReadScreen(image));
  return image;
}

std::shared_ptr<Mesh> UnitCube(const Color& color) {
  MeshBuilder b;
  b.SetColor(color);
  const float h = 0.5f;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    const Vec3 n = axes[a];
    // Cyclic axes make u x v = n: for a = 1, n is y, u is z and v is x. Both faces list their
    // corners in the same order, so the outward side is given by n * s.
    const Vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
    for (float s : {-1.0f, 1.0f}) {
      const Vec3 c = n * (s * h);
      b.AddFlatQuad(c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n * s);
    }
  }
  return b.Build();
}

Color PixelAt(const PixelImage& image, int x, int y) {
  const uint8_t* p = image.At(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

float ColorDistance(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

bool Centroid(const PixelImage& image, const Color& background, Vec2& centre, int* count) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (ColorDistance(PixelAt(image, x, y), background) > 0.06f) {
        // Half a pixel moves the sum to pixel centres: a lone pixel at x = 3 gives 3.5.
        sx += x + 0.5;
        sy += y + 0.5;
        ++n;
      }
  // Written even when nothing differs, while centre then keeps its old value.
  if (count) *count = n;
  if (n == 0) return false;
  centre = {static_cast<float>(sx / n), static_cast<float>(sy / n)};
  return true;
}

}  // namespace qm::test

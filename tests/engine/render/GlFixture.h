#pragma once
// An offscreen GL window (SDL's offscreen driver, Mesa) shared by the tests of one suite, and an
// engine with a GlRenderer per test. Pictures are read back with ReadScreen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Window.h"

namespace qm::test {

class GlTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 64;

  static void SetUpTestSuite();
  static void TearDownTestSuite();

 protected:
  void SetUp() override;
  void TearDown() override;

  // A camera at the origin looking down +z, clearing to black.
  Camera& AddCamera(Vec3 position = {0, 0, 0});
  // A unit cube (or the given size) of one colour at a position.
  GameObject& AddBox(Vec3 position, Vec3 size, MaterialPtr material, int layer = 0);
  // Draws a frame and reads the screen back.
  PixelImage Draw();

  static std::unique_ptr<Window> window_;
  std::unique_ptr<Engine> engine_;
  GlRenderer* renderer_ = nullptr;
};

// A cube of side 1 centred on the origin, one colour.
std::shared_ptr<Mesh> UnitCube(const Color& color = {1, 1, 1, 1});

// Pixel helpers: (x, y) with y from the top row.
Color PixelAt(const PixelImage& image, int x, int y);
// Centre of the pixels that differ from the background colour by more than a little; returns
// false when there are none. y is counted from the top.
bool Centroid(const PixelImage& image, const Color& background, Vec2& centre, int* count = nullptr);
float ColorDistance(const Color& a, const Color& b);

}  // namespace qm::test

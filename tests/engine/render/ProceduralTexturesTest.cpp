// The repeating pattern textures, the texture coordinates laid from positions and the baked
// contact shade.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>

#include "GlFixture.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralTextures.h"

namespace qm::test {
namespace {

constexpr ProceduralPattern kAll[] = {ProceduralPattern::Noise, ProceduralPattern::Stripes, ProceduralPattern::Bricks,
                                      ProceduralPattern::Windows};

// Pictures compared byte by byte and told apart by a fingerprint, not through the library's
// vector comparisons: GCC 12 at -O3 misjudges the bound of the memcmp they inline here.
bool SamePixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}
uint64_t Fingerprint(const std::vector<uint8_t>& px) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (uint8_t byte : px) h = (h ^ byte) * 1099511628211ull;
  return h;
}

int Grey(const std::vector<uint8_t>& px, int size, int x, int y) {
  return px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
}

// Tiling: the step across the picture's seam is no larger than the steps inside it, so a wall
// shows no line where one repeat meets the next.
TEST(ProceduralTexturesTest, PatternsTileWithoutSeamsAndDifferFromEachOther) {
  constexpr int kSize = kProceduralTextureSize;
  std::set<uint64_t> seen;
  for (ProceduralPattern p : kAll) {
    SCOPED_TRACE(std::string(PatternName(p)));
    const std::vector<uint8_t> px = ProceduralPicture(p);
    ASSERT_EQ(px.size(), static_cast<size_t>(kSize * kSize * 4));
    EXPECT_TRUE(SamePixels(px, ProceduralPicture(p))) << "the same pattern every time";
    seen.insert(Fingerprint(px));
    int lo = 255, hi = 0, largestInnerStep = 0, largestSeamStep = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const int g = Grey(px, kSize, x, y);
        lo = std::min(lo, g);
        hi = std::max(hi, g);
        EXPECT_EQ(px[(static_cast<size_t>(y) * kSize + x) * 4 + 3], 255);
        const int right = std::abs(g - Grey(px, kSize, (x + 1) % kSize, y));
        const int down = std::abs(g - Grey(px, kSize, x, (y + 1) % kSize));
        const bool seamX = x == kSize - 1, seamY = y == kSize - 1;
        largestSeamStep = std::max({largestSeamStep, seamX ? right : 0, seamY ? down : 0});
        largestInnerStep = std::max({largestInnerStep, seamX ? 0 : right, seamY ? 0 : down});
      }
    }
    EXPECT_GE(hi - lo, 40) << "a pattern, not a flat picture";
    EXPECT_GE(hi, 230) << "white where the surface shows its own colour";
    EXPECT_LE(largestSeamStep, largestInnerStep);
  }
  EXPECT_EQ(seen.size(), std::size(kAll));
}

TEST(ProceduralTexturesTest, NamesRoundTripAndBadSizesAreRefused) {
  for (ProceduralPattern p : kAll) EXPECT_EQ(PatternNamed(PatternName(p)), p);
  EXPECT_FALSE(PatternNamed("marble").has_value());
  for (int bad : {0, -16, 100}) {
    try {
      ProceduralPicture(ProceduralPattern::Bricks, bad);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(std::to_string(bad)), std::string::npos) << e.what();
    }
  }
}

TEST(MeshSurfaceTest, UvsFollowTheFaceAxisAtTheTileSize) {
  Mesh mesh;
  mesh.vertices = {{{3, 1, 2}, {0, 1, 0}},     // up: x, z
                   {{3, 1, 2}, {0, 0, -1}},    // toward the camera: x, y
                   {{3, 1, 2}, {-0.9f, 0.3f, 0.1f}}};  // mostly sideways: z, y
  mesh.indices = {0, 1, 2};
  const unsigned before = mesh.version();
  BoxProjectUvs(mesh, 2.0f);
  EXPECT_EQ(mesh.vertices[0].uv, Vec2(1.5f, 1.0f));
  EXPECT_EQ(mesh.vertices[1].uv, Vec2(1.5f, 0.5f));
  EXPECT_EQ(mesh.vertices[2].uv, Vec2(1.0f, 0.5f));
  EXPECT_NE(mesh.version(), before) << "cached GPU copies must be refreshed";
}

TEST(MeshSurfaceTest, ContactShadeDarkensTowardTheFloorOnly) {
  Mesh mesh;
  const float heights[] = {0.0f, 0.25f, 0.5f, 2.0f};
  for (float y : heights) {
    Vertex v;
    v.position = {0, y, 0};
    v.color = PackColor({1.0f, 0.5f, 0.2f, 0.8f});
    mesh.vertices.push_back(v);
  }
  ShadeContactEdges(mesh, 0.0f, 0.5f, 0.4f);
  const float expectedShade[] = {0.4f, 0.7f, 1.0f, 1.0f};
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Color c = UnpackColor(mesh.vertices[i].color);
    EXPECT_NEAR(c.r, expectedShade[i], 0.01f) << "height " << heights[i];
    EXPECT_NEAR(c.g, 0.5f * expectedShade[i], 0.01f);
    EXPECT_NEAR(c.a, 0.8f, 0.01f) << "alpha is not shade";
  }
}

class ProceduralTextureRenderTest : public GlTest {};

// A wall with the bricks texture shows its mortar lines in the material's colour, darker; the
// texture is there from the renderer's start and is the same on every ask.
TEST_F(ProceduralTextureRenderTest, ATexturedWallShowsThePatternInItsColour) {
  const TextureId bricks = renderer_->proceduralTexture(ProceduralPattern::Bricks);
  EXPECT_NE(bricks, 0u);
  EXPECT_EQ(renderer_->proceduralTexture(ProceduralPattern::Bricks), bricks);
  EXPECT_NE(renderer_->proceduralTexture(ProceduralPattern::Windows), bricks);
  AddCamera();
  auto material = Material::Unlit({1.0f, 0.5f, 0.25f, 1});
  material->texture = bricks;
  GameObject& wall = AddBox({0, 0, 3}, {4, 3, 0.1f}, material);
  auto mesh = std::make_shared<Mesh>(*UnitCube());
  BoxProjectUvs(*mesh, 4.0f);  // a quarter of a repeat across the wall: two courses high
  wall.GetComponent<MeshRenderer>()->mesh = mesh;
  const PixelImage image = Draw();
  float darkest = 1.0f, brightest = 0.0f;
  for (int y = 8; y < kHeight - 8; ++y) {
    for (int x = 8; x < kWidth - 8; ++x) {
      const Color c = PixelAt(image, x, y);
      darkest = std::min(darkest, c.r);
      brightest = std::max(brightest, c.r);
      EXPECT_NEAR(c.g, c.r * 0.5f, 0.03f) << x << "," << y;  // tinted by the material colour
    }
  }
  EXPECT_GT(brightest, 0.75f);
  EXPECT_LT(darkest, 0.62f);
}

}  // namespace
}  // namespace qm::test

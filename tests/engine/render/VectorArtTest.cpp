#include "engine/render/VectorArt.h"

#include "engine/render/VectorArtRaster.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace qm {
namespace {

int Channel(const PixelImage& image, int x, int y, int c) { return image.At(x, y)[c]; }

TEST(VectorArt, ShapesFillTheirPixelsAndLaterShapesPaintOver) {
  VectorArt art(4, 4);
  art.Rect(0, 0, 4, 4, Color(1, 0, 0)).Rect(2, 0, 2, 4, Color(0, 0, 1));
  const PixelImage image = RasterizeVectorArt(art, 8, 8);
  ASSERT_EQ(image.width, 8);
  ASSERT_EQ(image.height, 8);
  ASSERT_EQ(image.rgba.size(), 8u * 8u * 4u);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(Channel(image, 0, y, 0), 255);
    EXPECT_EQ(Channel(image, 3, y, 2), 0) << "left half stays red";
    EXPECT_EQ(Channel(image, 4, y, 0), 0) << "no red bleeds through the blue";
    EXPECT_EQ(Channel(image, 7, y, 2), 255);
    EXPECT_EQ(Channel(image, 4, y, 3), 255);
  }
}

TEST(VectorArt, EdgesAreAntiAliasedByCoverage) {
  // A rectangle covering the left half of the middle pixel column, and a pixel half covered
  // from above: the covered fraction becomes the alpha, the colour stays the shape's.
  VectorArt art(3, 3);
  art.Rect(0, 0, 1.5f, 3, Color(0, 1, 0));
  const PixelImage image = RasterizeVectorArt(art, 3, 3);
  EXPECT_EQ(Channel(image, 0, 1, 3), 255);
  EXPECT_NEAR(Channel(image, 1, 1, 3), 128, 2);
  EXPECT_EQ(Channel(image, 1, 1, 1), 255) << "straight alpha: the colour is not darkened";
  EXPECT_EQ(Channel(image, 2, 1, 3), 0);

  // Two shapes that share an edge leave no seam: the pixel they split is fully opaque.
  VectorArt split(2, 1);
  split.Rect(0, 0, 0.5f, 1, Color(1, 1, 1)).Rect(0.5f, 0, 1.5f, 1, Color(0, 0, 0));
  const PixelImage seam = RasterizeVectorArt(split, 2, 1);
  EXPECT_EQ(Channel(seam, 0, 0, 3), 255);
  EXPECT_NEAR(Channel(seam, 0, 0, 0), 128, 2);  // half white, half black
}

TEST(VectorArt, CirclesStarsAndBandsCoverTheRightArea) {
  struct Case {
    const char* name;
    VectorArt art;
    double expectedArea;  // in art units
  };
  auto circle = VectorArt(10, 10);
  circle.Circle({5, 5}, 4, Color(1, 1, 1));
  auto star = VectorArt(10, 10);
  star.Star({5, 5}, 4, 4 * 0.381966f, 5, 0, Color(1, 1, 1));
  auto band = VectorArt(10, 10);
  band.Band({1, 1}, {9, 9}, 1, Color(1, 1, 1));
  auto half = VectorArt(10, 10);
  half.HalfDisc({5, 5}, 4, 0, Color(1, 1, 1));
  const double starArea = 5 * 4 * (4 * 0.381966) * std::sin(3.14159265 / 5);  // 2n triangles
  Case cases[] = {{"circle", circle, 3.14159265 * 16},
                  {"star", star, starArea},
                  {"band", band, 8 * std::sqrt(2.0)},
                  {"half disc", half, 3.14159265 * 8}};
  for (const Case& c : cases) {
    const PixelImage image = RasterizeVectorArt(c.art, 100, 100);
    double covered = 0;
    for (size_t i = 3; i < image.rgba.size(); i += 4) covered += image.rgba[i] / 255.0;
    EXPECT_NEAR(covered / 100.0, c.expectedArea, c.expectedArea * 0.01) << c.name;
  }
  // The half disc is the upper half (y grows downward), a star's first tip points up.
  const PixelImage halfImage = RasterizeVectorArt(half, 10, 10);
  EXPECT_EQ(Channel(halfImage, 5, 2, 3), 255);
  EXPECT_EQ(Channel(halfImage, 5, 7, 3), 0);
  const PixelImage starImage = RasterizeVectorArt(star, 100, 100);
  EXPECT_EQ(Channel(starImage, 50, 15, 3), 255) << "tip straight up";
  EXPECT_EQ(Channel(starImage, 50, 85, 3), 0) << "a gap between two tips straight down";
}

// Polygons fill by the non-zero winding rule, whichever way they are wound: a pentagram's centre,
// wound twice, is filled; an inner outline wound against the outer one leaves a hole, and the
// bridge between them, crossed by sample rows at its corners, leaves no seam.
TEST(VectorArt, SelfCrossingOutlinesFillByTheirWinding) {
  const std::vector<Vec2> pentagram = {{5, 0.5f}, {7.6f, 9}, {0.7f, 3.7f}, {9.3f, 3.7f}, {2.4f, 9}};
  const std::vector<Vec2> reversed(pentagram.rbegin(), pentagram.rend());
  // One outline: the outer square clockwise, then along a bridge the inner one the other way.
  const std::vector<Vec2> frame = {{1, 1}, {9, 1}, {9, 9}, {5, 9}, {5, 7}, {7, 7},
                                   {7, 3}, {3, 3}, {3, 7}, {5, 7}, {5, 9}, {1, 9}};
  struct Case {
    const char* name;
    std::vector<Vec2> outline;
    int x, y, alpha;  // a pixel of the 10 x 10 picture
  } cases[] = {
      {"pentagram centre", pentagram, 5, 5, 255},
      {"pentagram wound back", reversed, 5, 5, 255},
      {"between the lower tips", pentagram, 4, 8, 0},
      {"between two side tips", pentagram, 1, 6, 0},
      {"frame's hole", frame, 4, 4, 0},
      {"frame's side", frame, 1, 5, 255},
      {"beside the bridge", frame, 4, 8, 255},
      {"frame's corner row", frame, 8, 1, 255},
  };
  for (const Case& c : cases) {
    VectorArt art(10, 10);
    art.Polygon(std::span<const Vec2>(c.outline), Color(1, 1, 1));
    const PixelImage image = RasterizeVectorArt(art, 10, 10, 4);
    EXPECT_EQ(Channel(image, c.x, c.y, 3), c.alpha) << c.name;
  }
}

TEST(VectorArt, RotatedRectsTurnClockwise) {
  VectorArt art(10, 10);
  art.RotatedRect({5, 5}, {8, 2}, 90, Color(1, 1, 1));  // a horizontal bar turned upright
  const PixelImage image = RasterizeVectorArt(art, 10, 10);
  EXPECT_EQ(Channel(image, 5, 1, 3), 255);
  EXPECT_EQ(Channel(image, 1, 5, 3), 0);
}

TEST(VectorArt, TranslucentShapesBlendOverWhatIsBelow) {
  VectorArt art(1, 1);
  art.Rect(0, 0, 1, 1, Color(0, 0, 1)).Rect(0, 0, 1, 1, Color(1, 0, 0, 0.25f));
  const PixelImage image = RasterizeVectorArt(art, 1, 1);
  EXPECT_NEAR(Channel(image, 0, 0, 0), 64, 1);
  EXPECT_NEAR(Channel(image, 0, 0, 2), 191, 1);
  EXPECT_EQ(Channel(image, 0, 0, 3), 255);
}

TEST(VectorArt, APictureDrawnAFewRowsAtATimeIsTheOneDrawnAtOnce) {
  VectorArt art(10, 7);
  art.Rect(0, 0, 10, 7, Color(0.1f, 0.2f, 0.3f, 0.5f))
      .Circle({4, 3}, 2.5f, Color(0.9f, 0.4f, 0.1f))
      .Star({7, 4}, 2, 0.8f, 5, 10, Color(1, 1, 0, 0.7f));
  const PixelImage whole = RasterizeVectorArt(art, 37, 23, 4);
  VectorArtRaster raster(art, 37, 23, 4);
  int calls = 0;
  while (!raster.DrawRows(5)) ++calls;
  EXPECT_EQ(calls, 4) << "23 rows, 5 a call";
  EXPECT_TRUE(raster.DrawRows(5)) << "nothing left";
  const PixelImage drawn = raster.Finish();
  EXPECT_EQ(drawn.width, 37);
  EXPECT_EQ(drawn.height, 23);
  EXPECT_EQ(drawn.rgba, whole.rgba);
  VectorArtRaster started(art, 37, 23, 4);
  started.DrawRows(0);  // at least one row
  EXPECT_EQ(started.Finish().rgba, whole.rgba) << "Finish draws what is left";
  EXPECT_THROW(VectorArtRaster(art, 37, 0, 4), std::invalid_argument);
}

TEST(VectorArt, BadArtAndSizesAreRefusedWithAReason) {
  EXPECT_THROW(VectorArt(0, 1), std::invalid_argument);
  EXPECT_THROW(VectorArt(1, -2), std::invalid_argument);
  VectorArt art(1, 1);
  EXPECT_THROW(art.Polygon({{0, 0}, {1, 1}}, Color()), std::invalid_argument);
  EXPECT_THROW(art.Circle({0, 0}, 0, Color()), std::invalid_argument);
  EXPECT_THROW(art.Star({0, 0}, 1, 0.5f, 2, 0, Color()), std::invalid_argument);
  EXPECT_THROW(art.Band({1, 1}, {1, 1}, 1, Color()), std::invalid_argument);
  EXPECT_THROW(RasterizeVectorArt(art, 0, 10), std::invalid_argument);
  EXPECT_THROW(RasterizeVectorArt(art, 10, 5000), std::invalid_argument);
  EXPECT_THROW(RasterizeVectorArt(art, 10, 10, 0), std::invalid_argument);
  try {
    art.Polygon({{0, 0}, {1, 1}}, Color());
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("3 corners"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace qm

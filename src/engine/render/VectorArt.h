#pragma once
// Pictures described as shapes (rectangles, polygons, circles and ellipses, stars, straight bands)
// and drawn into RGBA pixels at any size with anti-aliased edges: icons that stay sharp at every
// resolution without shipping bitmaps.
//
//   VectorArt art(3, 2);                                  // art units: 3 wide, 2 high, y down
//   art.Rect(0, 0, 3, 2, Color(1, 1, 1));
//   art.Circle({1.5f, 1}, 0.6f, Color(0.74f, 0, 0.18f));
//   PixelImage icon = RasterizeVectorArt(art, 72, 48);   // stretched to the requested size
//
// Shapes are painted in the order they were added, later ones on top, each with its colour's
// alpha. Edges are anti-aliased by supersampling: every pixel is the average of a grid of samples,
// each sample taking the colour of the shapes that cover it (so two shapes that share an edge
// leave no seam between them).
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace qm {

class VectorArt {
 public:
  struct Shape {
    enum class Kind { Polygon, Ellipse };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;  // polygon corners, in order (either winding; non-zero fill)
    Vec2 center{0, 0};         // ellipse
    Vec2 radii{0, 0};
    Color color;
    // Bounds, for skipping the shape where it cannot be.
    Vec2 min{0, 0};
    Vec2 max{0, 0};
  };

  // The art's own coordinate system: x from 0 to width to the right, y from 0 to height down.
  // Both must be positive (std::invalid_argument otherwise).
  VectorArt(float width, float height);

  float width() const { return width_; }
  float height() const { return height_; }
  const std::vector<Shape>& shapes() const { return shapes_; }

  VectorArt& Rect(float x, float y, float w, float h, Color color);
  // At least three corners (std::invalid_argument otherwise).
  VectorArt& Polygon(std::span<const Vec2> corners, Color color);
  VectorArt& Polygon(std::initializer_list<Vec2> corners, Color color);
  VectorArt& Circle(Vec2 center, float radius, Color color);
  VectorArt& Ellipse(Vec2 center, Vec2 radii, Color color);
  // A regular star of `points` tips (at least 3) between the two radii, its first tip pointing
  // `angleDegrees` clockwise from straight up.
  VectorArt& Star(Vec2 center, float outerRadius, float innerRadius, int points, float angleDegrees, Color color);
  // A rectangle of the given size centred on `center`, turned clockwise by `angleDegrees`.
  VectorArt& RotatedRect(Vec2 center, Vec2 size, float angleDegrees, Color color);
  // A straight strip `thickness` wide from one point to another (square ends at the points).
  VectorArt& Band(Vec2 from, Vec2 to, float thickness, Color color);
  // The half of a circle on the side that `angleDegrees` (clockwise from straight up) points to:
  // 0 the upper half, 90 the right half, 180 the lower half.
  VectorArt& HalfDisc(Vec2 center, float radius, float angleDegrees, Color color);

 private:
  VectorArt& Add(Shape shape);

  float width_;
  float height_;
  std::vector<Shape> shapes_;
};

// Whether a point of the art's coordinate system is inside the shape.
bool ShapeContains(const VectorArt::Shape& shape, Vec2 point);

// Draws the art stretched over width x height pixels (RGBA8, straight alpha, rows from the top;
// uncovered pixels are transparent). samplesPerAxis x samplesPerAxis samples per pixel (1..16).
// Sizes must be 1..4096 (std::invalid_argument otherwise).
PixelImage RasterizeVectorArt(const VectorArt& art, int width, int height, int samplesPerAxis = 6);

}  // namespace qm

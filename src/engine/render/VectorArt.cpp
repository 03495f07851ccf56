/*
 * Collects filled shapes and turns them into straight-alpha RGBA pixels by supersampling. The
 * shape builders reduce to a polygon or an ellipse and end in Add, which checks the numbers and
 * works out the bounds the drawing later culls with. The raster keeps its own art and draws rows
 * from the top down: FindCrossings first gathers the polygon edges for one pixel row, then DrawRow
 * narrows the shapes by row and by pixel and blends them at each sample. The scratch vectors the
 * two share hold one row at a time, so FindCrossings has to run before the samples of that row are
 * tested. RasterizeVectorArt runs the same raster from start to end, so drawing in portions gives
 * the same pixels.
 */
#include "engine/render/VectorArt.h"

#include "engine/render/VectorArtRaster.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace qm {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr int kArcSegments = 96;  // corners of a half circle: smooth at any icon size

float Radians(float degrees) { return degrees * kPi / 180.0f; }

// Direction `degrees` clockwise from straight up, in y-down coordinates.
Vec2 Heading(float degrees) { return {std::sin(Radians(degrees)), -std::cos(Radians(degrees))}; }

// Turns a point clockwise (on a y-down picture) by the angle.
Vec2 Turn(Vec2 p, float degrees) {
  // With y pointing down this matrix turns clockwise: (0, -1), straight up, turned by 90 degrees
  // becomes (1, 0), to the right, which agrees with Heading(90).
  const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

void CheckFinite(float v, const char* what) {
  if (!std::isfinite(v)) throw std::invalid_argument(std::string("vector art: ") + what + " is not a finite number");
}

// What the edge from a to b adds to the winding of the outline around p: +1 when it passes p
// upward on its left, -1 downward on its right, else nothing (only an edge that crosses p's row
// can add anything).
int EdgeWinding(Vec2 a, Vec2 b, Vec2 p) {
  // Twice the signed area of the triangle a, b, p; its sign tells which side of the edge p lies
  // on. Combined with the row tests below, only edges that cross p's row at a larger x count. For
  // a = (0, 0), b = (0, 2) the point (-1, 1) gives 2 and adds 1, while (1, 1) gives -2 and adds
  // nothing.
  const float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
  // An end exactly on p's row counts with the smaller y values, for both ends alike. So a corner
  // shared by two edges is not counted twice when the outline passes through it, and a horizontal
  // edge adds nothing.
  if (a.y <= p.y) return b.y > p.y && side > 0 ? 1 : 0;
  return b.y <= p.y && side < 0 ? -1 : 0;
}

// Non-zero winding rule: the number of times the polygon's outline winds around the point.
bool PolygonContains(const std::vector<Vec2>& pts, Vec2 p) {
  int winding = 0;
  const size_t n = pts.size();
  // j starts at the last corner, so the edge that closes the outline is included.
  for (size_t i = 0, j = n - 1; i < n; j = i++) winding += EdgeWinding(pts[j], pts[i], p);
  return winding != 0;
}

// The same winding from only the edges that cross p's row.
int CrossingWinding(const VectorArtRaster::Edge* edges, size_t count, Vec2 p) {
  int winding = 0;
  // Agrees with PolygonContains as long as the edges left out would have added 0, which
  // FindCrossings ensures by using the same row rule as EdgeWinding.
  for (size_t i = 0; i < count; ++i) winding += EdgeWinding(edges[i].a, edges[i].b, p);
  return winding;
}

}  // namespace

VectorArt::VectorArt(float width, float height) : width_(width), height_(height) {
  // Written as !(x > 0) so that NaN, which fails every comparison, is refused too.
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
    throw std::invalid_argument("vector art: the size must be positive, got " + std::to_string(width) + " x " +
                                std::to_string(height));
  }
}

VectorArt& VectorArt::Add(Shape shape) {
  if (shape.kind == Shape::Kind::Polygon) {
    // Needs at least one corner; Polygon has already refused fewer than three.
    shape.min = shape.max = shape.points.front();
    for (const Vec2& p : shape.points) {
      CheckFinite(p.x, "a corner");
      CheckFinite(p.y, "a corner");
      shape.min = {std::min(shape.min.x, p.x), std::min(shape.min.y, p.y)};
      shape.max = {std::max(shape.max.x, p.x), std::max(shape.max.y, p.y)};
    }
  } else {
    CheckFinite(shape.center.x, "a centre");
    CheckFinite(shape.center.y, "a centre");
    // The ellipse test divides by both radii, so zero must not get through; the negated form also
    // catches NaN.
    if (!(shape.radii.x > 0) || !(shape.radii.y > 0) || !std::isfinite(shape.radii.x) ||
        !std::isfinite(shape.radii.y)) {
      throw std::invalid_argument("vector art: radii must be positive");
    }
    shape.min = shape.center - shape.radii;
    shape.max = shape.center + shape.radii;
  }
  // Stored only after the checks have passed, so a refused shape leaves the art as it was.
  shapes_.push_back(std::move(shape));
  return *this;
}

VectorArt& VectorArt::Rect(float x, float y, float w, float h, Color color) {
  // A negative w or h merely mirrors the corners, which the non-zero fill accepts in either
  // winding.
  return Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, color);
}

VectorArt& VectorArt::Polygon(std::span<const Vec2> corners, Color color) {
  if (corners.size() < 3) {
    throw std::invalid_argument("vector art: a polygon needs at least 3 corners, got " +
                                std::to_string(corners.size()));
  }
  Shape shape;
  // The corners are copied, so the caller's array need not outlive the call.
  shape.points.assign(corners.begin(), corners.end());
  shape.color = color;
  return Add(std::move(shape));
}

VectorArt& VectorArt::Polygon(std::initializer_list<Vec2> corners, Color color) {
  return Polygon(std::span<const Vec2>(corners.begin(), corners.size()), color);
}

VectorArt& VectorArt::Circle(Vec2 center, float radius, Color color) {
  return Ellipse(center, {radius, radius}, color);
}

VectorArt& VectorArt::Ellipse(Vec2 center, Vec2 radii, Color color) {
  Shape shape;
  shape.kind = Shape::Kind::Ellipse;
  shape.center = center;
  shape.radii = radii;
  shape.color = color;
  return Add(std::move(shape));
}

VectorArt& VectorArt::Star(Vec2 center, float outerRadius, float innerRadius, int points, float angleDegrees,
                           Color color) {
  if (points < 3)
    throw std::invalid_argument("vector art: a star needs at least 3 tips, got " + std::to_string(points));
  std::vector<Vec2> corners;
  corners.reserve(static_cast<size_t>(points) * 2);
  // Tips and notches alternate, 180 / points degrees apart: with 5 points the corners are 36
  // degrees apart and the tips sit at 0, 72, 144, 216 and 288 degrees from angleDegrees.
  for (int i = 0; i < points * 2; ++i) {
    const float radius = i % 2 == 0 ? outerRadius : innerRadius;
    corners.push_back(center +
                      Heading(angleDegrees + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * radius);
  }
  return Polygon(corners, color);
}

VectorArt& VectorArt::RotatedRect(Vec2 center, Vec2 size, float angleDegrees, Color color) {
  const Vec2 h = size * 0.5f;
  return Polygon({center + Turn({-h.x, -h.y}, angleDegrees), center + Turn({h.x, -h.y}, angleDegrees),
                  center + Turn({h.x, h.y}, angleDegrees), center + Turn({-h.x, h.y}, angleDegrees)},
                 color);
}

VectorArt& VectorArt::Band(Vec2 from, Vec2 to, float thickness, Color color) {
  const Vec2 along = to - from;
  const float length = std::sqrt(along.x * along.x + along.y * along.y);
  if (!(length > 0)) throw std::invalid_argument("vector art: a band needs two different end points");
  // The perpendicular is as long as the band, so dividing by length scales it to half the
  // thickness. From (0, 0) to (4, 0) with thickness 2 it is (0, 4) * 0.25 = (0, 1), and the strip
  // spans y from -1 to 1.
  const Vec2 side = Vec2(-along.y, along.x) * (thickness * 0.5f / length);
  return Polygon({from + side, to + side, to - side, from - side}, color);
}

VectorArt& VectorArt::HalfDisc(Vec2 center, float radius, float angleDegrees, Color color) {
  std::vector<Vec2> corners;
  corners.reserve(kArcSegments + 1);
  // Both ends of the arc are included, giving 97 corners; the polygon's closing edge is then the
  // diameter. For angle 0 the arc runs from -90 (left) over the top to 90 (right).
  for (int i = 0; i <= kArcSegments; ++i) {
    const float a = angleDegrees - 90.0f + 180.0f * static_cast<float>(i) / kArcSegments;
    corners.push_back(center + Heading(a) * radius);
  }
  return Polygon(corners, color);
}

bool ShapeContains(const VectorArt::Shape& shape, Vec2 p) {
  if (p.x < shape.min.x || p.y < shape.min.y || p.x > shape.max.x || p.y > shape.max.y) return false;
  if (shape.kind == VectorArt::Shape::Kind::Ellipse) {
    const float dx = (p.x - shape.center.x) / shape.radii.x;
    const float dy = (p.y - shape.center.y) / shape.radii.y;
    // Scaling by the radii turns the ellipse into a unit circle; a point exactly on the rim counts
    // as inside.
    return dx * dx + dy * dy <= 1.0f;
  }
  return PolygonContains(shape.points, p);
}

PixelImage RasterizeVectorArt(const VectorArt& art, int width, int height, int samplesPerAxis) {
  return VectorArtRaster(art, width, height, samplesPerAxis).Finish();
}

VectorArtRaster::VectorArtRaster(VectorArt art, int width, int height, int samplesPerAxis)
    : art_(std::move(art)), samplesPerAxis_(samplesPerAxis) {
  constexpr int kMaxSize = 4096;
  if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
    throw std::invalid_argument("vector art: picture size " + std::to_string(width) + " x " + std::to_string(height) +
                                " is outside 1..4096");
  }
  if (samplesPerAxis < 1 || samplesPerAxis > 16) {
    throw std::invalid_argument("vector art: " + std::to_string(samplesPerAxis) + " samples per axis is outside 1..16");
  }
  image_.width = width;
  image_.height = height;
  // Zero bytes are transparent pixels, which DrawRow relies on when it leaves the colour of an
  // uncovered pixel unwritten.
  image_.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  rowShapes_.reserve(art_.shapes().size());
  near_.reserve(art_.shapes().size());
}

bool VectorArtRaster::DrawRows(int rows) {
  // At least one row is drawn even for zero or negative `rows`, so a caller looping until true
  // always gets there.
  for (int i = 0; i < std::max(rows, 1) && !done(); ++i) DrawRow(nextRow_++);
  return done();
}

PixelImage VectorArtRaster::Finish() {
  while (!done()) DrawRow(nextRow_++);
  PixelImage picture = std::move(image_);
  image_ = PixelImage{};
  return picture;
}

void VectorArtRaster::FindCrossings(int py, float unitsPerPixelY) {
  const auto& shapes = art_.shapes();
  const float step = 1.0f / static_cast<float>(samplesPerAxis_);
  crossing_.clear();
  // Ranges start out empty, so ellipses and polygons that miss a sample row have a count of 0
  // there.
  crossingOf_.assign(static_cast<size_t>(samplesPerAxis_) * shapes.size(), {0, 0});
  sampleY_.resize(static_cast<size_t>(samplesPerAxis_));
  for (int sy = 0; sy < samplesPerAxis_; ++sy) {
    // Samples sit at the centres of their sub-cells: with 4 per axis, pixel row 10 is sampled at
    // 10.125, 10.375, 10.625 and 10.875, scaled to art units.
    const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) * step) * unitsPerPixelY;
    sampleY_[static_cast<size_t>(sy)] = y;
    for (size_t k = 0; k < shapes.size(); ++k) {
      const VectorArt::Shape& s = shapes[k];
      if (s.kind != VectorArt::Shape::Kind::Polygon || y < s.min.y || y > s.max.y) continue;
      const size_t first = crossing_.size();
      const std::vector<Vec2>& pts = s.points;
      for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2 a = pts[j], b = pts[i];
        // Must stay the same half-open test as in EdgeWinding, or a corner lying on a sample row
        // would be lost or counted wrongly.
        if ((a.y <= y && b.y > y) || (a.y > y && b.y <= y)) crossing_.push_back({a, b});
      }
      // Stored as an index, not a pointer, because crossing_ may move its storage while it grows.
      crossingOf_[static_cast<size_t>(sy) * shapes.size() + k] = {first, crossing_.size() - first};
    }
  }
}

void VectorArtRaster::DrawRow(int py) {
  const int width = image_.width;
  const float unitsPerPixelX = art_.width() / static_cast<float>(width);
  const float unitsPerPixelY = art_.height() / static_cast<float>(image_.height);
  const int samplesPerAxis = samplesPerAxis_;
  const float step = 1.0f / static_cast<float>(samplesPerAxis);
  const float samples = static_cast<float>(samplesPerAxis * samplesPerAxis);
  const auto& shapes = art_.shapes();
  // A polygon's edges that cross a sample row are found once for the row: testing every corner
  // of every polygon for every sample was nearly all of the drawing.
  FindCrossings(py, unitsPerPixelY);
  const float rowMin = static_cast<float>(py) * unitsPerPixelY, rowMax = rowMin + unitsPerPixelY;
  // Filled in the order of the art and filtered again in that order per pixel, which keeps later
  // shapes on top.
  rowShapes_.clear();
  for (const auto& s : shapes)
    if (s.max.y >= rowMin && s.min.y <= rowMax) rowShapes_.push_back(&s);
  std::vector<const VectorArt::Shape*>& near = near_;
  for (int px = 0; px < width; ++px) {
    const float pixelMin = static_cast<float>(px) * unitsPerPixelX, pixelMax = pixelMin + unitsPerPixelX;
    near.clear();
    for (const VectorArt::Shape* s : rowShapes_)
      if (s->max.x >= pixelMin && s->min.x <= pixelMax) near.push_back(s);
    // Premultiplied sums over the samples.
    float r = 0, g = 0, b = 0, a = 0;
    for (int sy = 0; sy < samplesPerAxis; ++sy) {
      const CrossingRange* rowCrossings = &crossingOf_[static_cast<size_t>(sy) * shapes.size()];
      for (int sx = 0; sx < samplesPerAxis; ++sx) {
        const Vec2 p{(static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) * step) * unitsPerPixelX,
                     sampleY_[static_cast<size_t>(sy)]};
        float sr = 0, sg = 0, sb = 0, sa = 0;
        for (const VectorArt::Shape* s : near) {
          if (p.x < s->min.x || p.y < s->min.y || p.x > s->max.x || p.y > s->max.y) continue;
          if (s->kind == VectorArt::Shape::Kind::Ellipse) {
            if (!ShapeContains(*s, p)) continue;
          } else {
            // The shapes lie in one contiguous vector, so the pointer difference gives back the
            // index FindCrossings filed the range under.
            const CrossingRange& range = rowCrossings[static_cast<size_t>(s - shapes.data())];
            if (CrossingWinding(crossing_.data() + range.first, range.count, p) == 0) continue;
          }
          const float ca = std::clamp(s->color.a, 0.0f, 1.0f);
          // Blends the shape over what the sample already holds, in premultiplied form. Red at
          // alpha 0.25 over opaque white gives r = 0.25 + 0.75 = 1, g = 0.75 and alpha 1.
          sr = s->color.r * ca + sr * (1 - ca);
          sg = s->color.g * ca + sg * (1 - ca);
          sb = s->color.b * ca + sb * (1 - ca);
          sa = ca + sa * (1 - ca);
        }
        r += sr, g += sg, b += sb, a += sa;
      }
    }
    uint8_t* out = &image_.rgba[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4];
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Dividing by the summed alpha undoes the premultiplication, so edge pixels keep the full
    // colour instead of darkening. If opaque red covers 9 of 36 samples, r / a = 9 / 9 gives 255
    // and alpha 9 / 36 gives 64. The test avoids dividing by zero.
    if (a > 0) {
      out[0] = byte(r / a);
      out[1] = byte(g / a);
      out[2] = byte(b / a);
    }
    out[3] = byte(a / samples);
  }
}

}  // namespace qm

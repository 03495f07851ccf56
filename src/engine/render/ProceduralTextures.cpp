/*
 * Computes greyscale pictures that tile without seams. ProceduralPicture turns each pixel's centre
 * into u and v between 0 and 1, asks the pattern's shade function for a brightness and stores it
 * as opaque grey. The shade functions keep no state and take their variation from Hash, so a
 * pattern and size give the same picture each time.
 */
#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace qm {

namespace {

// Lookups in both directions use the position here as the enum value, so the order must match the
// enum's.
constexpr std::array<std::string_view, kProceduralPatternCount> kNames = {
#define QM_PATTERN_TEXT(name, text) text,
    QM_PROCEDURAL_PATTERNS(QM_PATTERN_TEXT)
#undef QM_PATTERN_TEXT
};

// A repeatable random value in 0..1 for an integer lattice point.
float Hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // A float holds 24-bit integers exactly, so both 0 and 1 can be reached.
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

// Value noise on a lattice of `cells` cells across the picture, wrapping at its edges.
float TilingNoise(float u, float v, int cells, int seed) {
  const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // This easing is flat at both ends, which hides creases along lattice lines: fx 0.4 becomes 0.16
  // x 2.2 = 0.352.
  const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
  // With 8 cells, column 8 wraps to column 0, so opposite edges meet. Adding cells before the
  // second remainder handles negative indices.
  auto at = [&](int i, int j) { return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

float NoiseShade(float u, float v) {
  // Coarse blotches plus finer grain; the weights add up to 1, so the shade stays within 0.72..1.
  const float n = 0.65f * TilingNoise(u, v, 8, 11) + 0.35f * TilingNoise(u, v, 32, 12);
  return 0.72f + 0.28f * n;
}

// Two stripes across the tile at 45 degrees: the tile repeats them without a seam.
float StripesShade(float u, float v) {
  const float t = std::fmod(u + v, 0.5f) / 0.5f;
  const float edge = 0.03f;  // a little softening against aliasing
  // The ramp is centred where t is 0.25 from the middle: at t = 0.25, s is 0.03 / 0.06 = 0.5 and
  // the shade 0.61. Nearer the middle it falls to 0.22, farther out it rises to 1.
  const float s = std::clamp((std::fabs(t - 0.5f) - 0.25f + edge) / (2.0f * edge), 0.0f, 1.0f);
  return 0.22f + 0.78f * s;
}

// Eight courses of four bricks, every other course offset by half a brick.
float BricksShade(float u, float v) {
  constexpr int kCourses = 8, kPerCourse = 4;
  const float cy = v * kCourses;
  const int course = static_cast<int>(cy);
  const float cx = u * kPerCourse + (course % 2 ? 0.5f : 0.0f);
  const int brick = static_cast<int>(std::floor(cx));
  const float fx = cx - static_cast<float>(brick), fy = cy - static_cast<float>(course);
  const float mortar = 0.06f;
  // A brick is twice as wide as it is high, so its side margin is half the other: 2 x 0.03 / 4 and
  // 2 x 0.06 / 8 both give joints 0.015 of the picture wide.
  if (fx < mortar * 0.5f || fx > 1.0f - mortar * 0.5f || fy < mortar || fy > 1.0f - mortar) return 0.55f;
  // On an offset course u = 0.95 gives cx 4.3, brick 4, which wraps to 0. The two halves of a
  // brick cut by the picture's edge thus share one tone.
  const float tone = Hash((brick % kPerCourse + kPerCourse) % kPerCourse, course, 21);
  return 0.8f + 0.2f * tone - 0.05f * TilingNoise(u, v, 32, 22);
}

// Panes in a 4 x 4 grid: a frame of wall round each, dark glass, one pane in three lit.
float WindowsShade(float u, float v) {
  constexpr int kGrid = 4;
  const float gx = u * kGrid, gy = v * kGrid;
  const int col = static_cast<int>(gx), row = static_cast<int>(gy);
  const float fx = gx - static_cast<float>(col), fy = gy - static_cast<float>(row);
  if (fx < 0.18f || fx > 0.82f || fy < 0.22f || fy > 0.86f) return 1.0f;  // wall
  if (fy > 0.80f) return 0.7f;                                            // the lintel's shadow
  // Hashing the grid cell rather than the pixel gives a whole pane one state.
  const bool lit = Hash(col, row, 31) < 0.33f;
  const float glass = lit ? 0.92f : 0.28f;
  return glass + (fx > 0.49f && fx < 0.51f ? -0.15f : 0.0f);  // the mullion
}

}  // namespace

std::string_view PatternName(ProceduralPattern pattern) { return kNames[static_cast<size_t>(pattern)]; }

std::optional<ProceduralPattern> PatternNamed(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<ProceduralPattern>(i);
  return std::nullopt;
}

std::vector<uint8_t> ProceduralPicture(ProceduralPattern pattern, int size) {
  // Checked before the buffer is sized, since a negative side would convert to a huge count.
  if (size <= 0 || size % 16 != 0)
    throw std::invalid_argument("procedural texture of " + std::to_string(size) +
                                " pixels: the side must be a positive multiple of 16");
  std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Sampling at centres keeps u and v strictly inside 0..1: at size 16 they run from 0.03125
      // to 0.96875. The course, column and row computed from them therefore stay within their
      // grids.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      float shade = 1.0f;
      switch (pattern) {
        case ProceduralPattern::Noise: shade = NoiseShade(u, v); break;
        case ProceduralPattern::Stripes: shade = StripesShade(u, v); break;
        case ProceduralPattern::Bricks: shade = BricksShade(u, v); break;
        case ProceduralPattern::Windows: shade = WindowsShade(u, v); break;
      }
      // Rounds to the nearest level: 0.72 gives 183.6, stored as 184.
      const auto g = static_cast<uint8_t>(std::lround(std::clamp(shade, 0.0f, 1.0f) * 255.0f));
      uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      p[0] = p[1] = p[2] = g;
      p[3] = 255;
    }
  }
  return px;
}

}  // namespace qm

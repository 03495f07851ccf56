/*
 * Computes cloud cover as three layers of value noise, either at one point or as a square picture
 * of bytes. Both paths share the same octave sum and differ in where corner values come from: the
 * single point hashes them on demand, while the picture reads them from tables filled beforehand.
 * A change to the hash or the octaves therefore reaches both.
 */
#include "engine/render/SkyClouds.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// Frequency scales the coordinates and offset then shifts them, so the layers read different parts
// of the lattice. The weights add up to 1, which keeps the sum within 0..1 apart from rounding.
struct Octave {
  float frequency;
  float offset;
  float weight;
};
constexpr Octave kOctaves[] = {{1.0f, 0.0f, 0.55f}, {2.3f, 7.1f, 0.3f}, {5.1f, 3.7f, 0.15f}};

// The random value of a lattice corner.
float Hash(float x, float y) {
  const double s = std::sin(static_cast<double>(x) * 127.1 + static_cast<double>(y) * 311.7) * 43758.5453;
  // Subtracting the floor keeps the fraction positive for negative values too: -0.25 gives 0.75.
  return static_cast<float>(s - std::floor(s));
}

// The slope is zero at 0 and 1, so neighbouring lattice cells join without a crease.
float Smooth(float f) { return f * f * (3.0f - 2.0f * f); }

// `corner(x, y)` gives the random value of the lattice corner (x, y).
template <typename Corner>
float ValueNoise(Vec2 p, const Corner& corner) {
  const float ix = std::floor(p.x), iy = std::floor(p.y);
  const float ux = Smooth(p.x - ix), uy = Smooth(p.y - iy);
  const float bottom = glm::mix(corner(ix, iy), corner(ix + 1, iy), ux);
  const float top = glm::mix(corner(ix, iy + 1), corner(ix + 1, iy + 1), ux);
  return glm::mix(bottom, top, uy);
}

template <typename CornerOfOctave>
float Octaves(Vec2 uv, const CornerOfOctave& cornerOf) {
  float n = 0.0f;
  for (size_t k = 0; k < std::size(kOctaves); ++k)
    n += kOctaves[k].weight * ValueNoise(uv * kOctaves[k].frequency + kOctaves[k].offset, cornerOf(k));
  return n;
}

// The corner values of one octave over the picture's square, hashed once each: a picture reads
// every corner dozens of times.
class CornerTable {
 public:
  // The 2 counts the last cell's own corner and its upper neighbour, which interpolation also
  // reads. With reach 1, frequency 2.3 and offset 7.1, the cells run from 4 to 9, so side_ is 7
  // and covers corners 4 to 10.
  CornerTable(const Octave& octave, float reach)
      : first_(static_cast<int>(std::floor(-reach * octave.frequency + octave.offset))),
        side_(static_cast<int>(std::floor(reach * octave.frequency + octave.offset)) - first_ + 2) {
    values_.resize(static_cast<size_t>(side_) * static_cast<size_t>(side_));
    for (int j = 0; j < side_; ++j)
      for (int i = 0; i < side_; ++i)
        values_[Index(i, j)] = Hash(static_cast<float>(first_ + i), static_cast<float>(first_ + j));
  }
  float operator()(float x, float y) const {
    return values_[Index(std::clamp(static_cast<int>(x) - first_, 0, side_ - 1),
                         std::clamp(static_cast<int>(y) - first_, 0, side_ - 1))];
  }

 private:
  size_t Index(int i, int j) const {
    return static_cast<size_t>(j) * static_cast<size_t>(side_) + static_cast<size_t>(i);
  }
  int first_, side_;
  std::vector<float> values_;
};

}  // namespace

float SkyCloudNoise(Vec2 uv) {
  return Octaves(uv, [](size_t) { return Hash; });
}

std::vector<uint8_t> SkyCloudPicture(int size) {
  // A negative size gives an empty picture, and the max in the step below avoids dividing by zero.
  size = std::max(size, 0);
  std::vector<uint8_t> picture(static_cast<size_t>(size) * static_cast<size_t>(size));
  std::vector<CornerTable> tables;
  for (const Octave& o : kOctaves) tables.emplace_back(o, kSkyCloudReach);
  const float step = 2.0f * kSkyCloudReach / static_cast<float>(std::max(size, 1));
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      // Samples pixel centres with row 0 at the highest y. For size 4 and reach 1 the step is 0.5,
      // so the first pixel is at (-0.75, 0.75).
      const Vec2 uv{-kSkyCloudReach + (static_cast<float>(i) + 0.5f) * step,
                    kSkyCloudReach - (static_cast<float>(j) + 0.5f) * step};
      const float n = Octaves(uv, [&](size_t k) -> const CornerTable& { return tables[k]; });
      picture[static_cast<size_t>(j) * static_cast<size_t>(size) + static_cast<size_t>(i)] =
          static_cast<uint8_t>(std::lround(std::clamp(n, 0.0f, 1.0f) * 255.0f));
    }
  }
  return picture;
}

}  // namespace qm

// The clouds' noise picture against the noise it samples.
#include "engine/render/SkyClouds.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qm {
namespace {

TEST(SkyCloudsTest, EachTexelHoldsTheNoiseAtItsCentreOverTheWholeReach) {
  constexpr int kSize = 64;
  const std::vector<uint8_t> picture = SkyCloudPicture(kSize);
  ASSERT_EQ(picture.size(), static_cast<size_t>(kSize * kSize));
  // Width of one texel in noise units: the picture spans from -kSkyCloudReach to +kSkyCloudReach.
  const float step = 2.0f * kSkyCloudReach / kSize;
  // Corners, edges and the middle: the picture must reach as far as the sky looks.
  for (const auto& [i, j] : {std::pair{0, 0},
                             {kSize - 1, 0},
                             {0, kSize - 1},
                             {kSize - 1, kSize - 1},
                             {kSize / 2, 7},
                             {13, kSize / 2},
                             {kSize / 2, kSize / 2}}) {
    // The half moves the sample to the texel's centre: column 0 lies half a step inside the left
    // border, column 63 half a step inside the right one.
    const Vec2 centre{-kSkyCloudReach + (static_cast<float>(i) + 0.5f) * step,
                      kSkyCloudReach - (static_cast<float>(j) + 0.5f) * step};  // row 0 at the top
    // Rounding to eight bits is off by at most half a level, 0.5 / 255; the rest is slack for
    // float arithmetic.
    EXPECT_NEAR(picture[static_cast<size_t>(j * kSize + i)] / 255.0f, SkyCloudNoise(centre), 0.5f / 255.0f + 1e-5f)
        << "texel " << i << ", " << j;
  }
}

TEST(SkyCloudsTest, NoiseIsSmoothAndSpreadsOverItsRange) {
  // The extremes start at the wrong ends, so the first sample replaces both.
  float low = 1.0f, high = 0.0f, largestStep = 0.0f;
  Vec2 last{-kSkyCloudReach, 0.3f};
  for (Vec2 p = last; p.x <= kSkyCloudReach; p.x += 0.005f) {
    const float n = SkyCloudNoise(p);
    ASSERT_GE(n, 0.0f);
    ASSERT_LE(n, 1.0f);
    low = std::min(low, n);
    high = std::max(high, n);
    largestStep = std::max(largestStep, std::abs(n - SkyCloudNoise(last)));
    last = p;
  }
  EXPECT_LT(low, 0.35f);
  EXPECT_GT(high, 0.65f);
  // Samples lie 0.005 apart, so this limit allows a slope of about 6 per unit.
  EXPECT_LT(largestStep, 0.03f) << "no jumps at the lattice's cell borders";
}

}  // namespace
}  // namespace qm

#pragma once
// The sky's clouds: value noise of three octaves over the plane the sky looks up. A view direction
// d above the horizon (d.y > 0) looks up the point
//
//     uv = d.xz / (d.y + 0.2) * 1.5
//
// whose length is at most kSkyCloudReach. The noise is worked out once on the CPU into a picture
// of that square, so each sky pixel reads one filtered texel instead of evaluating twelve hashes.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace qm {

inline constexpr float kSkyCloudReach = 7.5f;  // 1.5 / 0.2: a direction on the horizon
inline constexpr int kSkyCloudPictureSize = 512;

// The noise at a point of the plane, 0..1: octaves of frequency 1, 2.3 and 5.1 weighted 0.55, 0.3
// and 0.15, each a smooth blend of random values at the corners of its unit lattice cell.
float SkyCloudNoise(Vec2 uv);

// `size` x `size` bytes: the square [-kSkyCloudReach, kSkyCloudReach]^2 of the plane spread over
// the picture, u along x and v along the plane's z, row 0 at the top (largest z) as textures take
// their rows; each texel holds the noise at its centre.
std::vector<uint8_t> SkyCloudPicture(int size);

}  // namespace qm

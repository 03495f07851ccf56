#pragma once
// Real JPEG snapshots for the race tests, written by stb_image_write as the game writes them.
#include <cstddef>
#include <string>

namespace qm::server::test {

// A smooth picture of the given size, a few hundred bytes.
std::string SnapshotJpeg(int width, int height);
// A 60 x 80 picture of noise at full quality, larger than `bytes`.
std::string NoisySnapshotOver(size_t bytes);

}  // namespace qm::server::test

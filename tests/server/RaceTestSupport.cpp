/*
 * Builds pixel buffers in memory and encodes them to JPEG strings, one smooth and small, one noisy
 * and padded past a requested size.
 */
#include "RaceTestSupport.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstdint>
#include <random>
#include <vector>

namespace qm::server::test {

namespace {

// The callback may run several times per picture, so it appends.
std::string Encode(const std::vector<uint8_t>& rgb, int width, int height, int quality) {
  std::string out;
  stbi_write_jpg_to_func([](void* context, void* data,
                            int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
                         &out, width, height, 3, rgb.data(), quality);
  return out;
}

}  // namespace

std::string SnapshotJpeg(int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  // Gives a pixel's three channels the same value, wrapping at 200: pixel 250 becomes grey 50.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i / 3 % 200);
  return Encode(rgb, width, height, 75);
}

std::string NoisySnapshotOver(size_t bytes) {
  // A fixed seed yields the same noise on every run.
  std::mt19937 random(7);
  std::vector<uint8_t> rgb(60 * 80 * 3);
  for (uint8_t& value : rgb) value = static_cast<uint8_t>(random());
  // The end marker takes the last two bytes, so padding goes in 1024 at a time before them.
  std::string jpeg = Encode(rgb, 60, 80, 100);
  // Padding before the end marker keeps it a JPEG a decoder would read.
  while (jpeg.size() <= bytes) jpeg.insert(jpeg.size() - 2, std::string(1024, '\0'));
  return jpeg;
}

}  // namespace qm::server::test

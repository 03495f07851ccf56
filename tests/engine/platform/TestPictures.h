#pragma once
// Pictures made in memory for the tests: a known pattern, encoded as PNG or JPEG.
#include <cstdint>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

namespace qm::test {

// A width x height picture whose pixel (x, y) is (x, y, x ^ y, 255) modulo 256.
inline std::vector<uint8_t> PatternPixels(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = 255;
    }
  }
  return pixels;
}

inline void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

inline std::string EncodePng(int width, int height) {
  std::string out;
  const std::vector<uint8_t> pixels = PatternPixels(width, height);
  stbi_write_png_to_func(AppendBytes, &out, width, height, 4, pixels.data(), width * 4);
  return out;
}

// channels 1 makes a grey picture of the pattern's red.
inline std::string EncodeJpeg(int width, int height, int channels = 4) {
  std::string out;
  std::vector<uint8_t> pixels = PatternPixels(width, height);
  if (channels == 1) {
    for (size_t i = 0; i < pixels.size() / 4; ++i) pixels[i] = pixels[i * 4];
  }
  stbi_write_jpg_to_func(AppendBytes, &out, width, height, channels, pixels.data(), 95);
  return out;
}

// A width x height CMYK JPEG of one colour (values as stored, Adobe's inverted inks), by libjpeg.
std::string EncodeCmykJpeg(int width, int height, const uint8_t (&cmyk)[4]);
// The pattern as a progressive JPEG (several scans), by libjpeg.
std::string EncodeProgressiveJpeg(int width, int height);

}  // namespace qm::test

// Test pictures only libjpeg can make: CMYK and progressive JPEGs.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "TestPictures.h"

namespace qm::test {

namespace {

// Compresses tightly packed rows into a string. The pixels must hold width x height x 4 bytes for
// CMYK and x 3 for any other space, because rows are addressed without a bounds check.
std::string EncodeWithLibjpeg(int width, int height, J_COLOR_SPACE space, const std::vector<uint8_t>& pixels,
                              bool progressive) {
  jpeg_compress_struct encoder{};
  jpeg_error_mgr errors{};
  // The standard libjpeg handler ends the process on a fatal error, so no error return is checked
  // below.
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&encoder, &buffer, &size);
  encoder.image_width = static_cast<JDIMENSION>(width);
  encoder.image_height = static_cast<JDIMENSION>(height);
  encoder.input_components = space == JCS_CMYK ? 4 : 3;
  encoder.in_color_space = space;
  // Derives its choices from in_color_space, so that must be set first. Quality and progression
  // come afterwards, as this call would reset them.
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, 95, TRUE);
  if (progressive) jpeg_simple_progression(&encoder);
  jpeg_start_compress(&encoder, TRUE);
  const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(encoder.input_components);
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (encoder.next_scanline < encoder.image_height) {
    JSAMPROW rows[] = {const_cast<uint8_t*>(pixels.data()) + rowBytes * encoder.next_scanline};
    jpeg_write_scanlines(&encoder, rows, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  // Finishing has set the buffer and its size. libjpeg leaves the buffer to the caller, so it is
  // copied and then freed.
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

}  // namespace

std::string EncodeCmykJpeg(int width, int height, const uint8_t (&cmyk)[4]) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = cmyk[i % 4];
  return EncodeWithLibjpeg(width, height, JCS_CMYK, pixels, false);
}

std::string EncodeProgressiveJpeg(int width, int height) {
  const std::vector<uint8_t> pattern = PatternPixels(width, height);
  std::vector<uint8_t> rgb;
  // Drops each fourth byte, the alpha, which JCS_RGB has no room for.
  for (size_t i = 0; i < pattern.size(); ++i)
    if (i % 4 != 3) rgb.push_back(pattern[i]);
  return EncodeWithLibjpeg(width, height, JCS_RGB, rgb, true);
}

}  // namespace qm::test

/*
 * Encodes RGBA pictures as PNG files and JPEG bytes through stb_image_write, whose implementation
 * is compiled here with static linkage. Both functions first check that the buffer holds width x
 * height x 4 bytes, then let the library pass its output in chunks to a callback that fills a file
 * or a vector. After a failed encode the file is removed or the vector emptied.
 */
#include "engine/render/Png.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace qm {

namespace {
struct PngSink {
  std::FILE* file;
  // The callback cannot return an error, so a short write is remembered here until encoding ends.
  bool failed = false;
};

void WriteToFile(void* context, void* data, int size) {
  auto* sink = static_cast<PngSink*>(context);
  if (std::fwrite(data, 1, static_cast<size_t>(size), sink->file) != static_cast<size_t>(size)) sink->failed = true;
}
}  // namespace

bool WritePng(const std::string& path, const PixelImage& image, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    if (error) *error = "no picture to write";
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = std::string("cannot create the file: ") + std::strerror(errno);
    return false;
  }
  PngSink sink{f};
  const int ok =
      stbi_write_png_to_func(WriteToFile, &sink, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  // Closing flushes buffered bytes, so a full disk may show up only now; it also has to precede
  // the removal below, as some platforms refuse to delete an open file.
  const bool closeFailed = std::fclose(f) != 0;
  if (!ok || sink.failed || closeFailed) {
    if (error) *error = "cannot write the file (disk full?)";
    std::remove(path.c_str());
    return false;
  }
  return true;
}

bool EncodeJpeg(const PixelImage& image, std::vector<uint8_t>& out, int quality) {
  out.clear();
  // Negative sides count as 0, so they cannot turn into huge unsigned sizes.
  const size_t pixels = static_cast<size_t>(std::max(image.width, 0)) * static_cast<size_t>(std::max(image.height, 0));
  if (pixels == 0 || image.rgba.size() != pixels * 4) return false;
  std::vector<uint8_t> rgb(pixels * 3);
  for (size_t i = 0; i < pixels; ++i) std::copy_n(&image.rgba[i * 4], 3, &rgb[i * 3]);
  const auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
  };
  if (!stbi_write_jpg_to_func(append, &out, image.width, image.height, 3, rgb.data(), quality)) {
    // The callback may already have appended part of the picture.
    out.clear();
    return false;
  }
  return true;
}

}  // namespace qm

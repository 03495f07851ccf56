#include "engine/render/Png.h"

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
  const bool closeFailed = std::fclose(f) != 0;
  if (!ok || sink.failed || closeFailed) {
    if (error) *error = "cannot write the file (disk full?)";
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace qm

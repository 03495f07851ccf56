#pragma once
// Pictures of what a content test drew on the CPU canvas, written into the build folder
// ($QM_BUILD_DIR) for people to look at.
#include <cstdlib>
#include <string>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "../engine/ui/SoftwareCanvas.h"

namespace qm::test {

inline std::string OutputPath(const std::string& name) {
  const char* dir = std::getenv("QM_BUILD_DIR");
  return std::string(dir ? dir : ".") + "/" + name;
}

inline void WritePng(const SoftwareCanvas& canvas, const std::string& name) {
  const std::vector<std::uint8_t> rgba = canvas.Rgba8();
  const int w = static_cast<int>(canvas.size().x), h = static_cast<int>(canvas.size().y);
  stbi_write_png(OutputPath(name).c_str(), w, h, 4, rgba.data(), w * 4);
}

}  // namespace qm::test

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qm {

// A decoded picture: width x height pixels of 8-bit red, green, blue, alpha, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes
};

struct PictureLimits {
  int maxWidth = 2048;
  int maxHeight = 2048;
};

// Decodes a PNG or JPEG picture. The size in the picture's header is checked against the limits
// before any pixel memory is allocated, so a tiny file claiming a huge picture costs nothing.
// Nothing (and `error` says why) for other formats, corrupt data or a picture over the limits.
std::optional<Picture> DecodePicture(std::span<const uint8_t> bytes, std::string& error, PictureLimits limits = {});

}  // namespace qm

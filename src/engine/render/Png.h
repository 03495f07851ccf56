#pragma once
// PNG files and JPEG bytes of read-back pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace qm {

// Writes RGBA pixels (rows from the top) as a PNG; on failure returns false with the reason.
bool WritePng(const std::string& path, const PixelImage& image, std::string* error);

// The JPEG quality pictures are encoded at unless a caller asks for another.
inline constexpr int kDefaultJpegQuality = 75;
// Encodes RGBA pixels (rows from the top; alpha is dropped) as a baseline JPEG into `out`.
// False (and `out` empty) when the picture is empty or its size does not match its pixels.
bool EncodeJpeg(const PixelImage& image, std::vector<uint8_t>& out, int quality = kDefaultJpegQuality);

}  // namespace qm

#pragma once
// PNG files of read-back pixels.
#include <string>

#include "engine/render/Renderer.h"

namespace qm {

// Writes RGBA pixels (rows from the top) as a PNG; on failure returns false with the reason.
bool WritePng(const std::string& path, const PixelImage& image, std::string* error);

}  // namespace qm

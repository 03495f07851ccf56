// Downloaded pictures (avatars from addresses other players chose), at the download's limits.
#include <cstdint>
#include <cstdlib>

#include "engine/platform/Picture.h"

// Decodes the input as a picture and aborts when the result breaks its contract: a refusal must
// carry a reason, and a picture must keep within the default limits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const std::optional<qm::Picture> picture = qm::DecodePicture({data, size}, error);
  if (!picture) {
    if (error.empty()) std::abort();
    return 0;
  }
  const qm::PictureLimits limits;
  // Both sides are known to be positive before the casts to size_t; a 2 by 3 picture must then
  // hold exactly 24 pixel elements.
  if (picture->width <= 0 || picture->height <= 0 || picture->width > limits.maxWidth ||
      picture->height > limits.maxHeight ||
      picture->pixels.size() != static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) * 4) {
    std::abort();
  }
  return 0;
}

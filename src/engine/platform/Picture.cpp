#include "engine/platform/Picture.h"

#include <climits>
#include <cstring>
#include <memory>

// The decoder is compiled into this file only, with its functions static so it never clashes with
// another module's copy, and with PNG and JPEG only: every other format is attack surface the game
// never needs for downloaded pictures.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace qm {

namespace {

bool IsJpeg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Checks one DHT segment's tables: each may hold at most 256 codes and must fit in the segment.
bool HuffmanTablesFit(std::span<const uint8_t> segment) {
  size_t at = 0;
  while (at < segment.size()) {
    if (segment.size() - at < 17) return false;
    size_t codes = 0;
    for (size_t i = 1; i <= 16; ++i) codes += segment[at + i];
    if (codes > 256 || segment.size() - at - 17 < codes) return false;
    at += 17 + codes;
  }
  return true;
}

// The decoder this module uses (stb_image 2.27) writes past its Huffman arrays when a table claims
// more than 256 codes. Every Huffman table segment of the file, also those between the scans of a
// progressive picture, is checked before the decoder sees the file.
bool JpegHuffmanTablesAreSane(std::span<const uint8_t> bytes) {
  size_t at = 2;  // after SOI
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return false;
    const uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9) return true;                             // EOI
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length field
      at += 2;
      continue;
    }
    const size_t length = (static_cast<size_t>(bytes[at + 2]) << 8) | bytes[at + 3];
    if (length < 2 || at + 2 + length > bytes.size()) return false;
    if (marker == 0xC4 && !HuffmanTablesFit(bytes.subspan(at + 4, length - 2))) return false;
    at += 2 + length;
    if (marker == 0xDA) {
      // Entropy-coded data runs to the next marker that is neither a stuffed 0x00 nor a restart.
      while (at + 1 < bytes.size() &&
             !(bytes[at] == 0xFF && bytes[at + 1] != 0x00 && !(bytes[at + 1] >= 0xD0 && bytes[at + 1] <= 0xD7))) {
        ++at;
      }
    }
  }
  return true;  // truncated: the decoder reports that itself
}

}  // namespace

std::optional<Picture> DecodePicture(std::span<const uint8_t> bytes, std::string& error, PictureLimits limits) {
  if (bytes.empty()) {
    error = "the picture is empty";
    return std::nullopt;
  }
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "the picture file is too large";
    return std::nullopt;
  }
  if (IsJpeg(bytes) && !JpegHuffmanTablesAreSane(bytes)) {
    error = "the picture cannot be decoded (corrupt JPEG Huffman table)";
    return std::nullopt;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    error = std::string("not a PNG or JPEG picture (") + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight) {
    error = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, over the " +
            std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight) + " limit";
    return std::nullopt;
  }
  std::unique_ptr<stbi_uc, void (*)(void*)> decoded(stbi_load_from_memory(data, length, &width, &height, &channels, 4),
                                                    stbi_image_free);
  if (!decoded) {
    error = std::string("the picture cannot be decoded (") + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  // The header was read once already; a decoder that disagrees with it is not trusted.
  if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight) {
    error = "the picture's size changed while decoding";
    return std::nullopt;
  }
  Picture picture;
  picture.width = width;
  picture.height = height;
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  picture.pixels.resize(size);
  std::memcpy(picture.pixels.data(), decoded.get(), size);
  return picture;
}

}  // namespace qm

#include "engine/platform/Picture.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <cstring>
#include <memory>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <png.h>

// Downloaded pictures come from addresses other players chose, so they are decoded by libpng and
// libjpeg-turbo: maintained, continuously fuzzed, and strict about what they accept. Only the two
// formats are recognised; every other format is attack surface the game never needs.

namespace qm {

namespace {

enum class PictureFormat { Png, Jpeg, Unknown };

PictureFormat Sniff(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0) {
    return PictureFormat::Png;
  }
  // Exactly SOI then a marker: libjpeg accepts nothing else either, so no fill bytes or junk may
  // come before the start of the picture.
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return PictureFormat::Jpeg;
  return PictureFormat::Unknown;
}

// The size from the header is checked before any pixel memory is allocated.
bool FitsLimits(unsigned long width, unsigned long height, const PictureLimits& limits, std::string& error) {
  if (width > 0 && height > 0 && width <= static_cast<unsigned long>(limits.maxWidth) &&
      height <= static_cast<unsigned long>(limits.maxHeight)) {
    return true;
  }
  error = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, over the " +
          std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight) + " limit";
  return false;
}

std::optional<Picture> DecodePng(std::span<const uint8_t> bytes, std::string& error, const PictureLimits& limits) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  const std::unique_ptr<png_image, void (*)(png_imagep)> release(&image, png_image_free);
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("the PNG picture cannot be decoded (") + image.message + ")";
    return std::nullopt;
  }
  if (!FitsLimits(image.width, image.height, limits, error)) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
    error = std::string("the PNG picture cannot be decoded (") + image.message + ")";
    return std::nullopt;
  }
  return picture;
}

// A progressive JPEG may repeat scans without end, each one a pass over the whole picture; real
// pictures need a dozen at most.
constexpr int kMaxJpegScans = 100;

struct JpegErrors {
  jpeg_error_mgr manager;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool truncated;
};

JpegErrors& ErrorsOf(j_common_ptr info) { return *reinterpret_cast<JpegErrors*>(info->err); }

[[noreturn]] void FailJpeg(j_common_ptr info) {
  (*info->err->format_message)(info, ErrorsOf(info).message);
  std::longjmp(ErrorsOf(info).jump, 1);
}

// libjpeg fills a picture that ends early with grey and only warns; a cut-off download is an error.
void NoteJpegMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) ErrorsOf(info).truncated = true;
}

void CheckJpegScanCount(j_common_ptr info) {
  const auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
  if (decoder->input_scan_number > kMaxJpegScans) {
    std::snprintf(ErrorsOf(info).message, sizeof ErrorsOf(info).message, "more than %d scans", kMaxJpegScans);
    std::longjmp(ErrorsOf(info).jump, 1);
  }
}

// Adobe's CMYK pictures store the inks inverted, so each colour is its ink times black.
void CmykToRgba(std::vector<uint8_t>& pixels) {
  for (size_t at = 0; at + 4 <= pixels.size(); at += 4) {
    const unsigned black = pixels[at + 3];
    for (size_t channel = 0; channel < 3; ++channel) {
      pixels[at + channel] = static_cast<uint8_t>((pixels[at + channel] * black + 127) / 255);
    }
    pixels[at + 3] = 255;
  }
}

// Every libjpeg error jumps back into this function, over libjpeg's own frames only: nothing with a
// destructor may be created here, and the caller owns everything that must be released.
bool RunJpegDecoder(jpeg_decompress_struct& decoder, JpegErrors& errors, std::span<const uint8_t> bytes,
                    const PictureLimits& limits, Picture& picture, std::string& error) {
  if (setjmp(errors.jump) != 0) {
    error = std::string("the JPEG picture cannot be decoded (") + errors.message + ")";
    return false;
  }
  jpeg_create_decompress(&decoder);
  decoder.progress = &errors.progress;
  jpeg_mem_src(&decoder, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&decoder, TRUE);
  if (!FitsLimits(decoder.image_width, decoder.image_height, limits, error)) return false;
  const bool cmyk = decoder.jpeg_color_space == JCS_CMYK || decoder.jpeg_color_space == JCS_YCCK;
  decoder.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&decoder);
  picture.width = static_cast<int>(decoder.output_width);
  picture.height = static_cast<int>(decoder.output_height);
  const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
  picture.pixels.resize(rowBytes * static_cast<size_t>(picture.height));
  while (decoder.output_scanline < decoder.output_height) {
    JSAMPROW row = picture.pixels.data() + rowBytes * decoder.output_scanline;
    jpeg_read_scanlines(&decoder, &row, 1);
  }
  jpeg_finish_decompress(&decoder);
  if (errors.truncated) {
    error = "the JPEG picture is truncated";
    return false;
  }
  if (cmyk) CmykToRgba(picture.pixels);
  return true;
}

std::optional<Picture> DecodeJpeg(std::span<const uint8_t> bytes, std::string& error, const PictureLimits& limits) {
  jpeg_decompress_struct decoder;
  std::memset(&decoder, 0, sizeof decoder);
  JpegErrors errors;
  std::memset(&errors, 0, sizeof errors);
  decoder.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = FailJpeg;
  errors.manager.emit_message = NoteJpegMessage;
  errors.progress.progress_monitor = CheckJpegScanCount;
  Picture picture;
  const bool decoded = RunJpegDecoder(decoder, errors, bytes, limits, picture, error);
  jpeg_destroy_decompress(&decoder);
  if (!decoded) return std::nullopt;
  return picture;
}

}  // namespace

std::optional<Picture> DecodePicture(std::span<const uint8_t> bytes, std::string& error, PictureLimits limits) {
  if (bytes.empty()) {
    error = "the picture is empty";
    return std::nullopt;
  }
  switch (Sniff(bytes)) {
    case PictureFormat::Png:
      return DecodePng(bytes, error, limits);
    case PictureFormat::Jpeg:
      return DecodeJpeg(bytes, error, limits);
    case PictureFormat::Unknown:
      break;
  }
  error = "not a PNG or JPEG picture";
  return std::nullopt;
}

}  // namespace qm

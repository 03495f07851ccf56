#include "engine/platform/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "TestPictures.h"

namespace qm {
namespace {

std::optional<Picture> Decode(const std::string& bytes, std::string& error, PictureLimits limits = {}) {
  return DecodePicture({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, error, limits);
}

TEST(Picture, PngDecodesExactlyAndLimitsAreInclusive) {
  std::string error;
  const auto picture = Decode(test::EncodePng(33, 7), error, {33, 7});
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width, 33);
  EXPECT_EQ(picture->height, 7);
  EXPECT_EQ(picture->pixels, test::PatternPixels(33, 7));
  EXPECT_FALSE(Decode(test::EncodePng(33, 7), error, {32, 7}));
  EXPECT_FALSE(Decode(test::EncodePng(33, 7), error, {33, 6}));
}

// The CRC-32 of a PNG chunk's type and data, as its last four bytes hold it.
uint32_t ChunkCrc(const std::string& bytes, size_t from, size_t length) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < from + length; ++i) {
    crc ^= static_cast<uint8_t>(bytes[i]);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

TEST(Picture, HugeClaimedSizeIsRefusedFromTheHeader) {
  // A few hundred bytes whose header claims 8000 x 8000 pixels: decoding it would ask for
  // 256 MB. The header check must refuse it before anything is allocated.
  std::string png = test::EncodePng(4, 4);
  const size_t ihdr = png.find("IHDR");
  ASSERT_NE(ihdr, std::string::npos);
  Put32(png, ihdr + 4, 8000);
  Put32(png, ihdr + 8, 8000);
  Put32(png, ihdr + 4 + 13, ChunkCrc(png, ihdr, 4 + 13));  // a sound file apart from its claim
  std::string error;
  EXPECT_FALSE(Decode(png, error));
  EXPECT_NE(error.find("8000 x 8000"), std::string::npos) << error;
}

// Where the segment with the given marker starts (its 0xFF), after the start of the picture.
size_t FindSegment(const std::string& jpeg, uint8_t marker) {
  const size_t at = jpeg.find(std::string{'\xFF', static_cast<char>(marker)}, 2);
  EXPECT_NE(at, std::string::npos) << "no marker " << int{marker};
  return at;
}

// Puts a big-endian 16-bit value at the given offset.
void Put16(std::string& bytes, size_t at, unsigned value) {
  bytes[at] = static_cast<char>(value >> 8);
  bytes[at + 1] = static_cast<char>(value & 0xFF);
}

bool Mentions(const std::string& error, const char* what) { return error.find(what) != std::string::npos; }

TEST(Picture, JpegDecodesCloseToTheOriginalInColourAndInGrey) {
  std::string error;
  const auto colour = Decode(test::EncodeJpeg(24, 17), error);
  ASSERT_TRUE(colour) << error;
  ASSERT_EQ(colour->width, 24);
  ASSERT_EQ(colour->height, 17);
  const std::vector<uint8_t> expected = test::PatternPixels(24, 17);
  ASSERT_EQ(colour->pixels.size(), expected.size());
  int worst = 0;
  for (size_t i = 0; i < expected.size(); ++i) worst = std::max(worst, std::abs(colour->pixels[i] - expected[i]));
  EXPECT_LE(worst, 24);  // lossy, but the pattern survives at quality 95
  const auto grey = Decode(test::EncodeJpeg(8, 8, 1), error);
  ASSERT_TRUE(grey) << error;
  ASSERT_EQ(grey->pixels.size(), 8u * 8 * 4);
  EXPECT_EQ(grey->pixels[0], grey->pixels[1]);
  EXPECT_EQ(grey->pixels[1], grey->pixels[2]);
  EXPECT_EQ(grey->pixels[3], 255);
}

TEST(Picture, CmykJpegComesOutAsRgb) {
  // Stored inverted: 255 is no ink, so each colour is its value times black's.
  const uint8_t cmyk[4] = {200, 100, 255, 128};
  std::string error;
  const auto picture = Decode(test::EncodeCmykJpeg(8, 8, cmyk), error);
  ASSERT_TRUE(picture) << error;
  ASSERT_EQ(picture->pixels.size(), 8u * 8 * 4);
  const uint8_t* pixel = &picture->pixels[(5 * 8 + 3) * 4];
  EXPECT_NEAR(pixel[0], 100, 3);
  EXPECT_NEAR(pixel[1], 50, 3);
  EXPECT_NEAR(pixel[2], 128, 3);
  EXPECT_EQ(pixel[3], 255);
}

TEST(Picture, HugeClaimedJpegSizeIsRefusedFromTheHeader) {
  std::string jpeg = test::EncodeJpeg(16, 16);
  const size_t frame = FindSegment(jpeg, 0xC0);  // length, precision, height, width
  Put16(jpeg, frame + 5, 8000);
  Put16(jpeg, frame + 7, 8000);
  std::string error;
  EXPECT_FALSE(Decode(jpeg, error));
  EXPECT_TRUE(Mentions(error, "8000 x 8000 pixels, over the 2048 x 2048 limit")) << error;
}

// The two files that broke the previous decoder: a Huffman table of more than 256 codes (the decoder
// wrote past its tables; one 0xFF fill byte before the start of the picture slipped it past the check
// meant to stop it), and a scan that uses a Huffman table the file never defines (the decoder read
// uninitialised tables and from there the heap out of bounds).
TEST(Picture, MaliciousJpegHuffmanTablesAreRefused) {
  const std::string jpeg = test::EncodeJpeg(16, 16);
  std::string table = {'\xFF', '\xC4', 0x01, 0x3F, 0x00};  // length 2 + 1 + 16 + 300 = 319
  for (int i = 0; i < 15; ++i) table.push_back(19);
  table.push_back(15);
  table.append(300, '\0');
  const std::string oversized = jpeg.substr(0, 2) + table + jpeg.substr(2);
  std::string undefined = jpeg;
  const size_t scan = FindSegment(undefined, 0xDA);  // length, component count, then id and tables each
  const int components = static_cast<uint8_t>(undefined[scan + 4]);
  for (int i = 0; i < components; ++i) undefined[scan + 6 + 2 * i] = 0x33;
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"table of 300 codes", oversized, "Huffman"},
      {"fill byte before the start", "\xFF" + oversized, "not a PNG or JPEG picture"},
      {"scan using an undefined table", undefined, "Huffman table 0x03 was not defined"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Decode(c.bytes, error)) << c.name;
    EXPECT_TRUE(Mentions(error, c.error)) << c.name << ": " << error;
  }
  std::string error;
  ASSERT_TRUE(Decode(jpeg, error)) << error;  // the untouched picture is fine
}

TEST(Picture, ProgressiveJpegDecodesUnlessItRepeatsScansWithoutEnd) {
  const std::string jpeg = test::EncodeProgressiveJpeg(32, 24);
  std::string error;
  const auto picture = Decode(jpeg, error);
  ASSERT_TRUE(picture) << error;
  EXPECT_NEAR(picture->pixels[(23 * 32 + 31) * 4], 31, 12);
  // Each scan is a pass over the whole picture: the last one repeated makes a small file slow.
  const size_t lastScan = jpeg.rfind(std::string{'\xFF', '\xDA'});
  const std::string scan = jpeg.substr(lastScan, jpeg.size() - 2 - lastScan);
  std::string repeated = jpeg.substr(0, jpeg.size() - 2);
  for (int i = 0; i < 120; ++i) repeated += scan;
  repeated += "\xFF\xD9";
  EXPECT_FALSE(Decode(repeated, error));
  EXPECT_TRUE(Mentions(error, "more than 100 scans")) << error;
}

TEST(Picture, TruncatedPicturesAreErrors) {
  const std::string png = test::EncodePng(20, 20);
  const std::string jpeg = test::EncodeJpeg(20, 20);
  const size_t jpegScan = FindSegment(jpeg, 0xDA);
  // A chunk that claims megabytes more than the file holds; the previous decoder reserved memory
  // for the claim.
  std::string claim = png;
  const size_t data = claim.find("IDAT") - 4;
  claim[data] = 0x00;
  claim[data + 1] = 0x6F;
  const std::pair<std::string, const char*> cases[] = {
      {png.substr(0, 8), "the PNG picture cannot be decoded"},
      {png.substr(0, 30), "the PNG picture cannot be decoded"},
      {png.substr(0, png.size() / 2), "the PNG picture cannot be decoded"},
      {claim, "the PNG picture cannot be decoded"},
      {jpeg.substr(0, 40), "the JPEG picture cannot be decoded"},
      {jpeg.substr(0, jpegScan), "the JPEG picture cannot be decoded"},
      {jpeg.substr(0, jpegScan + 40), "the JPEG picture is truncated"},
      {jpeg.substr(0, jpeg.size() - 2), "the JPEG picture is truncated"},
  };
  for (const auto& [bytes, expected] : cases) {
    std::string error;
    EXPECT_FALSE(Decode(bytes, error)) << bytes.size() << " bytes";
    EXPECT_TRUE(Mentions(error, expected)) << bytes.size() << " bytes: " << error;
  }
}

TEST(Picture, OtherFormatsAreErrors) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "the picture is empty"},
      {"GIF89a\x01\x00\x01\x00\x00\x00\x00;", "not a PNG or JPEG picture"},
      {"BM this would be a bitmap", "not a PNG or JPEG picture"},
      {std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "not a PNG or JPEG picture"},
      {"<html>not found</html>", "not a PNG or JPEG picture"},
      {"\xFF\xD8", "not a PNG or JPEG picture"},
      {std::string(500, '\xFF'), "not a PNG or JPEG picture"},
      {"\x89PNG\r\n\x1A", "not a PNG or JPEG picture"},
  };
  for (const auto& [bytes, expected] : cases) {
    std::string error;
    EXPECT_FALSE(Decode(bytes, error)) << bytes;
    EXPECT_EQ(error, expected) << bytes;
  }
}

}  // namespace
}  // namespace qm

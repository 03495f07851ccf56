#include "engine/platform/Picture.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(Picture, HugeClaimedSizeIsRefusedFromTheHeader) {
  // A few hundred bytes whose header claims 8000 x 8000 pixels: decoding it would ask for
  // 256 MB. The header check must refuse it before anything is allocated.
  std::string png = test::EncodePng(4, 4);
  const size_t ihdr = png.find("IHDR");
  ASSERT_NE(ihdr, std::string::npos);
  for (size_t field : {ihdr + 4, ihdr + 8}) {
    png[field] = 0;
    png[field + 1] = 0;
    png[field + 2] = 0x1F;
    png[field + 3] = 0x40;  // 8000
  }
  std::string error;
  EXPECT_FALSE(Decode(png, error));
  EXPECT_NE(error.find("8000 x 8000"), std::string::npos) << error;
}

TEST(Picture, OversizedJpegHuffmanTableIsRefused) {
  // A Huffman table that claims 300 codes, more than the 256 a table can hold; a decoder that
  // trusts it writes past its tables.
  const std::string jpeg = test::EncodeJpeg(16, 16);
  std::string table = {'\xFF', '\xC4', 0x01, 0x3F, 0x00};  // length 2 + 1 + 16 + 300 = 319
  for (int i = 0; i < 15; ++i) table.push_back(19);
  table.push_back(15);
  table.append(300, '\0');
  const std::string bad = jpeg.substr(0, 2) + table + jpeg.substr(2);
  std::string error;
  EXPECT_FALSE(Decode(bad, error));
  EXPECT_NE(error.find("Huffman"), std::string::npos) << error;
  ASSERT_TRUE(Decode(jpeg, error)) << error;  // the untouched picture is fine
}

TEST(Picture, OtherFormatsAndDamagedDataAreErrors) {
  const std::string png = test::EncodePng(20, 20);
  const std::string jpeg = test::EncodeJpeg(20, 20);
  const std::string cases[] = {
      "",
      "GIF89a\x01\x00\x01\x00\x00\x00\x00;",
      "BM this would be a bitmap",
      png.substr(0, png.size() / 2),
      jpeg.substr(0, 40),
      std::string(500, '\xFF'),
  };
  for (const std::string& bytes : cases) {
    std::string error;
    EXPECT_FALSE(Decode(bytes, error)) << bytes.size() << " bytes";
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace qm

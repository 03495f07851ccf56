// The snapshot the game encodes is one the server takes and the opponent's game decodes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Picture.h"
#include "engine/render/Png.h"
#include "server/RaceProtocol.h"

namespace qm {
namespace {

PixelImage Gradient(int width, int height) {
  PixelImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 4);
      p[1] = static_cast<uint8_t>(y * 3);
      p[2] = 200;
      p[3] = 255;
    }
  return image;
}

TEST(RaceSnapshot, TheGamesJpegPassesTheServersCheckAndDecodesToTheSamePicture) {
  const PixelImage image = Gradient(60, 80);
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(EncodeJpeg(image, jpeg));
  const std::string_view bytes(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
  EXPECT_EQ(server::CheckSnapshot(bytes), "");
  EXPECT_LE(jpeg.size(), server::kMaxSnapshotBytes);

  std::string error;
  const std::optional<Picture> decoded = DecodePicture(jpeg, error, {60, 80});
  ASSERT_TRUE(decoded) << error;
  ASSERT_EQ(decoded->width, 60);
  ASSERT_EQ(decoded->height, 80);
  // Lossy, but close: the middle pixel within a few steps of each channel.
  const size_t middle = (40u * 60u + 30u) * 4u;
  for (int channel = 0; channel < 3; ++channel)
    EXPECT_NEAR(decoded->pixels[middle + channel], image.rgba[middle + channel], 12) << channel;
}

TEST(RaceSnapshot, AnEmptyOrMismatchedPictureIsNotEncoded) {
  std::vector<uint8_t> jpeg{1, 2, 3};
  EXPECT_FALSE(EncodeJpeg(PixelImage{}, jpeg));
  EXPECT_TRUE(jpeg.empty());
  PixelImage shortPixels = Gradient(60, 80);
  shortPixels.rgba.resize(100);
  EXPECT_FALSE(EncodeJpeg(shortPixels, jpeg));
  // The server refuses a picture of another size, so the game never has to send one.
  ASSERT_TRUE(EncodeJpeg(Gradient(80, 60), jpeg));
  EXPECT_NE(server::CheckSnapshot(std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size())), "");
}

}  // namespace
}  // namespace qm

/*
 * Checks that pictures registered by name come back as sprites backed by textures, and that
 * replacing or refusing a picture leaves the library consistent. Every test starts with a fresh
 * engine and the library belonging to it, so names registered in one test are not seen by another.
 */
#include "engine/ui/IconLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/UiSystem.h"

namespace qm::ui {
namespace {

// Fills every byte with 255, then overwrites the first of each four. Plain(8, 8, 10) is 256 bytes
// of opaque pixels (10, 255, 255, 255), so rgba[0] alone tells two pictures apart.
PixelImage Plain(int width, int height, uint8_t red) {
  PixelImage image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<size_t>(width * height * 4), 255);
  for (size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = red;
  return image;
}

class IconLibraryTest : public ::testing::Test {
 protected:
  IconLibraryTest() { engine.MakeCurrent(); }
  Engine engine;
  // Initialised from the engine, which must therefore stay declared above it. Both exist before
  // the constructor body makes the engine current.
  IconLibrary& library = IconLibrary::Of(engine);
};

TEST_F(IconLibraryTest, IconsAreSpritesOfTheirWholePictureMadeOnFirstUse) {
  library.Register("Coin", Plain(32, 16, 200));
  EXPECT_EQ(&IconLibrary::Of(engine), &library) << "one library per engine";
  EXPECT_TRUE(library.Has("Coin"));
  const Sprite coin = library.Find("Coin");
  ASSERT_TRUE(coin.valid());
  EXPECT_NE(coin.texture, 0u) << "0 is the plain white texture";
  EXPECT_EQ(coin.size, Vec2(32, 16));
  EXPECT_EQ(coin.uvMin, Vec2(0, 0));
  EXPECT_EQ(coin.uvMax, Vec2(1, 1));
  // A second lookup must hand back the same texture, not upload the picture again.
  EXPECT_EQ(library.Find("Coin").texture, coin.texture);
  library.Register("Key", Plain(8, 8, 10));
  EXPECT_NE(library.Find("Key").texture, coin.texture);
}

TEST_F(IconLibraryTest, ReplacingAnIconKeepsOrRemakesItsTexture) {
  library.Register("Coin", Plain(32, 16, 200));
  const Sprite before = library.Find("Coin");
  library.Register("Coin", Plain(32, 16, 50));  // same size: the texture is updated in place
  // The stored picture has changed from 200 to 50 although the texture handle below stays the
  // same, so sprites already handed out remain usable.
  EXPECT_EQ(library.Picture("Coin")->rgba[0], 50);
  EXPECT_EQ(library.Find("Coin").texture, before.texture);
  library.Register("Coin", Plain(64, 64, 50));  // new size: a new texture
  const Sprite after = library.Find("Coin");
  EXPECT_EQ(after.size, Vec2(64, 64));
}

TEST_F(IconLibraryTest, UnknownNamesAndBadPicturesAreReported) {
  EXPECT_FALSE(library.Find("Nothing").valid());
  EXPECT_EQ(library.Picture("Nothing"), nullptr);
  PixelImage bad = Plain(4, 4, 0);
  // A 4 x 4 picture needs 64 bytes; this leaves 63.
  bad.rgba.pop_back();
  try {
    library.Register("Broken", bad);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    // Caught by hand because the message matters too: it has to name the offending icon.
    EXPECT_NE(std::string(e.what()).find("'Broken'"), std::string::npos) << e.what();
  }
  EXPECT_THROW(library.Register("Empty", PixelImage{}), std::invalid_argument);
  // A refused registration must leave no entry behind.
  EXPECT_FALSE(library.Has("Broken"));
}

}  // namespace
}  // namespace qm::ui

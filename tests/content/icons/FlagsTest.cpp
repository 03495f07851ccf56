// The flag icons of the languages: each flag's main colours where a player expects them. With
// QM_FLAG_PNG_DIR set, the icons are written there as PNG files to look at.
#include "content/icons/Flags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Png.h"
#include "engine/ui/IconLibrary.h"
#include "game/text/AllLanguages.h"

namespace qm::content {
namespace {

// Draws each language's flag at icon size and compares the pixels at chosen spots with the colours
// expected there. The spots are fractions of the flag's width and height, so they hold at whatever
// size the flag is drawn; At turns them into pixels and Distance measures how far the colour is
// off. The table in Cases has to follow the language list row by row, because the first test walks
// both with one index. The last test goes through the icon library instead and checks that the
// registered pictures and sprites are found by name.
struct Rgb {
  int r, g, b;
};

constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0};

// Where on the flag (fractions of width and height from the top-left) and what colour.
struct Spot {
  float x, y;
  Rgb colour;
  // Used only in the failure message, to say which part of the flag is wrong.
  const char* what;
};

// One row for one language; its place in the table matters as much as its code.
struct FlagCase {
  const char* code;
  std::vector<Spot> spots;
};

Rgb At(const PixelImage& image, float fx, float fy) {
  const int x = std::clamp(static_cast<int>(fx * static_cast<float>(image.width)), 0, image.width - 1);
  const int y = std::clamp(static_cast<int>(fy * static_cast<float>(image.height)), 0, image.height - 1);
  const uint8_t* p = image.At(x, y);
  return {p[0], p[1], p[2]};
}

// The largest difference in a single channel, not a sum: (200, 16, 46) and (188, 30, 46) are 14
// apart.
int Distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

std::string Show(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Built on the first call and shared afterwards. Some spots are written as sums on the flag's own
// grid: the large star of CN is at 5/30 and 5/20, about (0.167, 0.25), and the top tip of VN is at
// 0.5 - 0.35 / 2 = 0.325. Pairs of spots tell apart designs a mirrored drawing would confuse, as
// with the saltire halves of EN and the solid and broken bars of KR.
const std::vector<FlagCase>& Cases() {
  static const std::vector<FlagCase> cases = {
      {"EN",
       {{0.5f, 0.5f, {200, 16, 46}, "red cross centre"},
        {0.5f, 0.06f, {200, 16, 46}, "red cross upright"},
        {0.03f, 0.5f, {200, 16, 46}, "red cross bar"},
        {0.3f, 0.067f, {1, 33, 105}, "blue field"},
        {0.1897f, 0.2286f, {200, 16, 46}, "red saltire on the left-edge side of the upper hoist arm"},
        {0.2154f, 0.157f, kWhite, "broad white on the top side of the upper hoist arm"},
        {0.8103f, 0.2286f, kWhite, "broad white on the lower side of the upper fly arm"},
        {0.7846f, 0.157f, {200, 16, 46}, "red saltire on the top side of the upper fly arm"}}},
      {"RU",
       {{0.5f, 0.15f, kWhite, "top"}, {0.5f, 0.5f, {0, 57, 166}, "middle"}, {0.5f, 0.85f, {213, 43, 30}, "bottom"}}},
      {"FR",
       {{0.15f, 0.5f, {0, 35, 149}, "hoist"}, {0.5f, 0.5f, kWhite, "middle"}, {0.85f, 0.5f, {237, 41, 57}, "fly"}}},
      {"DE",
       {{0.5f, 0.15f, kBlack, "top"}, {0.5f, 0.5f, {221, 0, 0}, "middle"}, {0.5f, 0.85f, {255, 206, 0}, "bottom"}}},
      {"ES",
       {{0.5f, 0.1f, {170, 21, 27}, "top"},
        {0.5f, 0.5f, {241, 191, 0}, "middle"},
        {0.5f, 0.9f, {170, 21, 27}, "bottom"}}},
      {"PT",
       {{0.1f, 0.5f, {4, 106, 56}, "green hoist"},
        {0.9f, 0.5f, {218, 41, 28}, "red fly"},
        {0.56f, 0.5f, {255, 225, 0}, "yellow ring"},
        {0.4f, 0.4f, kWhite, "white shield"}}},
      {"SA",
       {{0.1f, 0.1f, {0, 108, 53}, "green field"},
        {0.5f, 0.71f, kWhite, "white bar"},
        {0.5f, 0.4f, {0, 108, 53}, "green above the bar"},
        {0.1f, 0.71f, {0, 108, 53}, "the bar stops short of the hoist"}}},
      {"JP",
       {{0.5f, 0.5f, {188, 0, 45}, "red disc"},
        {0.02f, 0.03f, kWhite, "corner"},
        {0.98f, 0.97f, kWhite, "corner"},
        {0.5f, 0.1f, kWhite, "above the disc"}}},
      {"KR",
       {{0.02f, 0.03f, kWhite, "corner"},
        {0.5f, 0.4f, {205, 46, 58}, "red above the centre"},
        {0.5f, 0.6f, {0, 71, 160}, "blue below the centre"},
        {0.2457f, 0.2454f, kBlack, "middle bar of the top-left trigram (solid)"},
        {0.7543f, 0.7546f, kWhite, "break in the middle bar of the bottom-right trigram"},
        {0.7543f, 0.2454f, kBlack, "middle bar of the top-right trigram (solid)"},
        {0.2457f, 0.7546f, kWhite, "break in the middle bar of the bottom-left trigram"}}},
      {"CN",
       {{0.9f, 0.8f, {238, 28, 37}, "red field"},
        {5.0f / 30, 5.0f / 20, {255, 255, 0}, "large star"},
        {10.0f / 30, 2.0f / 20, {255, 255, 0}, "first small star"},
        {10.0f / 30, 9.0f / 20, {255, 255, 0}, "last small star"}}},
      {"VN",
       {{0.5f, 0.5f, {255, 255, 0}, "star centre"},
        {0.5f, 0.5f - 0.35f / 2, {255, 255, 0}, "top tip"},
        {0.5f, 0.5f + 0.45f / 2, {218, 37, 29}, "between the bottom tips"},
        {0.05f, 0.05f, {218, 37, 29}, "red field"}}},
  };
  return cases;
}

TEST(Flags, EveryLanguageHasAFlagWithItsColoursWhereExpected) {
  // Must stop the test on a mismatch, since the loop below indexes the table by language and would
  // run past its end.
  ASSERT_EQ(Cases().size(), AllLanguages::languageCount);
  const char* pngDir = std::getenv("QM_FLAG_PNG_DIR");
  for (size_t i = 0; i < AllLanguages::languageCount; ++i) {
    const FlagCase& flag = Cases()[i];
    // A new language needs its row at the same position as in listLangShort, not just somewhere in
    // the table.
    ASSERT_EQ(AllLanguages::listLangShort[static_cast<int>(i)], flag.code);
    const PixelImage image = RasterizeVectorArt(FlagArt(flag.code), kFlagIconWidth, kFlagIconHeight);
    for (const Spot& spot : flag.spots) {
      const Rgb seen = At(image, spot.x, spot.y);
      // A channel may be off by 24, so a red of 200 passes from 176 to 224; this leaves room for
      // blending near an edge while still telling the flag colours apart.
      EXPECT_LE(Distance(seen, spot.colour), 24)
          << flag.code << " " << spot.what << ": expected " << Show(spot.colour) << ", drawn " << Show(seen);
    }
    // Alpha is the last of each pixel's four bytes, hence the start at 3 and the step of 4. The
    // first pixel that is not opaque ends the test.
    for (size_t a = 3; a < image.rgba.size(); a += 4) ASSERT_EQ(image.rgba[a], 255) << flag.code << ": not opaque";
    if (pngDir != nullptr) {
      std::filesystem::create_directories(pngDir);
      std::string error;
      // Drawn again from the vector art at three times the size, so the large picture has real
      // detail and not enlarged pixels.
      const PixelImage big = RasterizeVectorArt(FlagArt(flag.code), kFlagIconWidth * 3, kFlagIconHeight * 3);
      EXPECT_TRUE(WritePng(std::string(pngDir) + "/flag-" + flag.code + ".png", big, &error)) << error;
      EXPECT_TRUE(WritePng(std::string(pngDir) + "/flag-" + flag.code + "-icon.png", image, &error)) << error;
    }
  }
}

TEST(Flags, UnknownCodeIsAnErrorNamingIt) {
  try {
    (void)FlagArt("XX");
    // Reached only when FlagArt returns; FAIL also leaves the test. An exception of another type
    // is not caught below and fails the test as well.
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    // The quotes are part of the search, so the message must contain the code as it was passed,
    // set off from the other words.
    EXPECT_NE(std::string(e.what()).find("'XX'"), std::string::npos) << e.what();
  }
  EXPECT_THROW((void)FlagArt("en"), std::invalid_argument);  // codes are exact
}

TEST(Flags, RegisteringPutsEveryFlagIntoTheIconLibraryInLanguageOrder) {
  Engine engine;
  engine.MakeCurrent();
  const std::vector<std::string> names = RegisterFlagIcons(engine);
  // Stops here on a wrong count, so that names and the language list can be walked with one index
  // below.
  ASSERT_EQ(names.size(), AllLanguages::languageCount);
  ui::IconLibrary& library = ui::IconLibrary::Of(engine);
  // The engine is new, so the flags are all that the library holds; a flag registered twice under
  // different names would show as a larger size.
  EXPECT_EQ(library.size(), AllLanguages::languageCount);
  for (size_t i = 0; i < names.size(); ++i) {
    // The icon name is the prefix plus the language code, for example Flag and JP give FlagJP.
    EXPECT_EQ(names[i], "Flag" + std::string(AllLanguages::listLangShort[static_cast<int>(i)]));
    const PixelImage* picture = library.Picture(names[i]);
    ASSERT_NE(picture, nullptr) << names[i];
    EXPECT_EQ(picture->width, kFlagIconWidth);
    EXPECT_EQ(picture->height, kFlagIconHeight);
  }
  // Japan's icon is Japan's flag, not another language's.
  const Rgb centre = At(*library.Picture("FlagJP"), 0.5f, 0.5f);
  EXPECT_LE(Distance(centre, {188, 0, 45}), 24);
  const ui::Sprite sprite = library.Find("FlagKR");
  EXPECT_TRUE(sprite.valid());
  EXPECT_EQ(sprite.size, Vec2(kFlagIconWidth, kFlagIconHeight));
  // Asking again must hand back the texture made before; a new one for each call would pile up
  // textures.
  EXPECT_EQ(library.Find("FlagKR").texture, sprite.texture) << "one texture per icon";
  // An unknown name gives an invalid sprite here, whereas FlagArt throws for an unknown code.
  EXPECT_FALSE(library.Find("FlagXX").valid());
}

}  // namespace
}  // namespace qm::content

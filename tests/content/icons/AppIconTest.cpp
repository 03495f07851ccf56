// The game's icon file that desktop reminders show.
#include "content/icons/AppIcon.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "RunGame.h"

namespace qm::content {
namespace {

TEST(AppIcon, IsWrittenOnceAsARoundedTileWithTheRunner) {
  test::TempDir dir;
  const auto folder = dir.path() / "icons";
  std::string error;
  ASSERT_TRUE(EnsureAppIcon(folder, "app_icon", &error)) << error;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load((folder / "app_icon.png").string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, kAppIconPixels);
  EXPECT_EQ(h, kAppIconPixels);
  EXPECT_EQ(px[3], 0) << "the corner is cut round";
  const unsigned char* centre = px + (static_cast<size_t>(h / 2) * w + w / 2) * 4;
  EXPECT_EQ(centre[3], 255);
  stbi_image_free(px);
  // QM_ICON_DIR=folder keeps a copy to look at.
  if (const char* keep = std::getenv("QM_ICON_DIR")) {
    ASSERT_TRUE(EnsureAppIcon(keep, "app_icon", &error)) << error;
  }

  // One that is there already is the player's (or an earlier start's): left alone.
  dir.Write("icons/app_icon.png", "mine");
  ASSERT_TRUE(EnsureAppIcon(folder, "app_icon", &error));
  std::ifstream in(folder / "app_icon.png");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "mine");
}

TEST(AppIcon, AFolderThatCannotBeMadeIsReported) {
  test::TempDir dir;
  const auto blocker = dir.Write("icons", "a file where the folder should be");
  std::string error;
  EXPECT_FALSE(EnsureAppIcon(blocker, "app_icon", &error));
  EXPECT_NE(error.find("cannot make"), std::string::npos) << error;
}

}  // namespace
}  // namespace qm::content

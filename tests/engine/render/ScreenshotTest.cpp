// Screenshots: the next rendered frame as a PNG file.
#include <gtest/gtest.h>

#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "GlFixture.h"

namespace qm::test {
namespace {

class ScreenshotTest : public GlTest {
 protected:
  // The folder name joins gtest's seed with the fixture's own address, written as a number.
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                               ("qm-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                std::to_string(reinterpret_cast<uintptr_t>(this)));
  // The folder is made after the base set-up and removed before the base tear-down, so the two
  // nest.
  void SetUp() override {
    GlTest::SetUp();
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    GlTest::TearDown();
  }
};

TEST_F(ScreenshotTest, TheNextFrameIsWrittenAsAPngOfTheScreen) {
  AddCamera().backgroundColor = {0, 0, 1, 1};
  AddBox({0, 0, 5}, Vec3(1.0f), Material::Unlit({1, 0, 0, 1}));
  // The callback fills this vector by reference, so it must outlive each frame that can report a
  // result.
  std::vector<Renderer::ScreenshotResult> results;
  renderer_->onScreenshot = [&](const Renderer::ScreenshotResult& r) { results.push_back(r); };
  // With this off, a frame draws only when something is due. The first frame proves it with zero
  // draw calls, so the picture checked below can only come from the request.
  renderer_->drawEveryFrame = false;  // as in headless screenshot runs
  const std::string file = (dir_ / "shot.png").string();
  engine_->Frame(1.0 / 60);
  EXPECT_EQ(renderer_->stats().drawCalls, 0);  // nothing due: nothing drawn
  renderer_->RequestScreenshot(file);
  engine_->Frame(1.0 / 60);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].ok) << results[0].error;
  EXPECT_EQ(results[0].width, kWidth);
  int w = 0, h = 0, n = 0;
  // The last argument makes stb expand the pixels to four bytes each, which the offsets below
  // count on; n only receives the file's own channel count.
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // Middle red (the box), corner blue (the clear), top row first, opaque.
  const unsigned char* mid = px + ((h / 2) * w + w / 2) * 4;
  const unsigned char* corner = px;
  EXPECT_GT(mid[0], 240);
  EXPECT_GT(corner[2], 240);
  EXPECT_EQ(corner[3], 255);
  stbi_image_free(px);
}

TEST_F(ScreenshotTest, AnUnwritableFileIsReportedWithItsReason) {
  AddCamera();
  std::vector<Renderer::ScreenshotResult> results;
  renderer_->onScreenshot = [&](const Renderer::ScreenshotResult& r) { results.push_back(r); };
  // Only dir_ exists; the folder below it is never made, so the file cannot be opened.
  const std::string file = (dir_ / "missing-folder" / "shot.png").string();
  renderer_->RequestScreenshot(file);
  engine_->Frame(1.0 / 60);
  // A failure arrives through the same callback as a success, exactly once.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].ok);
  EXPECT_EQ(results[0].path, file);
  EXPECT_NE(results[0].error.find("cannot create the file"), std::string::npos) << results[0].error;
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace qm::test

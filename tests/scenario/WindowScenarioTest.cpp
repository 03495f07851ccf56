// The real window under a bare X server (Xvfb, no window manager): resizing and F11 keep the 3D
// view and the interface filling the window, the window is remembered between runs, and the
// frame figures of the dump.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "RunGame.h"
#include "XvfbServer.h"

namespace qm::test {
namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  bool Dark(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return p[0] + p[1] + p[2] < 30;
  }
};

Picture ReadPicture(const std::filesystem::path& file) {
  Picture pic;
  int n = 0;
  unsigned char* px = stbi_load(file.string().c_str(), &pic.width, &pic.height, &n, 4);
  if (!px) return {};
  pic.rgba.assign(px, px + static_cast<size_t>(pic.width) * pic.height * 4);
  stbi_image_free(px);
  return pic;
}

// The main scene's sky reaches every edge of the picture: no edge may be an undrawn black band.
void ExpectFilled(const Picture& pic, const std::string& what) {
  ASSERT_GT(pic.width, 0) << what;
  int darkRight = 0, darkTop = 0;
  for (int y = 0; y < pic.height / 3; ++y) darkRight += pic.Dark(pic.width - 1, y) ? 1 : 0;
  for (int x = 0; x < pic.width; ++x) darkTop += pic.Dark(x, 0) ? 1 : 0;
  EXPECT_EQ(darkRight, 0) << what << ": the right edge is not drawn";
  EXPECT_EQ(darkTop, 0) << what << ": the top edge is not fully drawn";
}

void ExpectScreen(const Json& dump, int width, int height, const std::string& what) {
  EXPECT_EQ(dump["render"]["screen"]["width"].AsNumber(), width) << what;
  EXPECT_EQ(dump["render"]["screen"]["height"].AsNumber(), height) << what;
}

TEST(FrameTimingScenario, TheDumpHoldsSaneFrameFigures) {
  TempDir dir;
  const auto script = dir.Write("s.txt", "1 dump\n1.1 quit\n");
  const GameRun run = RunGame({"--headless", "--data-dir", dir.str(), "--script", script.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const Json* dump = run.FirstEvent("dump");
  ASSERT_NE(dump, nullptr);
  const Json& t = (*dump)["render"]["frameTiming"];
  EXPECT_GE(t["frames"].AsNumber(), 59);  // every frame of the first second
  EXPECT_GT(t["fps"].AsNumber(), 0);
  EXPECT_GT(t["p50Ms"].AsNumber(), 0);
  EXPECT_LE(t["p50Ms"].AsNumber(), t["p99Ms"].AsNumber());
  EXPECT_LE(t["p99Ms"].AsNumber(), t["maxMs"].AsNumber());
  EXPECT_LT(t["maxMs"].AsNumber(), 60000);
  EXPECT_EQ((*dump)["render"]["renderScale"].AsNumber(), 1);
  ExpectScreen(*dump, 480, 800, "headless");
}

TEST(FrameTimingScenario, HeadlessPicturesTakeTheWindowOption) {
  TempDir dir;
  const auto shot = dir.path() / "wide.png";
  const auto script = dir.Write("s.txt", "4 screenshot " + shot.string() + "\n4.1 quit\n");
  const GameRun run =
      RunGame({"--headless", "--window", "640x360", "--data-dir", dir.str(), "--script", script.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const Picture pic = ReadPicture(shot);
  EXPECT_EQ(pic.width, 640);
  EXPECT_EQ(pic.height, 360);
  ExpectFilled(pic, "640x360");
}

TEST(WindowCommandScenario, NeedsAWindowAndAValidSize) {
  TempDir dir;
  const auto headless = dir.Write("a.txt", "1 window 800x600\n");
  GameRun run = RunGame({"--headless", "--data-dir", dir.str(), "--script", headless.string()});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.stderrText.find("script:1: window: needs a window"), std::string::npos) << run.stderrText;
  const auto bad = dir.Write("b.txt", "1 window big\n");
  run = RunGame({"--data-dir", dir.str(), "--script", bad.string()});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.stderrText.find("script:1: window: 'big' is not WIDTHxHEIGHT"), std::string::npos) << run.stderrText;
}

// The leak checker's thread stopper crashes now and then while Mesa's rasterizer threads of a
// windowed GL process wind down at exit, which has nothing to do with what these tests check;
// their games run without it (offscreen GL runs elsewhere keep it).
class WindowScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.ok()) << x_.error();
    const char* asan = std::getenv("ASAN_OPTIONS");
    hadAsanOptions_ = asan != nullptr;
    if (asan) asanOptions_ = asan;
    setenv("ASAN_OPTIONS", (asanOptions_ + (asanOptions_.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
  }
  void TearDown() override {
    if (hadAsanOptions_)
      setenv("ASAN_OPTIONS", asanOptions_.c_str(), 1);
    else
      unsetenv("ASAN_OPTIONS");
  }
  XvfbServer x_{1280, 1024};
  std::string asanOptions_;
  bool hadAsanOptions_ = false;
};

TEST_F(WindowScenario, ResizeAndF11KeepThePictureFillingTheWindowAndAreRemembered) {
  TempDir dir;
  const auto a = dir.path() / "resized.png", b = dir.path() / "fullscreen.png";
  // Game time runs in real time in a window; the main scene is up after about 4 s (its sky reaches
  // every edge, which the checks below rely on).
  const auto script = dir.Write("s.txt",
                                "6 window 1000x600\n"
                                "8 dump\n"
                                "8 screenshot " +
                                    a.string() +
                                    "\n"
                                    "8.5 key f11\n"
                                    "9.5 dump\n"
                                    "9.5 screenshot " +
                                    b.string() +
                                    "\n"
                                    "10 quit\n");
  GameRun run = RunGame({"--data-dir", dir.str(), "--script", script.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  std::vector<const Json*> dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  ExpectScreen(*dumps[0], 1000, 600, "resized");
  ExpectScreen(*dumps[1], 1280, 1024, "fullscreen");
  const Picture resized = ReadPicture(a), full = ReadPicture(b);
  EXPECT_EQ(resized.width, 1000);
  EXPECT_EQ(resized.height, 600);
  ExpectFilled(resized, "resized");
  EXPECT_EQ(full.width, 1280);
  EXPECT_EQ(full.height, 1024);
  ExpectFilled(full, "fullscreen");

  // The next start comes back fullscreen; F11 then returns to the window size of before.
  const auto again = dir.Write("again.txt", "1 dump\n1.5 key f11\n2.5 dump\n3 quit\n");
  run = RunGame({"--data-dir", dir.str(), "--script", again.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  ExpectScreen(*dumps[0], 1280, 1024, "restarted fullscreen");
  ExpectScreen(*dumps[1], 1000, 600, "back to the window");
}

TEST_F(WindowScenario, BenchmarkPrintsItsFiguresAfterItsFrames) {
  TempDir dir;
  const GameRun run =
      RunGame({"--data-dir", dir.str(), "--window", "320x240", "--render-scale", "0.5", "--benchmark-frames", "30"});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const Json* b = run.FirstEvent("benchmark");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ((*b)["frames"].AsNumber(), 30);
  EXPECT_EQ((*b)["width"].AsNumber(), 320);
  EXPECT_EQ((*b)["renderScale"].AsNumber(), 0.5);
  EXPECT_GT((*b)["fps"].AsNumber(), 0);
  EXPECT_LE((*b)["p50Ms"].AsNumber(), (*b)["maxMs"].AsNumber());
  bool line = false;
  for (const std::string& l : run.stdoutLines) line |= l.rfind("benchmark: 30 frames at 320x240", 0) == 0;
  EXPECT_TRUE(line);
}

}  // namespace
}  // namespace qm::test

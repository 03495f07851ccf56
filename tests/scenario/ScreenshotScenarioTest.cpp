// Pictures from the real game binary: headless screenshots render offscreen, no display needed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "RunGame.h"

namespace qm::test {
namespace {

// A decoded picture, four bytes to a pixel. A width of 0 stands for a file that could not be read,
// so a test can compare sizes directly and a missing picture still fails.
struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  bool ok() const { return width > 0; }
  // Packs red, green and blue into one number and leaves alpha out: bytes 1, 2, 3, 255 become 1 +
  // 512 + 196608 = 197121. An empty picture gives 0, as the bound adds to i instead of subtracting
  // from an unsigned size.
  size_t DistinctColours() const {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) colours.insert(rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16);
    return colours.size();
  }
};

Png ReadPng(const std::filesystem::path& file) {
  Png png;
  int n = 0;
  // The final 4 forces four channels whatever the file holds, which the byte count below relies
  // on; n receives the file's own channel count and is not needed.
  unsigned char* px = stbi_load(file.string().c_str(), &png.width, &png.height, &n, 4);
  if (!px) return {};
  // The cast comes first so that the whole product is computed in size_t. The pixels are copied
  // because stb's buffer is freed next.
  png.rgba.assign(px, px + static_cast<size_t>(png.width) * png.height * 4);
  stbi_image_free(px);
  return png;
}

TEST(ScreenshotScenario, HeadlessScreenshotIsAPngOfTheWindowsSize) {
  TempDir dir;
  const auto shot = dir.path() / "start.png";
  const GameRun run = RunGame({"--headless", "--log-events", "--seconds", "1", "--data-dir",
                               (dir.path() / "p").string(), "--screenshot", shot.string(), "--screenshot-at", "0.5"});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const Png png = ReadPng(shot);
  ASSERT_TRUE(png.ok()) << "no PNG at " << shot;
  EXPECT_EQ(png.width, 480);
  EXPECT_EQ(png.height, 800);
  EXPECT_GT(png.DistinctColours(), 8u) << "the picture is (nearly) one flat colour";
  const Json* e = run.FirstEvent("screenshot");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE((*e)["ok"].AsBool());
  // The shot falls on a frame, not on the exact time; at 60 frames a second one frame is about
  // 0.017 s, inside this tolerance.
  EXPECT_NEAR((*e)["t"].AsNumber(), 0.5, 0.02);
}

TEST(ScreenshotScenario, TheScriptCommandTakesScreenshotsToo) {
  TempDir dir;
  const auto a = dir.path() / "a.png", b = dir.path() / "b.png";
  // The quotes keep a path with spaces together as one argument.
  const auto script =
      dir.Write("s.txt", "0.2 screenshot \"" + a.string() + "\"\n0.4 screenshot \"" + b.string() + "\"\n0.5 quit\n");
  const GameRun run = RunGame({"--headless", "--data-dir", (dir.path() / "p").string(), "--script", script.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_EQ(ReadPng(a).width, 480);
  EXPECT_EQ(ReadPng(b).height, 800);
}

TEST(ScreenshotScenario, FailuresEndTheRunWithTheirReason) {
  TempDir dir;
  const std::string profile = (dir.path() / "p").string();
  {
    // The folder is never created, so the picture cannot be written.
    const auto shot = dir.path() / "no-such-folder" / "x.png";
    const GameRun run = RunGame({"--headless", "--seconds", "1", "--data-dir", profile, "--screenshot", shot.string()});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.stderrText.find(shot.string()), std::string::npos) << run.stderrText;
  }
  {
    // The run ends at 0.5 s, before the shot is due at 3 s.
    const auto shot = dir.path() / "late.png";
    const GameRun run = RunGame({"--headless", "--seconds", "0.5", "--data-dir", profile, "--screenshot", shot.string(),
                                 "--screenshot-at", "3"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.stderrText.find("no screenshot was taken"), std::string::npos) << run.stderrText;
  }
  {
    const auto script = dir.Write("bad.txt", "1 screenshot shot.jpg\n2 swipe sideways\n");
    const GameRun run = RunGame({"--headless", "--data-dir", profile, "--script", script.string()});
    // Status 2 marks a script refused when read; the failures above, met while running, give 1.
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.stderrText.find("script:1: screenshot: 'shot.jpg' is not a .png file name"), std::string::npos)
        << run.stderrText;
  }
}

TEST(ScreenshotScenario, ScriptedInputReachesTheGesturePath) {
  TempDir dir;
  const auto script = dir.Write("s.txt", "0.2 swipe left\n0.3 key space\n0.4 tap 240 400\n0.5 key back\n0.7 quit\n");
  const GameRun run =
      RunGame({"--headless", "--log-events", "--data-dir", (dir.path() / "p").string(), "--script", script.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  std::vector<std::string> seen;
  for (const Json* e : run.Events("gesture")) {
    std::string s = (*e)["kind"].AsString();
    // Of the expected gestures only the swipe has a direction, so the others stay a bare kind.
    if ((*e)["direction"].IsString()) s += " " + (*e)["direction"].AsString();
    seen.push_back(s);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"swipe left", "doubletap", "back"}));
  const auto pointers = run.Events("pointer");
  // Both pointer events come from the tap; the swipe and key lines add none. The assert also
  // guards the indexing below.
  ASSERT_EQ(pointers.size(), 2u);
  EXPECT_EQ((*pointers[0])["phase"].AsString(), "down");
  EXPECT_EQ((*pointers[0])["x"].AsNumber(), 240);
  EXPECT_EQ((*pointers[1])["phase"].AsString(), "up");
}

TEST(ScreenshotScenario, AWindowNeedsADisplay) {
  // With no display to show it on, a windowed run says so instead of running unseen.
  const char* saved[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  // Holds copies, since unsetenv may invalidate what getenv returned. A variable that was not set
  // is not listed and so stays unset.
  std::vector<std::pair<std::string, std::string>> restore;
  for (const char* name : saved)
    if (const char* v = std::getenv(name)) restore.emplace_back(name, v);
  for (const char* name : saved) unsetenv(name);
  TempDir dir;
  const GameRun run = RunGame({"--seconds", "0.2", "--data-dir", (dir.path() / "p").string()});
  // Restored before the checks, so later tests in this process see the original environment
  // whatever the outcome.
  for (const auto& [name, value] : restore) setenv(name.c_str(), value.c_str(), 1);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.stderrText.find("no display"), std::string::npos) << run.stderrText;
}

}  // namespace
}  // namespace qm::test

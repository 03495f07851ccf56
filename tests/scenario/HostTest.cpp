/*
 * Runs the game with good and bad command lines, scripts, data folders and font setups, and judges
 * it from outside by its exit status, its error text and its logged events. Refused options and
 * malformed scripts end with status 2, an unusable data folder, device id file or font setup with
 * 1, and a script's quit may choose its own. Tests that need files make them in a TempDir of their
 * own, so they do not depend on each other's order.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RunGame.h"

namespace qm::test {
namespace {

TEST(Host, HeadlessRunLogsTheStartSceneAndQuitsAfterItsSeconds) {
  TempDir data;
  GameRun run = RunGame({"--headless", "--seconds", "2", "--log-events", "--data-dir", data.str()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const Json* loaded = run.FirstEvent("scene_loaded");
  ASSERT_NE(loaded, nullptr);
  const Json* quit = run.FirstEvent("quit");
  ASSERT_NE(quit, nullptr);
  EXPECT_NEAR((*quit)["t"].AsNumber(), 2.0, 0.02);
  // FirstEvent alone would not notice a second quit.
  EXPECT_EQ(run.Events("quit").size(), 1u);
}

TEST(Host, BadCommandLinesPrintUsageAndExitTwo) {
  // Covers an unknown option, missing or incomplete values, text that does not parse and numbers
  // out of range. 1e-9 and 2 are both positive yet refused, so the frame time is bounded at both
  // ends and not just checked against zero.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},          {"--seconds"},          {"--seconds", "soon"},    {"--frame-time", "0"},
      {"--seed", "-3"},     {"--now", "yesterday"}, {"--screenshot-at", "1"}, {"--frame-time", "1e-9"},
      {"--frame-time", "2"}};
  for (const auto& args : cases) {
    GameRun run = RunGame(args);
    EXPECT_EQ(run.exitStatus, 2) << args[0];
    EXPECT_NE(run.stderrText.find("usage:"), std::string::npos) << args[0];
  }
}

TEST(Host, MalformedScriptStopsTheRunBeforeItStarts) {
  TempDir dir;
  // The first line is valid and the fault sits on the second, so the message must say script:2.
  // That no scene was loaded shows the whole script is parsed before its first step could run.
  const auto script = dir.Write("bad.txt", "0.5 dump\n1 frobnicate\n");
  GameRun run = RunGame({"--headless", "--log-events", "--data-dir", dir.str(), "--script", script.string()});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.stderrText.find("script:2: unknown command 'frobnicate'"), std::string::npos) << run.stderrText;
  EXPECT_FALSE(run.HasEvent("scene_loaded"));
}

TEST(Host, ScriptDumpsStateAndQuitsWithItsStatus) {
  TempDir dir;
  // Status 3 differs from the 0, 1 and 2 expected elsewhere in this file, so it can only have come
  // from the script.
  const auto script = dir.Write("s.txt", "0.5 dump\n1 quit 3\n");
  GameRun run = RunGame({"--headless", "--data-dir", dir.str(), "--script", script.string()});
  EXPECT_EQ(run.exitStatus, 3);
  const Json* dump = run.FirstEvent("dump");
  ASSERT_NE(dump, nullptr) << "dump prints even without --log-events";
  EXPECT_NEAR((*dump)["engine"]["unscaledTime"].AsNumber(), 0.5, 0.02);
}

TEST(Host, UnusableDataFolderIsAClearErrorAndStatusOne) {
  TempDir dir;
  // A regular file stands where a parent folder is needed, so creating "sub" fails whatever
  // permissions the test runs with.
  const auto file = dir.Write("not-a-folder", "x");
  GameRun run = RunGame({"--headless", "--seconds", "0.1", "--data-dir", (file / "sub").string()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.stderrText.find("not-a-folder"), std::string::npos) << run.stderrText;
}

// Whatever refuses the start leaves the disk as it was: no data folder, lock or device id, which a
// later start with the mistake mended would otherwise find half made.
TEST(Host, ARefusedStartLeavesNothingOnDisk) {
  TempDir dir;
  const std::string config = dir.Write("settings.toml", "scoreServer = 5\n").string();
  const std::string script = dir.Write("s.txt", "1 quit\n").string();
  // This configuration lists no font folders, and FONTCONFIG_FILE puts it in place of the
  // system's, so no font is found even on a machine that has them.
  const std::filesystem::path fontConfig =
      dir.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  // One refused start: extra arguments, NAME=value environment entries and a piece of the expected
  // error text. Rows that leave out the last field run headless.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    const char* says;
    bool headless = true;
  } cases[] = {
      {"unknown system language", {"--system-language", "Klingon"}, {}, "unknown system language 'Klingon'"},
      {"bad device id override", {"--device-id", "has space"}, {}, "device id override"},
      {"malformed settings", {"--config", config}, {}, "key 'scoreServer' must be"},
      {"settings of a device", {"--config", "/dev/zero"}, {}, "settings file /dev/zero is not a regular file"},
      {"settings of a folder", {"--config", dir.str()}, {}, "is a folder"},
      {"script of a folder", {"--script", dir.str()}, {}, "is a folder"},
      {"script of a device", {"--script", "/dev/zero"}, {}, "script /dev/zero is not a regular file"},
      {"no fonts", {"--script", script}, {"FONTCONFIG_FILE=" + fontConfig.string()}, "fonts-noto-core"},
      {"a window without a display", {}, {"SDL_VIDEODRIVER=offscreen"}, "no display to open a window on", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The path is only named here, never created by the test. All cases share it, so a folder left
    // by one would fail the later ones too: look at the first failure.
    const std::filesystem::path data = dir.path() / "profile";
    std::vector<std::string> args = {"--seconds", "1", "--data-dir", data.string()};
    if (c.headless) args.insert(args.begin(), "--headless");
    args.insert(args.end(), c.args.begin(), c.args.end());
    const GameRun run = RunGameWithEnvironment(args, c.environment);
    // The exact status is left open because the cases fail for different kinds of reason; the
    // message below tells them apart.
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << run.stderrText;
    EXPECT_FALSE(std::filesystem::exists(data)) << "the data folder was created";
  }
}

TEST(Host, MissingFontsNameThePackagesToInstall) {
  TempDir dir;
  const std::filesystem::path fontConfig =
      dir.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  const GameRun run = RunGameWithEnvironment({"--headless", "--seconds", "1", "--data-dir", dir.str()},
                                             {"FONTCONFIG_FILE=" + fontConfig.string()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.stderrText.find("fonts missing: 'Noto Sans' Bold, Regular"), std::string::npos) << run.stderrText;
  EXPECT_NE(run.stderrText.find("'Noto Sans CJK JP'"), std::string::npos) << run.stderrText;
  EXPECT_NE(run.stderrText.find("install the Debian packages fonts-noto-core fonts-noto-cjk"), std::string::npos)
      << run.stderrText;
}

TEST(Host, ADeviceIdFileThatIsNoFileIsAnError) {
  TempDir dir;
  // /dev/zero never reaches an end, so reading the id through this link until end of file would
  // hang. The game has to look at the type of the link's target first.
  std::filesystem::create_symlink("/dev/zero", dir.path() / "device-id");
  const GameRun run = RunGame({"--headless", "--seconds", "0.1", "--data-dir", dir.str()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.stderrText.find("device-id is not a regular file"), std::string::npos) << run.stderrText;
}

}  // namespace
}  // namespace qm::test

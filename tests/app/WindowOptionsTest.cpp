// The window, render-scale and benchmark options of the command line, and the window the game
// remembers between runs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/host/Options.h"
#include "app/host/WindowState.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"

namespace qm::app {
namespace {

// Follows a window from the command line to the one the game opens with: ParseOptions turns
// arguments into options or an error text, LoadWindowState and SaveWindowState carry a state
// through Preferences, and ChooseWindowState merges the two. The option tests are plain calls on
// argument lists. The RememberedWindow tests each get a fresh temporary folder for their store, so
// no test finds what another one saved.
TEST(WindowOptions, GoodValuesAreRead) {
  const OptionsResult r = ParseOptions({"--window", "1280x720", "--fullscreen", "--render-scale", "0.75",
                                        "--benchmark-frames", "600", "--log-frame-timing"});
  ASSERT_EQ(r.error, "");
  // Window and render scale are optional values, so each is asserted to be present before it is
  // dereferenced; an EXPECT would run on into an empty one.
  ASSERT_TRUE(r.options.window);
  EXPECT_EQ(r.options.window->width, 1280);
  EXPECT_EQ(r.options.window->height, 720);
  EXPECT_TRUE(r.options.fullscreen);
  ASSERT_TRUE(r.options.renderScale);
  EXPECT_FALSE(r.options.renderScale->automatic);
  EXPECT_DOUBLE_EQ(r.options.renderScale->scale, 0.75);
  EXPECT_EQ(r.options.benchmarkFrames, 600);
  EXPECT_TRUE(r.options.logFrameTiming);

  const OptionsResult automatic = ParseOptions({"--render-scale", "auto"});
  ASSERT_TRUE(automatic.options.renderScale);
  EXPECT_TRUE(automatic.options.renderScale->automatic);
  // A headless picture may have another size than the reference one.
  EXPECT_EQ(ParseOptions({"--headless", "--window", "1920x1080"}).error, "");
}

TEST(WindowOptions, BadValuesNameTheOptionAndWhatIsWrong) {
  // Each error holds only the start of the expected message. The first bad size spells out the
  // range, 64 to 16384, and the later ones stop at WIDTHxHEIGHT. Among them are a missing side, a
  // minus sign, 32 below the range, 20000 above it and a third number.
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--window"}, "--window needs a value"},
      {{"--window", "1280"}, "--window: '1280' is not WIDTHxHEIGHT with sides from 64 to 16384"},
      {{"--window", "1280x"}, "--window: '1280x' is not WIDTHxHEIGHT"},
      {{"--window", "x720"}, "--window: 'x720' is not WIDTHxHEIGHT"},
      {{"--window", "0x720"}, "--window: '0x720' is not WIDTHxHEIGHT"},
      {{"--window", "-480x800"}, "--window: '-480x800' is not WIDTHxHEIGHT"},
      {{"--window", "32x32"}, "--window: '32x32' is not WIDTHxHEIGHT"},
      {{"--window", "20000x800"}, "--window: '20000x800' is not WIDTHxHEIGHT"},
      {{"--window", "1280x720x3"}, "--window: '1280x720x3' is not WIDTHxHEIGHT"},
      {{"--render-scale", "0.1"}, "--render-scale: '0.1' is not 'auto' or a number from 0.25 to 1"},
      {{"--render-scale", "1.5"}, "--render-scale: '1.5' is not 'auto'"},
      {{"--render-scale", "half"}, "--render-scale: 'half' is not 'auto'"},
      {{"--render-scale"}, "--render-scale needs a value"},
      {{"--benchmark-frames", "0"}, "--benchmark-frames: '0' is not a positive whole number"},
      {{"--benchmark-frames", "2.5"}, "--benchmark-frames: '2.5' is not a positive whole number"},
      {{"--benchmark-frames", "lots"}, "--benchmark-frames: 'lots' is not a positive whole number"},
      {{"--benchmark-frames", "100000000"}, "--benchmark-frames: '100000000' is more than 1000000 frames"},
      {{"--headless", "--fullscreen"}, "--fullscreen needs a window"},
      {{"--headless", "--benchmark-frames", "10"}, "--benchmark-frames measures the window"},
  };
  for (const auto& c : cases) {
    const OptionsResult r = ParseOptions(c.args);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the message begins with the expected text.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.args[0] << ": " << r.error;
  }
}

class RememberedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string. dir_ is
    // assigned only after that succeeded, so TearDown never gets the raw pattern to delete.
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-window-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(RememberedWindow, SurvivesARestartOfTheStore) {
  {
    DataFolder folder = DataFolder::Open(dir_);
    Preferences prefs(folder);
    EXPECT_EQ(LoadWindowState(prefs), WindowState{}) << "a first start gets the reference window";
    ASSERT_TRUE(SaveWindowState(prefs, {1280, 720, true}));
  }
  // The first store and its folder object ended with the block above, so this pair can know
  // 1280x720 only from what was written to the folder.
  DataFolder folder = DataFolder::Open(dir_);
  Preferences prefs(folder);
  EXPECT_EQ(LoadWindowState(prefs), (WindowState{1280, 720, true}));
}

TEST_F(RememberedWindow, SizesOutOfBoundsReadAsTheDefaultSize) {
  DataFolder folder = DataFolder::Open(dir_);
  Preferences prefs(folder);
  const struct { int width, height; } cases[] = {{0, 800}, {480, 0}, {20, 20}, {100000, 800}, {-480, 800}};
  for (const auto& c : cases) {
    // The keys are set directly, not through SaveWindowState, to put unusable sizes into the
    // store. Whether one side is bad or both, the whole default size must come back.
    prefs.SetInt(kWindowWidthKey, c.width);
    prefs.SetInt(kWindowHeightKey, c.height);
    prefs.SetInt(kWindowFullscreenKey, 0);
    const WindowState s = LoadWindowState(prefs);
    EXPECT_EQ(s.width, WindowState::kDefaultWidth) << c.width << "x" << c.height;
    EXPECT_EQ(s.height, WindowState::kDefaultHeight) << c.width << "x" << c.height;
  }
  // Text under a number's key must fall back as well. The stored height is still the 800 of the
  // last case, so only the width is in question.
  prefs.SetString(kWindowWidthKey, "wide");
  EXPECT_EQ(LoadWindowState(prefs).width, WindowState::kDefaultWidth);
}

TEST(ChooseWindowState, TheCommandLineOverridesWhatWasRemembered) {
  const WindowState remembered{900, 700, true};
  // Without options all that was remembered stands, fullscreen included.
  EXPECT_EQ(ChooseWindowState(ParseOptions({}).options, remembered), remembered);
  // A size asks for a window of that size...
  EXPECT_EQ(ChooseWindowState(ParseOptions({"--window", "640x480"}).options, remembered),
            (WindowState{640, 480, false}));
  // ...unless fullscreen is asked for too; the size is then the one to come back to.
  EXPECT_EQ(ChooseWindowState(ParseOptions({"--window", "640x480", "--fullscreen"}).options, remembered),
            (WindowState{640, 480, true}));
  // Fullscreen alone names no size, so the size of the remembered state is kept, here the default
  // 480x800.
  EXPECT_EQ(ChooseWindowState(ParseOptions({"--fullscreen"}).options, WindowState{}), (WindowState{480, 800, true}));
}

}  // namespace
}  // namespace qm::app

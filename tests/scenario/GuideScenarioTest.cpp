// A new profile's first run through the real headless game: the guide asks for each swipe, the
// hoverboard and then the head start, whose button ends the guide; the next run has none.
#include <gtest/gtest.h>

#include <string>

#include "ProfileFile.h"
#include "RunGame.h"

namespace qm::test {
namespace {

// Slash-separated object path by which the script's click step finds the button. Renaming or
// moving an object along it breaks the click, which the check for click_failed events is there to
// catch.
constexpr const char* kHeadStartButton = "MainGame/UI/ContainMainGame/ContainUIPlay/ContainButtonBuy/PanelShowBuyItems";

double Time(const Json* event) { return (*event)["t"].AsNumber(); }

TEST(GuideScenario, ANewProfilesGuideEndsWithTheHeadStartButton) {
  TempDir data;
  // The double tap calls the board: two taps 0.1 s apart on the run view.
  const auto script = data.Write("script.txt", ClickPlayLine() +
                                                   "5.5 swipe left\n"
                                                   "6.3 swipe right\n"
                                                   "7.1 swipe up\n"
                                                   "8.3 swipe down\n"
                                                   "9.3 tap 240 400\n"
                                                   "9.4 tap 240 400\n"
                                                   "10.5 click " +
                                                   std::string(kHeadStartButton) +
                                                   "\n"
                                                   "12.5 dump\n"
                                                   "12.6 quit\n");
  // Nothing has written to this folder yet, so the game starts with a new profile; the script lies
  // beside it, not in it.
  const auto profile = data.path() / "profile";
  const GameRun run = RunGame(
      {"--headless", "--log-events", "--seed", "7", "--data-dir", profile.string(), "--script", script.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_TRUE(run.Events("click_failed").empty());
  const Json* started = run.FirstEvent("run_started");
  ASSERT_NE(started, nullptr);
  EXPECT_TRUE((*started)["guide"].AsBool()) << "a new profile's first run is the guided one";

  const auto steps = run.Events("guide_step");
  ASSERT_EQ(steps.size(), 6u);
  // Steps count from 1: four swipes, the board and the head start make six, logged in that order.
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ((*steps[i])["step"].AsNumber(), static_cast<double>(i + 1));
  const auto used = run.Events("item_buy_used");
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ((*used[0])["item"].AsString(), "headStart");
  EXPECT_EQ((*used[0])["left"].AsNumber(), 2.0) << "a new profile has three head starts";
  const Json* removed = run.FirstEvent("guide_removed");
  ASSERT_NE(removed, nullptr);
  // The guide goes a second after the button is used: a click at 10.5 s puts the removal near 11.5
  // s, ahead of the dump at 12.5 s.
  EXPECT_NEAR(Time(removed) - Time(used[0]), 1.0, 0.05);

  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ((*dumps[0])["modules"]["gameGuide"].AsString(), "NO");
  EXPECT_EQ((*dumps[0])["modules"]["statusGame"].AsString(), "play") << "the head start's flight, no crash";
  const auto prefs = profile / "prefs.sqlite";
  // Read after the game has exited, so this is what a next start would find. Values come back as
  // text: three head starts less one is "2".
  EXPECT_EQ(StoredValue(prefs, "SaveHeadStart"), "2");
  EXPECT_EQ(StoredValue(prefs, "SaveGameGuide"), "NO");
}

}  // namespace
}  // namespace qm::test

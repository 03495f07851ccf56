// House ads in the real headless game: an interstitial and a rewarded video shown over the main
// scene, closed through their buttons, with screenshots of both cards. The pictures stay in the
// build folder (house-ad-*.png) to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "RunGame.h"

namespace qm::test {
namespace {

struct Rgb {
  int r, g, b;
};

// The colour at (x, y) from the top left, or nothing when the file is not a 480 x 800 picture.
std::optional<Rgb> PixelAt(const std::filesystem::path& file, int x, int y) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  if (!px) return std::nullopt;
  std::optional<Rgb> colour;
  if (w == 480 && h == 800) {
    const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
    colour = Rgb{p[0], p[1], p[2]};
  }
  stbi_image_free(px);
  return colour;
}

bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

struct Language {
  const char* system;  // the device language, which a first start takes
  const char* code;
};

class HouseAdScenario : public ::testing::TestWithParam<Language> {};

TEST_P(HouseAdScenario, InterstitialAndRewardedVideoShowCloseAndPay) {
  TempDir dir;
  const std::string code = GetParam().code;
  const auto interstitial = PictureFolder(dir) / ("house-ad-interstitial-" + code + ".png");
  const auto video = PictureFolder(dir) / ("house-ad-video-" + code + ".png");
  const std::string close = "ADSController/HouseAds/Card/ButtonClose";
  // The main scene is up by 4 s. The interstitial loads in 0.5 s and closes after 2 s; the video
  // loads in 0.5 s and runs 5 s (shown at about 8.6 s, complete at about 13.6 s).
  const auto script = dir.Write("ads.txt",
                                "5 ad interstitial\n"
                                "6 click " +
                                    close +
                                    "\n"  // too early: refused
                                    "6.2 screenshot \"" +
                                    interstitial.string() +
                                    "\"\n"
                                    "8 click " +
                                    close +
                                    "\n"
                                    "8.1 ad video\n"
                                    "10.6 screenshot \"" +
                                    video.string() +
                                    "\"\n"
                                    "14 click " +
                                    close +
                                    "\n"
                                    "14.5 quit\n");
  const GameRun run =
      RunGame({"--headless", "--log-events", "--data-dir", (dir.path() / "p").string(), "--system-language",
               GetParam().system, "--now", "2026-12-25 09:00:00", "--script", script.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;

  std::vector<std::string> seen;
  for (const Json* e : run.Events("ad")) seen.push_back((*e)["kind"].AsString() + ":" + (*e)["adEvent"].AsString());
  const std::vector<std::string> expected = {
      "interstitial:loaded",   "interstitial:opened",    "interstitial:closed",   "rewarded_video:loaded",
      "rewarded_video:opened", "rewarded_video:started", "rewarded_video:closed", "rewarded_video:rewarded",
  };
  EXPECT_EQ(seen, expected);
  std::vector<bool> paid;
  for (const Json* e : run.Events("ad_reward")) paid.push_back((*e)["rewarded"].AsBool());
  EXPECT_EQ(paid, (std::vector<bool>{false, true}));
  const auto refused = run.Events("click_failed");
  ASSERT_EQ(refused.size(), 1u);  // the interstitial's button before its two seconds

  // The cards cover the screen: the character card is orange, the hoverboard card blue.
  const auto inter = PixelAt(interstitial, 40, 300);
  ASSERT_TRUE(inter) << "no 480 x 800 picture at " << interstitial;
  EXPECT_TRUE(Near(*inter, {232, 107, 51})) << inter->r << "," << inter->g << "," << inter->b;
  const auto vid = PixelAt(video, 40, 300);
  ASSERT_TRUE(vid) << "no 480 x 800 picture at " << video;
  EXPECT_TRUE(Near(*vid, {38, 133, 214})) << vid->r << "," << vid->g << "," << vid->b;
}

INSTANTIATE_TEST_SUITE_P(Languages, HouseAdScenario,
                         ::testing::Values(Language{"English", "EN"}, Language{"Arabic", "SA"},
                                           Language{"Japanese", "JP"}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace qm::test

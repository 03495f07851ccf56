// The interface language through the real headless game: chosen from the device on a first start,
// taken from the saved choice otherwise, and switched from the language list.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "RunGame.h"
#include "engine/platform/Picture.h"
#include "engine/platform/Platform.h"
#include "game/core/SaveLoadData.h"

namespace qm::test {
namespace {

constexpr const char* kDeviceId = "a1b2c3d4e5";
constexpr int kGerman = 3, kKorean = 8;
constexpr const char* kRows = "MainGame/DialogCanvas/MesListLanguage/Box/Scroll/Viewport/Content";
constexpr const char* kLanguageRow = "MainGame/DialogCanvas/MesSetting/Box/RowLanguage";

class LanguageScenario : public ::testing::Test {
 protected:
  GameRun Start(const std::string& systemLanguage, const std::string& script = "4 dump\n4.1 quit\n") {
    const auto file = data.Write("script-" + std::to_string(++runs) + ".txt", script);
    return RunGame({"--headless", "--log-events", "--data-dir", Profile(), "--device-id", kDeviceId,
                    "--system-language", systemLanguage, "--now", "2026-03-14 09:00:00", "--config",
                    data.Write("settings.toml", "").string(), "--script", file.string()});
  }
  std::string Profile() const { return (data.path() / "profile").string(); }
  // Stores a value in the profile as the game on this device would, while no game runs.
  void Store(std::string_view key, std::string_view value) {
    PlatformOptions options;
    options.dataDir = Profile();
    options.deviceId = kDeviceId;
    options.configFile = data.Write("settings.toml", "").string();
    options.headless = true;
    const auto platform = Platform::Open(options);
    SaveLoadData::khoaBiMat = std::string(kDeviceId).substr(0, 5);
    SaveLoadData::SaveData(key, value);
  }
  static const Json& Modules(const GameRun& run) { return (*run.FirstEvent("dump"))["modules"]; }
  static bool Saved(const GameRun& run, const std::string& key) {
    const auto saves = run.Events("save");
    return std::any_of(saves.begin(), saves.end(), [&](const Json* e) { return (*e)["key"].AsString() == key; });
  }
  Picture Screenshot(const std::string& name) const {
    std::ifstream in(data.path() / name, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    auto picture = DecodePicture(bytes, error);
    EXPECT_TRUE(picture.has_value()) << name << ": " << error;
    return picture.value_or(Picture{});
  }

  TempDir data;
  int runs = 0;
};

TEST_F(LanguageScenario, AKoreanDeviceStartsInKoreanAndKeepsItAfterTheDeviceChanges) {
  const GameRun first = Start("Korean");
  ASSERT_EQ(first.exitStatus, 0) << first.stderrText;
  EXPECT_EQ(Modules(first)["indexLanguage"].AsNumber(), kKorean);
  EXPECT_EQ(Modules(first)["autoCheckLang"].AsNumber(), 0);
  EXPECT_EQ(Modules(first)["fbName"].AsString(), "이름 없음");
  EXPECT_TRUE(Saved(first, "SaveCheckLanguage"));
  EXPECT_TRUE(Saved(first, "SaveSetLanguage"));

  // "KR" is what was stored: the device is not asked again, and the saved code decides.
  for (const char* later : {"English", "French"}) {
    const GameRun again = Start(later);
    ASSERT_EQ(again.exitStatus, 0) << again.stderrText;
    EXPECT_EQ(Modules(again)["indexLanguage"].AsNumber(), kKorean) << later;
    EXPECT_FALSE(Saved(again, "SaveSetLanguage")) << later;
  }
}

TEST_F(LanguageScenario, SwitchingInTheListSavesRelabelsAndIsKeptOnAnEnglishDevice) {
  const std::string script =
      "4.2 click MainGame/UI/ContainMainGame/ContainUIMenu/ButtonSetting\n"
      "4.8 screenshot " +
      (data.path() / "before.png").string() +
      "\n"
      "5 click " +
      std::string(kLanguageRow) +
      "/Value\n"
      "5.6 click " +
      std::string(kRows) +
      "/ItemDE\n"
      "6.4 screenshot " +
      (data.path() / "after.png").string() +
      "\n"
      "6.5 dump\n6.6 quit\n";
  const GameRun run = Start("English", script);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const Json* change = run.FirstEvent("language");
  ASSERT_NE(change, nullptr);
  EXPECT_EQ((*change)["code"].AsString(), "DE");
  EXPECT_TRUE(Saved(run, "SaveSetLanguage"));
  EXPECT_EQ(Modules(run)["indexLanguage"].AsNumber(), kGerman);

  // The settings dialog's language row changed: the German flag instead of the English one, and
  // other letters where the label and the code stand. The row is the first under the title of
  // the dialog's box (744 high, centred), its flag 48 x 32 at the left of the value button.
  const Picture before = Screenshot("before.png"), after = Screenshot("after.png");
  ASSERT_EQ(before.width, 480);
  ASSERT_EQ(after.width, 480);
  auto pixel = [](const Picture& p, int x, int yFromTop) {
    return &p.pixels[(static_cast<size_t>(yFromTop) * 480 + x) * 4];
  };
  const uint8_t* black = pixel(after, 310, 118);  // the flag's top stripe, 32 high from 113
  const uint8_t* gold = pixel(after, 310, 140);
  const uint8_t* cross = pixel(before, 310, 129);
  EXPECT_LT(black[0], 30);
  EXPECT_GT(gold[0], 200);
  EXPECT_GT(gold[1], 160);
  EXPECT_GT(cross[0], 150);  // the English flag's red cross
  EXPECT_LT(cross[1], 60);
  int changed = 0;
  for (int y = 106; y < 152; ++y)
    for (int x = 40; x < 440; ++x) changed += pixel(before, x, y)[0] != pixel(after, x, y)[0];
  EXPECT_GT(changed, 200) << "the label and the code are drawn anew";

  // An English device keeps the player's choice at the next start.
  const GameRun next = Start("English");
  ASSERT_EQ(next.exitStatus, 0) << next.stderrText;
  EXPECT_EQ(Modules(next)["indexLanguage"].AsNumber(), kGerman);
  EXPECT_EQ(Modules(next)["autoCheckLang"].AsNumber(), 1);
  // A device switched to one of the game's languages takes over once.
  const GameRun japanese = Start("Japanese");
  ASSERT_EQ(japanese.exitStatus, 0) << japanese.stderrText;
  EXPECT_EQ(Modules(japanese)["indexLanguage"].AsNumber(), 7);
}

TEST_F(LanguageScenario, AnEnglishDeviceWithTheSavedCodeDeStartsInGerman) {
  Store("SaveSetLanguage", "DE");
  const GameRun run = Start("English");
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_EQ(Modules(run)["indexLanguage"].AsNumber(), kGerman);
  EXPECT_EQ(Modules(run)["fbName"].AsString(), "Kein Name");
}

TEST_F(LanguageScenario, ASavedCodeThatIsNoLanguageGivesEnglish) {
  Store("SaveSetLanguage", "XX");
  const GameRun run = Start("English");
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_EQ(Modules(run)["indexLanguage"].AsNumber(), 0);
}

// The `showtext` page that the screenshots of long translated texts are taken from.
TEST_F(LanguageScenario, TextSamplePagesAreDrawnAndTheirArgumentsChecked) {
  std::string script;
  double at = 4.0;
  for (const char* code : {"SA", "JP", "VN"}) {
    script +=
        std::to_string(at) + " showtext " + std::string(code) + " menuNoteInvite playBonusContent heroInfoHero[0]\n";
    script += std::to_string(at) + " screenshot " + (data.path() / (std::string(code) + ".png")).string() + "\n";
    at += 0.1;
  }
  const GameRun run = Start("English", script + std::to_string(at) + " quit\n");
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const auto shots = run.Events("screenshot");
  ASSERT_EQ(shots.size(), 3u);
  for (const Json* shot : shots) EXPECT_TRUE((*shot)["ok"].AsBool()) << (*shot)["error"].AsString();
  // The Arabic page is right-aligned: its text ends at the right edge, its left half is emptier.
  const Picture arabic = Screenshot("SA.png");
  ASSERT_EQ(arabic.width, 480);
  int left = 0, right = 0;
  for (int y = 100; y < 300; ++y)
    for (int x = 0; x < 480; ++x)
      (x < 240 ? left : right) += arabic.pixels[(static_cast<size_t>(y) * 480 + x) * 4] > 200;
  EXPECT_GT(right, left);

  struct Case {
    const char* line;
    const char* error;
  } cases[] = {{"1 showtext XX menuPlay\n", "script:1: showtext: 'XX' is not a language code"},
               {"1 showtext JP menuPlai\n", "script:1: showtext: 'menuPlai' is not a text key"},
               {"1 showtext\n", "script:1: 'showtext' takes"}};
  for (const Case& c : cases) {
    const GameRun bad = Start("English", c.line);
    EXPECT_EQ(bad.exitStatus, 2) << c.line;
    EXPECT_NE(bad.stderrText.find(c.error), std::string::npos) << bad.stderrText;
  }
}

}  // namespace
}  // namespace qm::test

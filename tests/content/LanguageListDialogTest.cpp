// The language list of the main scene as a player sees it: opened from the settings dialog's
// language row, a row per language with its flag, a press that switches the language, relabels
// the settings dialog and closes the list. Pictures are written to the build folder (language-list-*.png) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../engine/ui/SoftwareCanvas.h"
#include "ProfileFixture.h"
#include "content/Content.h"
#include "engine/render/Png.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/core/ProfileKeys.h"
#include "game/core/SaveLoadData.h"
#include "game/text/AllLanguages.h"

namespace qm::test {
namespace {

constexpr Vec2 kScreen{480, 800};
constexpr int kGerman = 3;
constexpr const char* kDialog = "MainGame/DialogCanvas/MesListLanguage";
constexpr const char* kSettingsButton = "MainGame/UI/ContainMainGame/ContainUIMenu/ButtonSetting";
constexpr const char* kRow = "MainGame/DialogCanvas/MesSetting/Box/RowLanguage";
constexpr const char* kEntry = "MainGame/DialogCanvas/MesSetting/Box/RowLanguage/Value";
constexpr const char* kRows = "MainGame/DialogCanvas/MesListLanguage/Box/Scroll/Viewport/Content";

class LanguageListDialogTest : public ProfileFixture {
 protected:
  // Starts the game and runs it into the main scene, its opening fade finished.
  void Launch() {
    canvas_ = std::make_unique<SoftwareCanvas>(kScreen);
    content::RegisterContent(engine());
    engine().LoadSceneNow(content::kStartScene);
    for (int i = 0; i < 600 && engine().activeScene() != content::kMainScene; ++i) Run(0.1);
    ASSERT_EQ(engine().activeScene(), content::kMainScene);
    Run(1.5);
    ASSERT_TRUE(Click(kSettingsButton));
    Run(0.5);
  }
  void Run(double seconds) {
    const double until = engine().time().time + seconds - 1e-9;
    while (engine().time().time < until) engine().Frame(0.05);
  }
  // Draws the next frame in pixels (the frames before are drawn to a recording canvas only,
  // which is much quicker).
  void Look() {
    ui::UiSystem& ui = ui::UiSystem::Of(engine());
    ui.SetTarget(canvas_.get());
    engine().Frame(0.05);
    ui.SetTarget(nullptr);
  }
  GameObject& Object(const std::string& path) {
    GameObject* object = engine().FindPath(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  bool Click(const std::string& path) { return Object(path).GetComponent<ui::Button>()->Click(); }
  ui::Text& EntryLabel() { return *Object(std::string(kRow) + "/Label").GetComponent<ui::Text>(); }
  ui::Text& EntryValue() { return *Object(std::string(kEntry) + "/Text").GetComponent<ui::Text>(); }
  void Picture(const std::string& name) {
    const char* dir = std::getenv("QM_BUILD_DIR");
    const std::string path = std::string(dir ? dir : ".") + "/" + name;
    PixelImage image;
    image.width = static_cast<int>(kScreen.x);
    image.height = static_cast<int>(kScreen.y);
    image.rgba = canvas_->Rgba8();
    std::string error;
    EXPECT_TRUE(WritePng(path, image, &error)) << error;
  }
  // A point down the middle of the language row's flag, `fromTop` of its height from its top.
  Color EntryFlag(float fromTop) {
    const RectF flag = Object(std::string(kEntry) + "/Flag").GetComponent<ui::RectTransform>()->screenRect();
    return canvas_->At(static_cast<int>(flag.x + flag.width / 2),
                       static_cast<int>(flag.y + flag.height * (1.0f - fromTop)));
  }

  std::unique_ptr<SoftwareCanvas> canvas_;
};

TEST_F(LanguageListDialogTest, EntryOpensTheListOfEveryLanguageWithItsFlag) {
  Launch();
  Look();
  EXPECT_EQ(EntryLabel().text(), std::string(AllLanguages::menuLanguage[0]));
  EXPECT_EQ(EntryValue().text(), "EN");
  EXPECT_FALSE(Object(kDialog).activeSelf());
  const Color crossCentre = EntryFlag(0.5f);
  EXPECT_GT(crossCentre.r, 0.6f);  // the red cross of the English flag
  EXPECT_LT(crossCentre.g, 0.2f);

  ASSERT_TRUE(Click(kEntry));
  Run(0.5);
  Look();
  Picture("language-list-open.png");
  ASSERT_TRUE(Object(kDialog).activeSelf());
  GameObject& rows = Object(kRows);
  ASSERT_EQ(rows.childCount(), AllLanguages::languageCount);
  for (size_t i = 0; i < rows.childCount(); ++i) {
    GameObject& row = *rows.GetChild(i);
    const auto& name = *row.FindChild("Name")->GetComponent<ui::Text>();
    EXPECT_EQ(name.text(), std::string(AllLanguages::listLanguage[static_cast<int>(i)]));
    EXPECT_EQ(name.missingGlyphs(), 0) << name.text();
    EXPECT_TRUE(row.FindChild("Avatar")->GetComponent<ui::Image>()->sprite.valid()) << name.text();
    // Every row lies inside the list's viewport: the whole list is in view.
    const RectF view = Object("MainGame/DialogCanvas/MesListLanguage/Box/Scroll/Viewport")
                           .GetComponent<ui::RectTransform>()
                           ->screenRect();
    const RectF box = row.GetComponent<ui::RectTransform>()->screenRect();
    EXPECT_GE(box.y, view.y - 0.5f) << name.text();
    EXPECT_LE(box.y + box.height, view.y + view.height + 0.5f) << name.text();
  }
  // The Japanese row's flag: a red disc on white.
  const RectF japan = rows.GetChild(7)->FindChild("Avatar")->GetComponent<ui::RectTransform>()->screenRect();
  const Color disc =
      canvas_->At(static_cast<int>(japan.x + japan.width / 2), static_cast<int>(japan.y + japan.height / 2));
  const Color corner = canvas_->At(static_cast<int>(japan.x + 2), static_cast<int>(japan.y + 2));
  EXPECT_GT(disc.r, 0.6f);
  EXPECT_LT(disc.g, 0.2f);
  EXPECT_GT(corner.g, 0.9f);
}

TEST_F(LanguageListDialogTest, PressingALanguageSwitchesSavesAndRelabelsTheVisibleEntry) {
  Launch();
  ASSERT_TRUE(Click(kEntry));
  Run(0.5);
  CaptureEvents();
  ASSERT_TRUE(Click(std::string(kRows) + "/ItemDE"));
  EXPECT_EQ(Modules::indexLanguage, kGerman);
  EXPECT_EQ(SaveLoadData::LoadData(profile_key::kSaveSetLanguage), "DE");
  const std::vector<std::string> saved = SavedKeys();
  EXPECT_NE(std::find(saved.begin(), saved.end(), "SaveSetLanguage"), saved.end());
  Run(0.5);
  Look();
  Picture("language-list-german.png");
  EXPECT_FALSE(Object(kDialog).activeSelf()) << "the list closed";
  EXPECT_EQ(EntryLabel().text(), std::string(AllLanguages::menuLanguage[kGerman]));
  EXPECT_NE(EntryLabel().text(), std::string(AllLanguages::menuLanguage[0]));
  EXPECT_EQ(EntryLabel().font, TitleFontOf(kGerman));
  EXPECT_EQ(EntryValue().text(), "DE");
  // The entry now shows the German flag: black, red and gold from the top.
  EXPECT_LT(EntryFlag(0.15f).r, 0.1f);
  EXPECT_GT(EntryFlag(0.5f).r, 0.7f);
  EXPECT_LT(EntryFlag(0.5f).g, 0.1f);
  EXPECT_GT(EntryFlag(0.85f).g, 0.7f);

  // Opened again, the list's title is German.
  ASSERT_TRUE(Click(kEntry));
  Run(0.5);
  EXPECT_EQ(Object("MainGame/DialogCanvas/MesListLanguage/Box/TextTitle").GetComponent<ui::Text>()->text(),
            std::string(AllLanguages::menuLanguage[kGerman]));
  EXPECT_EQ(Object(kRows).childCount(), AllLanguages::languageCount);
}

TEST_F(LanguageListDialogTest, CloseButtonClosesWithoutChangingTheLanguage) {
  Launch();
  ASSERT_TRUE(Click(kEntry));
  Run(0.5);
  CaptureEvents();
  ASSERT_TRUE(Click("MainGame/DialogCanvas/MesListLanguage/Box/ButtonClose"));
  Run(0.5);
  EXPECT_FALSE(Object(kDialog).activeSelf());
  EXPECT_EQ(Modules::indexLanguage, 0);
  EXPECT_TRUE(SavedKeys().empty());
}

}  // namespace
}  // namespace qm::test

// The notice a player gets when the profile cannot be written: once, in their language, on the start
// scene and kept over the main scene, while the game goes on and keeps what was saved before.
#include <gtest/gtest.h>

#include <filesystem>

#include "DiskConditions.h"
#include "ProfileFixture.h"
#include "content/Content.h"
#include "engine/platform/Preferences.h"
#include "game/core/Modules.h"
#include "game/core/ProfileSaveNotice.h"
#include "game/core/SaveLoadData.h"
#include "game/text/AllLanguages.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

constexpr int kKorean = 8;

class SaveNoticeTest : public ProfileFixture {
 protected:
  SaveNoticeTest() { SaveLoadData::ForgetFailures(); }
  ~SaveNoticeTest() override { SaveLoadData::ForgetFailures(); }

  void Launch() {
    content::RegisterContent(engine());
    engine().LoadSceneNow(content::kStartScene);
    for (int i = 0; i < 600 && engine().activeScene() != content::kMainScene; ++i) Run(0.1);
    ASSERT_EQ(engine().activeScene(), content::kMainScene);
  }
  void Run(double seconds) {
    const double until = engine().time().unscaledTime + seconds - 1e-9;
    while (engine().time().unscaledTime < until) engine().Frame(0.05);
  }
  ProfileSaveNotice& Notice() {
    GameObject* canvas = engine().Find("SaveNotice");
    EXPECT_NE(canvas, nullptr);
    return *canvas->GetComponent<ProfileSaveNotice>();
  }
  int NoticesTold() const {
    int count = 0;
    for (const Json& e : events()) count += e["event"].AsString() == "save_notice";
    return count;
  }
  fs::path ProfileFile() const { return dataDir() / Preferences::kFileName; }
};

TEST_F(SaveNoticeTest, AnUnwritableProfileIsToldOnceInThePlayersLanguageAndNothingSavedIsLost) {
  device.systemLanguage = "Korean";
  Restart();
  Modules::LoadDataSave();
  Modules::totalCoin = 250;
  Modules::SaveCoin();
  ASSERT_FALSE(SaveLoadData::Failing());

  PermissionsApply permissions;  // root would write the read-only file regardless
  fs::permissions(ProfileFile(), fs::perms::owner_read);
  Restart();
  CaptureEvents();
  Launch();  // the launch counter's save fails on the start scene
  ASSERT_TRUE(SaveLoadData::Failing());
  EXPECT_EQ(Modules::indexLanguage, kKorean);
  EXPECT_EQ(Modules::totalCoin, 250);
  ASSERT_TRUE(Notice().Showing()) << "the notice stays up across the scene change";
  EXPECT_EQ(Notice().message->text(), std::string(AllLanguages::menuSaveFailed[kKorean]));
  EXPECT_EQ(Notice().message->missingGlyphs(), 0);
  EXPECT_EQ(NoticesTold(), 1);

  Run(Notice().showSeconds);
  EXPECT_FALSE(Notice().Showing());
  Modules::totalKey = 7;
  Modules::SaveKey();
  Run(0.5);
  EXPECT_EQ(NoticesTold(), 1) << "further failed saves are not told again";

  // Writable again: the next save writes what the failed ones kept.
  fs::permissions(ProfileFile(), fs::perms::owner_read | fs::perms::owner_write);
  Modules::totalCoin = 300;
  Modules::SaveCoin();
  EXPECT_FALSE(SaveLoadData::Failing());
  Restart();
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::totalCoin, 300);
  EXPECT_EQ(Modules::totalKey, 7);
  EXPECT_EQ(SaveLoadData::LoadInt("SaveTotalUseGame", 0), 1) << "the launch counted while read-only";
}

}  // namespace
}  // namespace qm::test

// The menu's "tap to play" line in the main scene: in the player's language, relabelled when the
// language changes, out of the way during a run.
#include <gtest/gtest.h>

#include "LaunchedGame.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"

namespace qm::test {
namespace {

constexpr const char* kCaption = "MainGame/UI/ContainMainGame/TextTapToPlay";

class TapToPlayCaptionTest : public LaunchedGame {
 protected:
  GameObject& Caption() {
    GameObject* object = engine().FindPath(kCaption);
    EXPECT_NE(object, nullptr);
    return *object;
  }
  const ui::Text& CaptionText() { return *Caption().GetComponent<ui::Text>(); }
};

TEST_F(TapToPlayCaptionTest, FollowsTheLanguageAndHidesDuringARun) {
  Launch();
  EXPECT_TRUE(Caption().activeInHierarchy());
  EXPECT_EQ(CaptionText().text(), std::string(AllLanguages::menuTapToPlay[0]));
  constexpr int kJapanese = 7;
  Modules::indexLanguage = kJapanese;
  Run(0.1);
  EXPECT_EQ(CaptionText().text(), std::string(AllLanguages::menuTapToPlay[kJapanese]));
  EXPECT_EQ(CaptionText().font, TitleFontOf(kJapanese));
  EXPECT_EQ(CaptionText().missingGlyphs(), 0);
  Modules::statusGame = StatusGame::play;
  Run(0.1);
  EXPECT_FALSE(Caption().activeInHierarchy()) << "a run hides the caption";
}

}  // namespace
}  // namespace qm::test

// The missions and challenge dialogs as the main scene builds them: in every interface language
// each text fits its box without a missing glyph, with a record and in the empty state, and
// pictures of both with a record are written for English and Arabic (mission-dialog-*.png and
// challenge-dialog-*.png in the build folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CanvasPictures.h"
#include "content/icons/ItemIcons.h"
#include "content/missions/MissionDialogs.h"
#include "content/models/track/PickupModels.h"
#include "content/scenes/SceneUi.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Modules.h"
#include "game/missions/ChallengeController.h"
#include "game/missions/MissionsController.h"
#include "game/text/AllLanguages.h"

namespace qm::test {
namespace {

// Builds just the banners and the two dialogs on a 480 by 800 canvas, without launching the game.
// Show puts a dialog into a chosen state and language and runs frames, after which the tests
// measure its texts, compare positions or write a picture.
class MissionDialogsTest : public ::testing::Test {
 protected:
  MissionDialogsTest() : canvas_({480, 800}) {
    // Modules is shared by all tests in the process and the lines below append to its lists, so
    // leftovers from an earlier test would lengthen them.
    Modules::ResetToDefaults();
    engine_.MakeCurrent();
    ui::UiSystem::Of(engine_).SetTarget(&canvas_);
    // Measuring texts needs layout but no pixels, so drawing stays off until WritePicture turns it
    // on for one frame.
    canvas_.rasterize = false;
    content::RegisterItemIcons(engine_);
    // Icon and model are paired by the same index, so both must come from one pass over the
    // mission items.
    for (int i = 0; i < content::models::kMissionItemCount; ++i)
      Modules::listMissions.push_back({content::MissionItemIconName(i), content::models::MissionItemTemplate(i)});
    Modules::listIconBonus = content::RewardIcons();
    GameObject& ui = content::MakeCanvas(engine_, "UI", 0);
    page_ = &content::MakeStretched(engine_, "CamContent", ui);
    content::AddMissionBanners(engine_, *page_);
    content::AddMissionDialogs(engine_, *page_, ui);
  }
  // The destructor body runs before the members are destroyed, so Modules lets go of the scene's
  // objects while the engine still exists.
  ~MissionDialogsTest() override { Modules::ResetToDefaults(); }

  // Shows the dialog with the record (or, with an empty record, the empty state) in a language.
  GameObject& Show(RecordDialog& dialog, GameObject& box, const std::string& record, int language) {
    // The language has to be set before UpdateLanguage, which fills the dialog's fixed texts from
    // it.
    Modules::indexLanguage = language;
    dialog.UpdateLanguage();
    if (record.empty()) {
      dialog.HandleFailLoad();
    } else {
      // Undoes the empty state by hand. The same dialog may just have been shown without a record,
      // which leaves the content hidden and the "nothing here" text visible.
      dialog.parentContent.get()->SetActive(true);
      dialog.textNoContent.get()->gameObject().SetActive(false);
      dialog.SetValueContent(record);
    }
    box.SetActive(true);
    engine_.Frame(0.5);  // the opening animation has ended and the layout settled
    engine_.Frame(0.5);
    return box;
  }

  // Glyph and fit results come from each text's latest layout, so the box must have been through
  // Show's frames first.
  void ExpectTextsFit(GameObject& box, const std::string& what) {
    for (ui::Text* t : box.GetComponentsInChildren<ui::Text>()) {
      EXPECT_EQ(t->missingGlyphs(), 0) << what << " " << t->gameObject().Path() << ": " << t->text();
      EXPECT_TRUE(t->lastLayout().fits) << what << " " << t->gameObject().Path() << ": " << t->text();
    }
  }

  void WritePicture(const std::string& name) {
    canvas_.rasterize = true;
    // The canvas is cleared to a plain colour first, as no game scene is drawn behind the dialog
    // and an earlier picture would otherwise remain.
    canvas_.Clear({0.25f, 0.45f, 0.6f, 1});
    engine_.Frame(0.02);
    canvas_.rasterize = false;
    WritePng(canvas_, name);
  }

  // The controllers sit on the page, not on the boxes they open; each points to its box through
  // messageBox.
  MissionsController& Missions() { return *page_->GetComponent<MissionsController>(); }
  ChallengeController& Challenge() { return *page_->GetComponent<ChallengeController>(); }

  // Declared before the engine because members are destroyed in reverse order: the engine, which
  // holds a pointer to this canvas as its drawing target, goes first.
  SoftwareCanvas canvas_;
  Engine engine_;
  GameObject* page_ = nullptr;
};

TEST_F(MissionDialogsTest, AreRegisteredWithTheirControllersOnThePage) {
  ASSERT_TRUE(Modules::missionsBox.get());
  ASSERT_TRUE(Modules::challengeBox.get());
  EXPECT_FALSE(Modules::missionsBox.get()->activeSelf());
  EXPECT_EQ(Missions().messageBox.get(), Modules::missionsBox.get());
  EXPECT_EQ(Challenge().messageBox.get(), Modules::challengeBox.get());
  ASSERT_TRUE(Modules::panelMissions.get() && Modules::panelChallenge.get() && Modules::panelBonus.get());
  EXPECT_TRUE(Modules::panelMissions.get()->FindDescendant("IconMissions"));
  EXPECT_TRUE(Modules::panelChallenge.get()->FindPath("Content/Text"));
  EXPECT_EQ(Modules::panelBonus.get()->GetChild(1)->childCount(), 3u);
}

TEST_F(MissionDialogsTest, EveryTextFitsInEveryLanguage) {
  for (int language = 0; language < static_cast<int>(kLanguageCount); ++language) {
    const std::string code(AllLanguages::listLangShort[static_cast<size_t>(language)]);
    // Uses larger numbers than the picture test's record, 20 and 1000 against 5 and 150, so the
    // wider texts are the ones measured.
    ExpectTextsFit(Show(Missions(), *Modules::missionsBox.get(), "M14;1;4;20;0;1000", language), "missions " + code);
    ExpectTextsFit(Show(Missions(), *Modules::missionsBox.get(), "", language), "no missions " + code);
    ExpectTextsFit(Show(Challenge(), *Modules::challengeBox.get(), "C27;1;SNEAKERSHOES;1;2,5", language),
                   "challenge " + code);
    ExpectTextsFit(Show(Challenge(), *Modules::challengeBox.get(), "", language), "no challenge " + code);
    // Closes both boxes so that the next language opens them afresh.
    Modules::missionsBox.get()->SetActive(false);
    Modules::challengeBox.get()->SetActive(false);
  }
}

TEST_F(MissionDialogsTest, PicturesWithARecordInEnglishAndArabic) {
  for (int language : {0, 6}) {
    const std::string code(AllLanguages::listLangShort[static_cast<size_t>(language)]);
    // On the Arabic pass the challenge dialog is still open from the English one and would appear
    // in the mission picture.
    Modules::challengeBox.get()->SetActive(false);
    Show(Missions(), *Modules::missionsBox.get(), "M03;1;2;5;0;150", language);
    WritePicture("mission-dialog-" + code + ".png");
    Modules::missionsBox.get()->SetActive(false);
    Show(Challenge(), *Modules::challengeBox.get(), "C01;1;RUN;1;2,5", language);
    WritePicture("challenge-dialog-" + code + ".png");
  }
  EXPECT_TRUE(Missions().iconRequire.get()->sprite.valid());
  EXPECT_TRUE(Missions().iconResult.get()->sprite.valid());
}

TEST_F(MissionDialogsTest, ArabicReadsTheMissionFromTheRight) {
  // Generic because icons and numbers are held by different reference types. That makes the call
  // dependent on the argument's type, hence the template keyword before GetComponent.
  auto x = [](const auto& ref) {
    return ref.get()->gameObject().template GetComponent<ui::RectTransform>()->anchoredPosition().x;
  };
  Show(Missions(), *Modules::missionsBox.get(), "M03;1;2;5;0;150", 0);
  EXPECT_LT(x(Missions().iconRequire), x(Missions().iconResult));
  EXPECT_LT(x(Missions().numRequire), x(Missions().numResult));
  // The same record as before, so the language alone can account for the swapped order.
  Show(Missions(), *Modules::missionsBox.get(), "M03;1;2;5;0;150", 6);
  EXPECT_GT(x(Missions().iconRequire), x(Missions().iconResult));
  EXPECT_GT(x(Missions().numRequire), x(Missions().numResult));
  // A negative x scale mirrors the arrow, so it still points from the requirement to the reward.
  EXPECT_LT(Missions().arrow.get()->transform().localScale().x, 0.0f);
}

TEST_F(MissionDialogsTest, EveryRewardKindHasARegisteredIcon) {
  // Fixes the count first, since the loop would pass on an empty list.
  ASSERT_EQ(Modules::listIconBonus.size(), 5u);
  for (const SpriteRef& icon : Modules::listIconBonus) EXPECT_TRUE(ui::IconLibrary::Of(engine_).Has(icon)) << icon;
}

}  // namespace
}  // namespace qm::test

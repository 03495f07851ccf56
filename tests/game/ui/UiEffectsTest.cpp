// The small interface effects: texts that follow the side their language reads from, labels
// whose background grows with the text, pages that ease in, buttons whose shadow meets the page
// while pressed.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropShadow.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/ui/AutoScaleUILabel.h"
#include "game/ui/ButtonPop.h"
#include "game/ui/FollowReadingDirection.h"
#include "game/ui/PageFadeIn.h"

namespace qm {
namespace {

// The component rewrites the alignment of the text beside it whenever the language index calls for
// it; index 6 is the one that mirrors. The language changes while the objects live, and one frame
// is enough to follow.
TEST(ReadingDirection, ArabicSwapsLeftAndRightAndEveryOtherLanguageKeepsThem) {
  Engine engine;
  engine.MakeCurrent();
  Modules::ResetToDefaults();
  GameObject& object = engine.CreateObject("Name");
  auto& text = object.AddComponent<ui::Text>();
  text.alignment = ui::TextAnchor::MiddleLeft;
  object.AddComponent<FollowReadingDirection>();
  GameObject& centred = engine.CreateObject("Title");
  auto& title = centred.AddComponent<ui::Text>();
  title.alignment = ui::TextAnchor::UpperCenter;
  centred.AddComponent<FollowReadingDirection>();
  // Index 6 is left once for 7 and once for 0, so the left alignment has to come back whichever
  // language follows.
  const std::pair<int, ui::TextAnchor> steps[] = {{0, ui::TextAnchor::MiddleLeft},
                                                  {6, ui::TextAnchor::MiddleRight},
                                                  {7, ui::TextAnchor::MiddleLeft},
                                                  {6, ui::TextAnchor::MiddleRight},
                                                  {0, ui::TextAnchor::MiddleLeft}};
  for (auto [language, expected] : steps) {
    Modules::indexLanguage = language;
    engine.Frame(0.02);
    EXPECT_EQ(text.alignment, expected) << language;
    // A centred anchor has no side to swap, so it must come through the mirrored steps unchanged
    // too.
    EXPECT_EQ(title.alignment, ui::TextAnchor::UpperCenter) << "centred texts stay centred";
  }
  EXPECT_TRUE(FollowReadingDirection::ReadsFromRight(6));
  // An index below the first language counts as reading from the left.
  EXPECT_FALSE(FollowReadingDirection::ReadsFromRight(-1));
  Modules::ResetToDefaults();
}

TEST(AutoScaleLabel, TheBackgroundGrowsByCharactersAndTheTextKeepsItsMargin) {
  Engine engine;
  engine.MakeCurrent();
  GameObject& back = engine.CreateObject("Back");
  auto& backRect = back.AddComponent<ui::RectTransform>();
  // The background is 120 wide and the label inside it 100; that difference of 20 is the margin to
  // be kept at each new width.
  backRect.SetSizeDelta({120, 40});
  GameObject& label = engine.CreateObject("Label", &back);
  label.AddComponent<ui::RectTransform>().SetSizeDelta({100, 40});
  auto& text = label.AddComponent<ui::Text>();
  auto& scale = label.AddComponent<AutoScaleUILabel>();
  scale.background = &backRect;
  text.SetText("twelve chars");
  engine.Frame(0.02);
  // Both expected widths fit 100 plus 7 for each character: 12 characters give 184 here, and 5
  // give 135 below.
  EXPECT_FLOAT_EQ(backRect.sizeDelta().x, 184.0f);
  EXPECT_FLOAT_EQ(label.GetComponent<ui::RectTransform>()->sizeDelta().x, 164.0f) << "20 units of margin kept";
  EXPECT_FLOAT_EQ(backRect.sizeDelta().y, 40.0f);
  text.SetText("ハイスコア");  // five characters, fifteen bytes
  engine.Frame(0.02);
  // Counting bytes would give 100 + 15 * 7 = 205. The width also shrinks from 184, so it is worked
  // out afresh for each text and not added to the last one.
  EXPECT_FLOAT_EQ(backRect.sizeDelta().x, 135.0f);
}

TEST(PageFadeIn, EachShowingEasesInFromClearAndAHiddenPageIsLeftWhole) {
  Engine engine;
  engine.MakeCurrent();
  GameObject& page = engine.CreateObject("Page");
  // Hidden before the component is added, so the first SetActive(true) below counts as a showing.
  page.SetActive(false);
  page.AddComponent<PageFadeIn>().seconds = 0.2f;
  // The second round proves that alpha starts from 0 again after a fade that ended at 1.
  for (int showing = 0; showing < 2; ++showing) {
    page.SetActive(true);
    // The test adds no CanvasGroup itself; PageFadeIn has to supply it by the time the page is
    // active.
    auto* group = page.GetComponent<ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Checked before a frame has run: the page must be clear at once, or it would flash at full
    // strength first.
    EXPECT_EQ(group->alpha, 0.0f) << "showing " << showing;
    std::vector<float> alphas;
    // Frame i ends at (i + 1) * 0.02 s, so index 9 is the end of the 0.2 s fade, and the two
    // frames after it must stay at 1.
    for (int frame = 0; frame < 12; ++frame) {
      engine.Frame(0.02);
      alphas.push_back(group->alpha);
    }
    for (size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]) << "frame " << i;
    // Slow at both ends: the first and last steps are smaller than the one in the middle.
    EXPECT_LT(alphas[0], alphas[5] - alphas[4]);
    EXPECT_LT(alphas[9] - alphas[8], alphas[5] - alphas[4]);
    EXPECT_EQ(alphas.back(), 1.0f);
    page.SetActive(false);
  }
  page.SetActive(true);
  // A quarter of the way through the fade.
  engine.Frame(0.05);
  page.SetActive(false);
  EXPECT_EQ(page.GetComponent<ui::CanvasGroup>()->alpha, 1.0f) << "hidden half-way, not left faded";
}

// Pressing shrinks the button to pressedScale and lowers the shadow's lift; letting go brings both
// back to 1 over later frames.
TEST(ButtonPop, APressedButtonSinksWithItsShadowLoweredAndBothComeBack) {
  Engine engine;
  engine.MakeCurrent();
  GameObject& button = engine.CreateObject("Button");
  button.AddComponent<ui::RectTransform>().SetSizeDelta({100, 40});
  button.AddComponent<ui::Image>();
  auto& shadow = button.AddComponent<ui::DropShadow>();
  auto& press = button.AddComponent<ui::Button>();
  auto& pop = button.AddComponent<ButtonPop>();
  // One frame unpressed, so the press starts from the resting state.
  engine.Frame(0.02);
  ui::PointerEvent event;
  press.OnPointerDown(event);
  engine.Frame(0.02);
  EXPECT_LT(shadow.lift, 0.5f);
  EXPECT_FLOAT_EQ(button.transform().localScale().x, pop.pressedScale);
  press.OnPointerUp(event);
  for (int i = 0; i < 20; ++i) engine.Frame(0.02);
  // Compared exactly: after 0.4 s the lift has to land on 1, not just come close to it.
  EXPECT_EQ(shadow.lift, 1.0f);
  EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace qm

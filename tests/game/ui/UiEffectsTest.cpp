// The small interface effects: texts that follow the side their language reads from, and labels
// whose background grows with the text.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/ui/AutoScaleUILabel.h"
#include "game/ui/FollowReadingDirection.h"

namespace qm {
namespace {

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
  const std::pair<int, ui::TextAnchor> steps[] = {{0, ui::TextAnchor::MiddleLeft},
                                                  {6, ui::TextAnchor::MiddleRight},
                                                  {7, ui::TextAnchor::MiddleLeft},
                                                  {6, ui::TextAnchor::MiddleRight},
                                                  {0, ui::TextAnchor::MiddleLeft}};
  for (auto [language, expected] : steps) {
    Modules::indexLanguage = language;
    engine.Frame(0.02);
    EXPECT_EQ(text.alignment, expected) << language;
    EXPECT_EQ(title.alignment, ui::TextAnchor::UpperCenter) << "centred texts stay centred";
  }
  EXPECT_TRUE(FollowReadingDirection::ReadsFromRight(6));
  EXPECT_FALSE(FollowReadingDirection::ReadsFromRight(-1));
  Modules::ResetToDefaults();
}

TEST(AutoScaleLabel, TheBackgroundGrowsByCharactersAndTheTextKeepsItsMargin) {
  Engine engine;
  engine.MakeCurrent();
  GameObject& back = engine.CreateObject("Back");
  auto& backRect = back.AddComponent<ui::RectTransform>();
  backRect.SetSizeDelta({120, 40});
  GameObject& label = engine.CreateObject("Label", &back);
  label.AddComponent<ui::RectTransform>().SetSizeDelta({100, 40});
  auto& text = label.AddComponent<ui::Text>();
  auto& scale = label.AddComponent<AutoScaleUILabel>();
  scale.background = &backRect;
  text.SetText("twelve chars");
  engine.Frame(0.02);
  EXPECT_FLOAT_EQ(backRect.sizeDelta().x, 184.0f);
  EXPECT_FLOAT_EQ(label.GetComponent<ui::RectTransform>()->sizeDelta().x, 164.0f) << "20 units of margin kept";
  EXPECT_FLOAT_EQ(backRect.sizeDelta().y, 40.0f);
  text.SetText("ハイスコア");  // five characters, fifteen bytes
  engine.Frame(0.02);
  EXPECT_FLOAT_EQ(backRect.sizeDelta().x, 135.0f);
}

}  // namespace
}  // namespace qm

// Texts follow the side their language reads from, and come back when the language changes again.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/ui/FollowReadingDirection.h"

namespace qm {
namespace {

// Switches the static Modules::indexLanguage and checks, one frame later, that
// FollowReadingDirection has mirrored a left-aligned text for language 6, restored it for the
// others tried, and left a centred title alone.
TEST(ReadingDirection, ArabicSwapsLeftAndRightAndEveryOtherLanguageKeepsThem) {
  Engine engine;
  engine.MakeCurrent();
  Modules::ResetToDefaults();
  GameObject& object = engine.CreateObject("Name");
  auto& text = object.AddComponent<ui::Text>();
  // The alignment is set before the component is added, so left is the side it has to come back
  // to.
  text.alignment = ui::TextAnchor::MiddleLeft;
  object.AddComponent<FollowReadingDirection>();
  GameObject& centred = engine.CreateObject("Title");
  auto& title = centred.AddComponent<ui::Text>();
  title.alignment = ui::TextAnchor::UpperCenter;
  centred.AddComponent<FollowReadingDirection>();
  // Language 6 comes up twice, with a return to left after each, so a swap that is not undone or
  // works only once would fail.
  const std::pair<int, ui::TextAnchor> steps[] = {{0, ui::TextAnchor::MiddleLeft},
                                                  {6, ui::TextAnchor::MiddleRight},
                                                  {7, ui::TextAnchor::MiddleLeft},
                                                  {6, ui::TextAnchor::MiddleRight},
                                                  {0, ui::TextAnchor::MiddleLeft}};
  for (auto [language, expected] : steps) {
    Modules::indexLanguage = language;
    // Nobody tells the component about the change; it has to notice the new index during this
    // frame.
    engine.Frame(0.02);
    EXPECT_EQ(text.alignment, expected) << language;
    EXPECT_EQ(title.alignment, ui::TextAnchor::UpperCenter) << "centred texts stay centred";
  }
  EXPECT_TRUE(FollowReadingDirection::ReadsFromRight(6));
  // An index below zero counts as reading from the left.
  EXPECT_FALSE(FollowReadingDirection::ReadsFromRight(-1));
  Modules::ResetToDefaults();
}

}  // namespace
}  // namespace qm

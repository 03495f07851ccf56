#pragma once
// The pieces every full-screen page of the menu shares: the page container with its "MainCamera"
// child (which carries the page's component), the counters bar along the top, the buttons along
// the bottom, labels that shrink to fit, buttons that pop when pressed and the scrolling list.
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qm::content {

namespace page_style {
inline constexpr Color kBackground{0.07f, 0.11f, 0.2f, 1.0f};
inline constexpr Color kBackgroundTop{0.13f, 0.21f, 0.36f, 1.0f};  // the page's gradient, at the top
inline constexpr Color kPanel{0.13f, 0.19f, 0.31f, 1.0f};
inline constexpr Color kCard{0.18f, 0.25f, 0.39f, 1.0f};
inline constexpr Color kAccent{0.98f, 0.69f, 0.13f, 1.0f};
inline constexpr Color kPlay{0.26f, 0.76f, 0.36f, 1.0f};
inline constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kSoftText{0.78f, 0.84f, 0.93f, 1.0f};
inline constexpr Color kError{1.0f, 0.36f, 0.32f, 1.0f};
}  // namespace page_style

// A hidden page under `canvas`: a backdrop that takes every press, and its "MainCamera" child.
struct Page {
  GameObject& root;
  GameObject& camera;  // "MainCamera"
};
Page MakePage(Engine& engine, GameObject& canvas, std::string name);

// A text that keeps to one line and shrinks (down to minSize) rather than overflow its box.
ui::Text& FitLabel(GameObject& object, int fontSize, ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter,
                   Color color = page_style::kText);
// A text that wraps and shrinks to fit its box.
ui::Text& FitParagraph(GameObject& object, int fontSize, ui::TextAnchor alignment = ui::TextAnchor::UpperLeft,
                       Color color = page_style::kSoftText);
// An icon from the shop's icon library.
ui::Image& AddIcon(Engine& engine, GameObject& object, std::string_view icon);

// A pressable button that sends `message` to `receiver` (null: the button's own object) and pops (scales) while
// pressed, with a label child "Text" (and an icon child "Icon" when `icon` is not empty).
struct MadeButton {
  GameObject& object;
  ui::Image& image;
  ui::Text& label;
};
MadeButton MakeButton(Engine& engine, std::string name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 position,
                      Color color, GameObject* receiver, std::string message, std::string_view icon = {},
                      MessageArg arg = {});

// The counters along the top: coins, keys and the best score (the last with the count-up effect).
struct CounterBar {
  ui::Text& coins;
  ui::Text& keys;
  ui::Text& best;
};
CounterBar MakeCounterBar(Engine& engine, GameObject& page, bool withBest);

// The ways out along the bottom: home, the leaderboard and play, sending ButtonGoHomeClick,
// ButtonRankClick and ButtonPlayClick to the page's component.
struct BottomBar {
  GameObject& rank;
  ui::Text& play;
};
BottomBar MakeBottomBar(Engine& engine, const Page& page);

// A studio far below the track, where no run camera looks: a camera at `at` films whatever stands
// there into the picture shown by a RawImage on `view` (of the view's size). Hidden: the page shows
// it while it is open.
GameObject& MakeStudio(Engine& engine, std::string name, GameObject& root, GameObject& view, Vec2 size, Vec3 at);

}  // namespace qm::content

#pragma once
// Small builders for the scenes' interface objects: a canvas, a rectangle with an image or a text.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace qm::content {

// The dialogs' colours: the backdrop that dims the page below and the box.
inline constexpr Color kDialogDim{0.0f, 0.0f, 0.0f, 0.62f};
inline constexpr Color kDialogBox{0.13f, 0.20f, 0.32f, 1.0f};

GameObject& MakeCanvas(Engine& engine, std::string name, int sortingOrder, GameObject* parent = nullptr);
// An element with a rect transform placed at `anchor` (fractions of the parent), of `size`.
GameObject& MakeRect(Engine& engine, std::string name, GameObject& parent, Vec2 anchor, Vec2 size,
                     Vec2 position = {0, 0});
// An element stretched over its parent.
GameObject& MakeStretched(Engine& engine, std::string name, GameObject& parent);
ui::Image& AddImage(GameObject& object, Color color);
ui::Text& AddText(GameObject& object, std::string text, int fontSize, Color color);
// A scrolling list filling `area` (which should take presses, so drags anywhere on it scroll): a
// masked viewport, the content that grows with its entries (a column when `vertical`, else a row)
// and the scroll view. Returns the content, where the entries go.
GameObject& MakeScrollList(Engine& engine, GameObject& area, bool vertical, ui::Padding padding, float spacing);
// The white cross of the dialogs' close buttons (drawn once per engine).
ui::Sprite CloseIcon(Engine& engine);

}  // namespace qm::content

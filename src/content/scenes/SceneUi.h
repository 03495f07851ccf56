#pragma once
// Small builders for the scenes' interface objects: a canvas, a rectangle with an image or a text.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qm::content {

GameObject& MakeCanvas(Engine& engine, std::string name, int sortingOrder, GameObject* parent = nullptr);
// An element with a rect transform placed at `anchor` (fractions of the parent), of `size`.
GameObject& MakeRect(Engine& engine, std::string name, GameObject& parent, Vec2 anchor, Vec2 size,
                     Vec2 position = {0, 0});
// An element stretched over its parent.
GameObject& MakeStretched(Engine& engine, std::string name, GameObject& parent);
ui::Image& AddImage(GameObject& object, Color color);
ui::Text& AddText(GameObject& object, std::string text, int fontSize, Color color);

}  // namespace qm::content

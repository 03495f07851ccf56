#include "content/scenes/SceneUi.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace qm::content {

GameObject& MakeCanvas(Engine& engine, std::string name, int sortingOrder, GameObject* parent) {
  GameObject& canvas = engine.CreateObject(std::move(name), parent);
  canvas.AddComponent<ui::RectTransform>();
  canvas.AddComponent<ui::Canvas>().sortingOrder = sortingOrder;
  return canvas;
}

GameObject& MakeRect(Engine& engine, std::string name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 position) {
  GameObject& o = engine.CreateObject(std::move(name), &parent);
  o.AddComponent<ui::RectTransform>().Place(anchor, size, position);
  return o;
}

GameObject& MakeStretched(Engine& engine, std::string name, GameObject& parent) {
  GameObject& o = engine.CreateObject(std::move(name), &parent);
  o.AddComponent<ui::RectTransform>().Stretch();
  return o;
}

ui::Image& AddImage(GameObject& object, Color color) {
  auto& image = object.AddComponent<ui::Image>();
  image.color = color;
  image.raycastTarget = false;
  return image;
}

ui::Text& AddText(GameObject& object, std::string text, int fontSize, Color color) {
  auto& t = object.AddComponent<ui::Text>();
  t.SetText(std::move(text));
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = ui::TextAnchor::MiddleCenter;
  t.raycastTarget = false;
  return t;
}

}  // namespace qm::content

/*
 * Creates the interface objects the scene builders share and returns each one, so the caller can
 * adjust it further. The rectangle makers create a child object, while AddImage and AddText put a
 * graphic on an existing one. MakeScrollList combines them into a content object that is sized by
 * its entries and moves behind a mask.
 */
#include "content/scenes/SceneUi.h"

#include "engine/render/VectorArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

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
  // Off by default, so decoration does not take presses meant for what lies under it;
  // MakeScrollList turns it back on for its viewport.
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

GameObject& MakeScrollList(Engine& engine, GameObject& area, bool vertical, ui::Padding padding, float spacing) {
  GameObject& viewport = MakeStretched(engine, "Viewport", area);
  // The image gives the mask its shape and takes the drags; its white is not drawn.
  AddImage(viewport, Color(1, 1, 1, 1)).raycastTarget = true;
  viewport.AddComponent<ui::Mask>().showMaskGraphic = false;
  GameObject& content = engine.CreateObject("Content", &viewport);
  auto& rect = content.AddComponent<ui::RectTransform>();
  // A column hangs from the viewport's top edge at full width, a row starts at the left edge at
  // full height; the pivot on that edge makes the content grow away from it.
  rect.SetAnchors(vertical ? Vec2(0, 1) : Vec2(0, 0), vertical ? Vec2(1, 1) : Vec2(0, 1));
  rect.SetPivot(vertical ? Vec2(0.5f, 1) : Vec2(0, 0.5f));
  rect.SetSizeDelta({0, 0});
  ui::LayoutGroup* group = nullptr;
  if (vertical)
    group = &content.AddComponent<ui::VerticalLayoutGroup>();
  else
    group = &content.AddComponent<ui::HorizontalLayoutGroup>();
  group->padding = padding;
  group->spacing = spacing;
  group->childControlHeight = true;
  // Fits the scrolling axis only; across it, the anchors and zero size delta keep the viewport's
  // extent.
  auto& fitter = content.AddComponent<ui::ContentSizeFitter>();
  (vertical ? fitter.verticalFit : fitter.horizontalFit) = ui::ContentSizeFitter::Fit::PreferredSize;
  auto& scrolling = area.AddComponent<ui::ScrollRect>();
  scrolling.content = &rect;
  scrolling.viewport = viewport.GetComponent<ui::RectTransform>();
  scrolling.horizontal = !vertical;
  scrolling.vertical = vertical;
  return content;
}

ui::Sprite CloseIcon(Engine& engine) {
  constexpr const char* kCloseIcon = "IconClose";
  ui::IconLibrary& icons = ui::IconLibrary::Of(engine);
  if (!icons.Has(kCloseIcon)) {
    // Coordinates are fractions of a unit square: a 0.14 band becomes about 6.7 pixels thick at
    // 48.
    VectorArt cross(1, 1);
    cross.Band({0.2f, 0.2f}, {0.8f, 0.8f}, 0.14f, Color(1, 1, 1))
        .Band({0.2f, 0.8f}, {0.8f, 0.2f}, 0.14f, Color(1, 1, 1));
    icons.Register(kCloseIcon, RasterizeVectorArt(cross, 48, 48));
  }
  return icons.Find(kCloseIcon);
}

}  // namespace qm::content

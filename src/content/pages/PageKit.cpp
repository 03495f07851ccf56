/*
 * Assembles the parts that menu pages have in common: the page container, fitted texts, icons,
 * buttons, the counter and bottom bars, and the studio that films a character into a picture.
 * MakePage comes first, because it registers the icons that AddIcon looks up by name and creates
 * the "MainCamera" object to which the page's buttons send their messages. The larger pieces are
 * built from the smaller ones, so a change to FittingText or MakeButton reaches all the pages
 * using them. The returned structs hold references to scene objects and own nothing.
 */
#include "content/pages/PageKit.h"

#include <memory>

#include "content/pages/ShopIcons.h"
#include "content/scenes/SceneUi.h"
#include "content/skin/InterfaceSkin.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/ButtonPop.h"
#include "game/ui/EffectUpScore.h"
#include "game/ui/FollowReadingDirection.h"
#include "game/ui/PageFadeIn.h"

namespace qm::content {

using namespace page_style;

Page MakePage(Engine& engine, GameObject& canvas, std::string name) {
  // Needed before any AddIcon call on the page. Repeating it for each page costs little, since
  // names already registered are skipped.
  RegisterShopIcons(engine);
  GameObject& root = MakeStretched(engine, std::move(name), canvas);
  AddImage(root, kBackground).raycastTarget = true;
  // A little lighter at the top, as if lit from above, so the page is not one flat colour.
  auto& shade = root.AddComponent<ui::GradientEffect>();
  shade.startColor = kBackgroundTop;
  shade.endColor = kBackground;
  GameObject& camera = MakeStretched(engine, "MainCamera", root);
  root.AddComponent<PageFadeIn>();
  root.SetActive(false);
  return {root, camera};
}

namespace {

ui::Text& FittingText(GameObject& object, int fontSize, ui::TextAnchor alignment, Color color, bool wrap, int minSize) {
  ui::Text& text = AddText(object, "", fontSize, color);
  text.alignment = alignment;
  text.wrap = wrap;
  text.bestFit = true;
  text.minSize = minSize;
  // Only a text whose alignment changes when mirrored, such as left or right, needs to follow the
  // reading direction; a centred one is its own mirror image and gets no component.
  if (FollowReadingDirection::Mirrored(alignment) != alignment) object.AddComponent<FollowReadingDirection>();
  return text;
}

}  // namespace

ui::Text& FitLabel(GameObject& object, int fontSize, ui::TextAnchor alignment, Color color) {
  return FittingText(object, fontSize, alignment, color, false, 10);
}

ui::Text& FitParagraph(GameObject& object, int fontSize, ui::TextAnchor alignment, Color color) {
  return FittingText(object, fontSize, alignment, color, true, 9);
}

ui::Image& AddIcon(Engine& engine, GameObject& object, std::string_view icon) {
  // White leaves the icon's own colours as they were drawn.
  ui::Image& image = AddImage(object, Color(1, 1, 1, 1));
  image.sprite = ui::IconLibrary::Of(engine).Find(icon);
  image.preserveAspect = true;
  return image;
}

MadeButton MakeButton(Engine& engine, std::string name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 position,
                      Color color, GameObject* receiver, std::string message, std::string_view icon, MessageArg arg) {
  GameObject& object = MakeRect(engine, std::move(name), parent, anchor, size, position);
  ui::Image& image = AddImage(object, color);
  image.raycastTarget = true;
  auto& button = object.AddComponent<ui::Button>();
  button.onClick.AddMessage(receiver ? *receiver : object, std::move(message), std::move(arg));
  // The corner radius is capped at 30% of the height, so low buttons do not get corners too large
  // for them; a button 64 high allows at most 19.2.
  skin::StyleButton(object, image, std::min(skin::kRadius, size.y * 0.3f));
  // Icon and label are laid out from the height. At 64 the icon is 39.7 wide and starts at 16, so
  // it ends at 55.7; the label starts at 8 + 39.7 + 12.8 = 60.5, which leaves a gap of about 5.
  // Change these factors together.
  const float iconSide = icon.empty() ? 0.0f : size.y * 0.62f;
  if (!icon.empty()) {
    GameObject& glyph = MakeRect(engine, "Icon", object, {0, 0.5f}, {iconSide, iconSide}, {size.y * 0.25f, 0});
    AddIcon(engine, glyph, icon);
  }
  GameObject& text = engine.CreateObject("Text", &object);
  text.AddComponent<ui::RectTransform>().Stretch(8 + (icon.empty() ? 0 : iconSide + size.y * 0.2f), 2, 8, 2);
  // The label starts empty, and the caller sets its text through the returned reference. A height
  // of 64 gives font size 26, as the fraction is cut off.
  ui::Text& label = FitLabel(text, static_cast<int>(size.y * 0.42f));
  return {object, image, label};
}

CounterBar MakeCounterBar(Engine& engine, GameObject& page, bool withBest) {
  GameObject& bar = MakeRect(engine, "TopBar", page, {0.5f, 1}, {480, 56}, {0, -4});
  AddImage(bar, Color(0, 0, 0, 0.25f));
  auto counter = [&](std::string name, std::string_view icon, float x, float width) -> ui::Text& {
    GameObject& box = MakeRect(engine, std::move(name), bar, {0, 0.5f}, {width, 42}, {x, 0});
    skin::Panel(box, kPanel, skin::kRadius, skin::Depth::Raised);
    GameObject& glyph = MakeRect(engine, "Icon", box, {0, 0.5f}, {34, 34}, {4, 0});
    AddIcon(engine, glyph, icon);
    GameObject& value = engine.CreateObject("Value", &box);
    value.AddComponent<ui::RectTransform>().Stretch(42, 0, 8, 0);
    return FitLabel(value, 24, ui::TextAnchor::MiddleRight);
  };
  // The boxes fill the 480-wide bar with gaps of 8 and margins of 10: coins span 10 to 160, keys
  // 168 to 278 and best 286 to 470.
  ui::Text& coins = counter("Coins", icon::kCoin, 10, 150);
  ui::Text& keys = counter("Keys", icon::kKey, 168, 110);
  ui::Text& best = counter("Best", icon::kTrophy, 286, 184);
  if (withBest) {
    best.gameObject().AddComponent<EffectUpScore>().myText = &best;
  } else {
    // The counter is hidden, not left out, so the returned `best` reference is valid either way.
    // The parent is switched off because it holds the panel and the icon as well as the number.
    best.gameObject().parentObject()->SetActive(false);
  }
  return {coins, keys, best};
}

BottomBar MakeBottomBar(Engine& engine, const Page& page) {
  MakeButton(engine, "ButHome", page.root, {0, 0}, {96, 64}, {14, 20}, kPanel, &page.camera, "ButtonGoHomeClick",
             icon::kHome);
  MadeButton rank = MakeButton(engine, "ButRank", page.root, {0, 0}, {96, 64}, {120, 20}, kPanel, &page.camera,
                               "ButtonRankClick", icon::kTrophy);
  MadeButton play =
      MakeButton(engine, "ButPlay", page.root, {1, 0}, {220, 64}, {-14, 20}, kPlay, &page.camera, "ButtonPlayClick");
  return {rank.object, play.label};
}

GameObject& MakeStudio(Engine& engine, std::string name, GameObject& root, GameObject& view, Vec2 size, Vec3 at) {
  auto& picture = view.AddComponent<ui::RawImage>();
  picture.raycastTarget = false;
  // The picture and the camera below share this one texture: the camera renders into it and the
  // view shows it. The size is cut to whole pixels.
  picture.renderTexture = std::make_shared<RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y));
  GameObject& studio = engine.CreateObject(std::move(name), &root);
  studio.transform().SetPosition(at);
  GameObject& lens = engine.CreateObject("Camera", &studio);
  // The lens is placed relative to the studio, so moving the studio moves the camera with it.
  lens.transform().SetLocalPosition({0.0f, 1.3f, -5.2f});
  lens.transform().SetLocalEulerAngles({6.0f, 0.0f, 0.0f});
  auto& camera = lens.AddComponent<Camera>();
  camera.targetTexture = picture.renderTexture;
  camera.clearFlags = CameraClear::SolidColor;
  camera.backgroundColor = Color(0.11f, 0.17f, 0.29f, 1.0f);
  camera.fieldOfView = 40.0f;
  // The short range keeps the distant track out of the picture, as the studio stands thousands of
  // units away from it.
  camera.farClip = 40.0f;
  camera.depth = 5.0f;
  studio.SetActive(false);
  return studio;
}

}  // namespace qm::content

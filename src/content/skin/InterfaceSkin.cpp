/*
 * Gives images, panels and buttons their shared look. Round turns an image into a sliced copy of
 * one white disc, AddShadow keeps a single drop shadow per object, and Panel and StyleButton
 * combine the two. Calling them again on the same object restyles it instead of stacking
 * components.
 */
#include "content/skin/InterfaceSkin.h"

#include "engine/render/VectorArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/DropShadow.h"
#include "engine/ui/IconLibrary.h"
#include "game/ui/ButtonPop.h"

namespace qm::content::skin {

namespace {

constexpr const char* kDiscName = "SkinDisc";
constexpr int kDiscPixels = 128;                   // the disc's picture, square
constexpr float kDiscBorder = kDiscPixels / 2.0f;  // each corner is a quarter of it

struct ShadowLook {
  Vec2 offset;
  float softness;
  float alpha;
};
ShadowLook LookOf(Depth depth) {
  switch (depth) {
    case Depth::Flat:
      return {{0, 0}, 0, 0};
    case Depth::Raised:
      return {{0, -3}, 3, 0.32f};
    case Depth::Floating:
      return {{0, -8}, 9, 0.45f};
  }
  return {{0, 0}, 0, 0};
}

}  // namespace

ui::Sprite DiscSprite(Engine& engine) {
  ui::IconLibrary& icons = ui::IconLibrary::Of(engine);
  // Drawn only the first time an engine asks; later calls find the registered picture.
  if (!icons.Has(kDiscName)) {
    VectorArt art(1, 1);
    art.Circle({0.5f, 0.5f}, 0.5f, Color(1, 1, 1, 1));
    icons.Register(kDiscName, RasterizeVectorArt(art, kDiscPixels, kDiscPixels, 4));
  }
  return icons.Find(kDiscName);
}

ui::Image& Round(ui::Image& image, float radius) {
  image.sprite = DiscSprite(image.engine());
  image.type = ui::Image::Type::Sliced;
  image.sliceBorder = Vec4(kDiscBorder);
  // Scales the 64-pixel border down to the radius: 12 units give 64 / 12 = 5.33 pixels per unit.
  // The floor of 0.5 keeps a zero or negative radius from dividing by zero or flipping the sign.
  image.pixelsPerUnitMultiplier = kDiscBorder / (radius > 0.5f ? radius : 0.5f);
  return image;
}

void AddShadow(GameObject& object, Depth depth) {
  const ShadowLook look = LookOf(depth);
  auto* shadow = object.GetComponent<ui::DropShadow>();
  if (look.alpha <= 0) {
    // Switched off, not removed, so a later call with another depth can reuse it.
    if (shadow) shadow->SetEnabled(false);
    return;
  }
  if (!shadow) shadow = &object.AddComponent<ui::DropShadow>();
  shadow->SetEnabled(true);
  shadow->color = Color(0.01f, 0.03f, 0.09f, look.alpha);
  shadow->offset = look.offset;
  shadow->softness = look.softness;
  shadow->layers = 3;
}

ui::Image& Panel(GameObject& object, Color color, float radius, Depth depth) {
  ui::Image* image = object.GetComponent<ui::Image>();
  if (!image) {
    image = &object.AddComponent<ui::Image>();
    image->raycastTarget = false;  // a panel shows; presses go through unless a caller turns it on
  }
  image->color = color;
  Round(*image, radius);
  AddShadow(object, depth);
  return *image;
}

void StyleButton(GameObject& button, ui::Image& face, float radius) {
  // A face with a picture of its own that is not sliced keeps it; an empty face, or one already
  // rounded by Panel, takes the new radius.
  if (!face.sprite.valid() || face.type == ui::Image::Type::Sliced) Round(face, radius);
  AddShadow(face.gameObject(), Depth::Raised);
  if (auto* control = button.GetComponent<ui::Button>()) {
    control->targetGraphic = &face;
    control->colors.pressed = Color(0.82f, 0.82f, 0.86f, 1.0f);
    control->colors.disabled = Color(0.55f, 0.57f, 0.62f, 0.75f);
  }
  if (!button.GetComponent<ButtonPop>()) button.AddComponent<ButtonPop>();
}

}  // namespace qm::content::skin

#pragma once
// The look every page and dialog shares, in one place: the type scale, the corner radii, panels
// with rounded corners and soft drop shadows, and buttons that sink while pressed (their shadow
// lowered) and grey out while disabled.
//
//   skin::Panel(box, kDialogBox, skin::kRadiusLarge, skin::Depth::Floating);   // a dialog's box
//   skin::StyleButton(button.object, button.image);                            // any pressable plate
//
// Corners come from one white disc sliced in nine (Image::Type::Sliced), so a panel of any size,
// stretched or resized by a layout, keeps round corners without a picture of its own.
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace qm::content::skin {

// The type scale (canvas units) the builders take their text sizes from; best-fit texts start
// there and shrink only when a language needs the room.
inline constexpr int kTitle = 34;    // a page's or dialog's title
inline constexpr int kHeading = 26;  // big buttons, counters, section heads
inline constexpr int kLabel = 21;    // row names, button labels
inline constexpr int kBody = 18;     // paragraphs, notes
inline constexpr int kCaption = 15;  // small print under a value

// Corner radii (canvas units).
inline constexpr float kRadiusLarge = 22.0f;  // dialog boxes, big panels
inline constexpr float kRadius = 12.0f;       // cards, buttons, plates
inline constexpr float kRadiusSmall = 7.0f;   // wells, chips, small plates inside a card

// How high a panel stands above what is below it: how far and how soft its shadow falls.
enum class Depth { Flat, Raised, Floating };

// The disc sprite the rounded shapes are sliced from (registered once per engine).
ui::Sprite DiscSprite(Engine& engine);
// Makes the image a rounded rectangle of `radius` units (its colour stays).
ui::Image& Round(ui::Image& image, float radius);
// The shadow of `depth` under the graphic on `object` (none for Flat; replaces an earlier one).
void AddShadow(GameObject& object, Depth depth);
// A rounded, shadowed panel image on `object` (a new one takes no presses, as AddImage's).
ui::Image& Panel(GameObject& object, Color color, float radius = kRadius, Depth depth = Depth::Raised);
// Dresses a button whose face is `face`: rounded (unless the face shows a picture of its own),
// raised, sinking while pressed, dimmed and desaturated-looking while disabled. Adds the press pop
// when the button has none.
void StyleButton(GameObject& button, ui::Image& face, float radius = kRadius);

}  // namespace qm::content::skin

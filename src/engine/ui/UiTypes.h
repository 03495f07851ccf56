#pragma once
// Small value types of the UI toolkit: 2D affine maps, text anchors, font choices, sprites.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Canvas2D.h"
#include "engine/text/TextTypes.h"

namespace qm::ui {

// p' = origin + axisX * p.x + axisY * p.y. Maps an element's local rectangle to screen pixels.
struct Affine2 {
  Vec2 axisX{1, 0};
  Vec2 axisY{0, 1};
  Vec2 origin{0, 0};

  Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
  // The local point that maps to p; false when the map squashes everything to a line (scale 0).
  bool Unapply(Vec2 p, Vec2& local) const;
  // The x/y part of a 3D transform (z is dropped: the UI lies in the canvas plane).
  static Affine2 FromMatrix(const Mat4& m);
};

// Where a text sits in its box (and where a layout group puts its children).
enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
// 0 left / upper, 0.5 centre / middle, 1 right / lower.
float AnchorX(TextAnchor a);
float AnchorY(TextAnchor a);

// A font as texts ask for it: an installed family and weight, and the language whose letter forms
// shaping should pick (Japanese and Chinese share code points but not glyphs).
struct UiFont {
  std::string family = "Noto Sans";
  text::FontWeight weight = text::FontWeight::Regular;
  bool italic = false;
  std::string language;
  friend bool operator==(const UiFont&, const UiFont&) = default;
};

// A texture of the UI (UiSystem::CreateTexture); 0 is plain white.
using UiTextureId = std::uint32_t;

// A picture: a rectangle of a texture, with its size in pixels.
struct Sprite {
  UiTextureId texture = 0;
  Vec2 uvMin{0, 0};  // texture coordinates of the bottom-left corner
  Vec2 uvMax{1, 1};  // and of the top-right corner
  Vec2 size{0, 0};   // natural size in pixels (the preferred size of an image showing it)
  bool valid() const { return size.x > 0 && size.y > 0; }
};

Color Multiply(const Color& a, const Color& b);
Color FromTextColor(text::TextColor c);
text::TextColor ToTextColor(const Color& c);

}  // namespace qm::ui

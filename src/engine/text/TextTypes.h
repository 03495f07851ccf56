#pragma once
// Small value types shared by the text engine: font handles, colours, rectangles and the
// alignment options of a text box. Everything here is plain data, cheap to copy.

#include <cstdint>

namespace qm::text {

// Handle of a font face loaded by a FontLibrary. It stays valid for the life of the library.
struct FontId {
  static constexpr std::uint16_t kInvalid = 0xFFFF;
  std::uint16_t value = kInvalid;

  constexpr bool Valid() const { return value != kInvalid; }
  friend constexpr bool operator==(FontId a, FontId b) { return a.value == b.value; }
};

// Weight on the usual 100..900 scale (400 regular, 700 bold).
enum class FontWeight : std::uint16_t {
  Thin = 100,
  Light = 300,
  Regular = 400,
  Medium = 500,
  SemiBold = 600,
  Bold = 700,
  ExtraBold = 800,
  Black = 900,
};

// 8-bit straight-alpha colour, the form vertex colours usually take.
struct TextColor {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;

  friend constexpr bool operator==(TextColor x, TextColor y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
};

constexpr TextColor kWhite{255, 255, 255, 255};
constexpr TextColor kBlack{0, 0, 0, 255};

// Axis-aligned rectangle; x grows to the right, y grows downwards.
struct RectF {
  float x = 0, y = 0, width = 0, height = 0;
};

struct BoxSize {
  float width = 0;   // <= 0 with wrapping off means "no width limit" for the fit test
  float height = 0;  // <= 0 means "no height limit" for the fit test
};

enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

// Base direction of a paragraph. Auto takes it from the first strong letter, so an Arabic
// sentence reads right to left and an English one left to right.
enum class TextDirection : std::uint8_t { Auto, LeftToRight, RightToLeft };

}  // namespace qm::text

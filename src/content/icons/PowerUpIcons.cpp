/*
 * Draws one badge per power-up and registers the bitmaps in the engine's icon library. Every
 * drawing starts from Badge, a coloured disc with a dark rim on a 10 by 10 canvas with y growing
 * downwards, and paints its picture over it in order, later shapes on top. PowerUpIconArt picks
 * the drawing and PowerUpIconName the library name for the same enum value. RegisterPowerUpIcons
 * walks the enum in order and returns the names, so a position in its result equals the enum
 * value.
 */
#include "content/icons/PowerUpIcons.h"

#include <array>
#include <stdexcept>

#include "engine/ui/IconLibrary.h"

namespace qm::content {

namespace {

// Splits 0xRRGGBB into bytes and scales each to 0..1 with full alpha: 0xFF8A1E gives 255, 138 and
// 30, so about 1.0, 0.54 and 0.12.
constexpr Color Rgb(int hex) {
  return Color(static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
               static_cast<float>(hex & 0xFF) / 255.0f, 1.0f);
}

constexpr float kSize = 10.0f;  // art units
constexpr Vec2 kCentre{5.0f, 5.0f};
constexpr Color kWhite = Rgb(0xFFFFFF);
constexpr Color kRim = Rgb(0x1E2A44);

// The round badge every icon sits on, in the power-up's colour.
VectorArt Badge(Color colour) {
  VectorArt art(kSize, kSize);
  // The smaller disc covers the middle of the rim disc and leaves a ring 4.9 - 4.4 = 0.5 wide.
  art.Circle(kCentre, 4.9f, kRim).Circle(kCentre, 4.4f, colour);
  return art;
}

VectorArt Hoverboard() {
  VectorArt art = Badge(Rgb(0x2E9BD6));
  art.RotatedRect(kCentre, {6.4f, 1.9f}, -20.0f, Rgb(0xFF8A1E));
  // The discs round off the tilted board: their radius 0.95 is half its width 1.9, and their
  // centres lie near its ends, about 3 across and 1.1 up or down from the centre.
  art.Circle({2.1f, 6.05f}, 0.95f, Rgb(0xFF8A1E)).Circle({7.9f, 3.95f}, 0.95f, Rgb(0xFF8A1E));
  art.RotatedRect(kCentre, {5.6f, 0.45f}, -20.0f, kWhite);
  art.Circle({3.2f, 7.0f}, 0.55f, kRim).Circle({6.9f, 5.65f}, 0.55f, kRim);
  return art;
}

VectorArt Sneakers() {
  VectorArt art = Badge(Rgb(0x3FB34F));
  art.Polygon({{2.0f, 6.9f}, {2.3f, 3.6f}, {4.3f, 3.6f}, {5.0f, 5.0f}, {7.6f, 5.7f}, {8.2f, 6.9f}}, kWhite);
  art.Rect(2.0f, 6.9f, 6.2f, 0.7f, Rgb(0xF25C3A));
  // Wings of a fast shoe.
  art.Polygon({{2.3f, 4.0f}, {0.9f, 3.0f}, {1.1f, 3.9f}, {0.6f, 4.3f}, {2.2f, 4.9f}}, Rgb(0xFFE26A));
  // The lace is in the badge's colour, so it reads as a slit in the shoe; change both colours
  // together.
  art.Band({4.6f, 4.4f}, {5.4f, 5.2f}, 0.25f, Rgb(0x3FB34F));
  return art;
}

VectorArt Magnet() {
  constexpr Color kRed = Rgb(0xE53935);
  const Color back = Rgb(0x5B6BD6);
  VectorArt art = Badge(back);
  // The inner half disc is painted in the badge colour to look like an opening. What remains of
  // the bow is 3.0 - 1.4 = 1.6 thick, the same as the width of the arms that join it at y 5.2.
  art.HalfDisc({5.0f, 5.2f}, 3.0f, 180.0f, kRed).HalfDisc({5.0f, 5.2f}, 1.4f, 180.0f, back);
  art.Rect(2.0f, 2.6f, 1.6f, 2.6f, kRed).Rect(6.4f, 2.6f, 1.6f, 2.6f, kRed);
  art.Rect(2.0f, 1.8f, 1.6f, 1.0f, Rgb(0xDDE3EA)).Rect(6.4f, 1.8f, 1.6f, 1.0f, Rgb(0xDDE3EA));
  return art;
}

VectorArt Jetpack() {
  constexpr Color kTank = Rgb(0xC9D3E0), kFlame = Rgb(0xFFB020), kCore = Rgb(0xFFF1A8);
  VectorArt art = Badge(Rgb(0x7E57C2));
  for (float x : {2.6f, 5.4f}) {
    art.Rect(x, 2.2f, 2.0f, 4.2f, kTank).Ellipse({x + 1.0f, 2.3f}, {1.0f, 0.6f}, kTank);
    art.Polygon({{x + 0.1f, 6.4f}, {x + 1.9f, 6.4f}, {x + 1.0f, 9.0f}}, kFlame);
    art.Polygon({{x + 0.6f, 6.4f}, {x + 1.4f, 6.4f}, {x + 1.0f, 7.9f}}, kCore);
  }
  // The tanks span 2.6 to 4.6 and 5.4 to 7.4, so this joint from 4.4 to 5.6 overlaps each by 0.2
  // and leaves no gap.
  art.Rect(4.4f, 3.2f, 1.2f, 2.2f, Rgb(0x455A64));
  return art;
}

VectorArt Multiplier() {
  VectorArt art = Badge(Rgb(0xF4B400));
  art.Star(kCentre, 3.6f, 1.6f, 5, 0.0f, kWhite);
  art.Band({3.9f, 4.3f}, {6.1f, 6.5f}, 0.75f, Rgb(0xD84315)).Band({6.1f, 4.3f}, {3.9f, 6.5f}, 0.75f, Rgb(0xD84315));
  return art;
}

VectorArt HeadStart() {
  constexpr Color kBody = Rgb(0xFF7043);
  VectorArt art = Badge(Rgb(0x26A69A));
  art.Polygon({{8.2f, 5.0f}, {5.6f, 2.6f}, {5.6f, 4.0f}, {3.0f, 4.0f}, {3.0f, 6.0f}, {5.6f, 6.0f}, {5.6f, 7.4f}},
              kBody);
  art.Band({1.2f, 3.3f}, {2.5f, 3.3f}, 0.45f, kWhite)
      .Band({0.9f, 5.0f}, {2.5f, 5.0f}, 0.45f, kWhite)
      .Band({1.2f, 6.7f}, {2.5f, 6.7f}, 0.45f, kWhite);
  return art;
}

// Indexed by the enum value, so the order must match PowerUpIcon. A new enumerator needs its name
// here at the same place, or its entry stays null.
constexpr std::array<const char*, static_cast<size_t>(PowerUpIcon::count)> kNames = {
    "Hoverboard", "Sneakers", "Magnet", "Jetpack", "Multiplier", "HeadStart"};

}  // namespace

VectorArt PowerUpIconArt(PowerUpIcon icon) {
  switch (icon) {
    case PowerUpIcon::hoverboard:
      return Hoverboard();
    case PowerUpIcon::sneakers:
      return Sneakers();
    case PowerUpIcon::magnet:
      return Magnet();
    case PowerUpIcon::jetpack:
      return Jetpack();
    case PowerUpIcon::multiplier:
      return Multiplier();
    case PowerUpIcon::headStart:
      return HeadStart();
    case PowerUpIcon::count:
      break;
  }
  // Reached by count and by numbers cast to the enum that match no enumerator.
  throw std::invalid_argument("no power-up icon " + std::to_string(static_cast<int>(icon)));
}

std::string PowerUpIconName(PowerUpIcon icon) {
  const auto i = static_cast<size_t>(icon);
  // The cast to size_t turns a negative value into a huge one, so this single comparison rejects
  // both ends of the range.
  if (i >= kNames.size()) throw std::invalid_argument("no power-up icon " + std::to_string(i));
  return std::string("Icon") + kNames[i];
}

std::vector<std::string> RegisterPowerUpIcons(Engine& engine) {
  ui::IconLibrary& library = ui::IconLibrary::Of(engine);
  std::vector<std::string> names;
  for (size_t i = 0; i < kNames.size(); ++i) {
    const auto icon = static_cast<PowerUpIcon>(i);
    names.push_back(PowerUpIconName(icon));
    library.Register(names.back(), RasterizeVectorArt(PowerUpIconArt(icon), kPowerUpIconSize, kPowerUpIconSize));
  }
  return names;
}

}  // namespace qm::content

/*
 * Composes each picture from plain shapes on a 100 x 100 canvas and returns it as a VectorArt,
 * leaving the pixel size to whoever rasterizes it. Shapes added later lie over earlier ones, so
 * the order of the calls is the depth order. The three promotional pictures share the pale disc
 * from Canvas; the coin fills its own canvas instead.
 */
#include "game/services/HouseAdArt.h"

namespace qm::house_art {

namespace {

constexpr Color kHalo{1, 1, 1, 0.16f};
constexpr Color kSpeedLine{1, 1, 1, 0.65f};
constexpr Color kSkin{0.96f, 0.78f, 0.62f};
constexpr Color kTrousers{0.16f, 0.2f, 0.36f};
constexpr Color kShoe{0.97f, 0.97f, 0.97f};
constexpr Color kGold{1.0f, 0.78f, 0.16f};
constexpr Color kGoldLight{1.0f, 0.9f, 0.42f};
constexpr Color kGoldDark{0.86f, 0.58f, 0.06f};

// Art is 100 x 100 units, y down.
VectorArt Canvas() {
  VectorArt art(100, 100);
  art.Circle({50, 50}, 47, kHalo);
  return art;
}

void SpeedLines(VectorArt& art, float y0) {
  art.Band({6, y0}, {26, y0}, 2.5f, kSpeedLine);
  art.Band({3, y0 + 12}, {22, y0 + 12}, 2.5f, kSpeedLine);
  art.Band({9, y0 + 24}, {26, y0 + 24}, 2.5f, kSpeedLine);
}

// Scales the colour channels only and keeps alpha, so a shaded part stays as opaque as its base
// colour.
Color Darker(Color c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

}  // namespace

VectorArt Runner(Color shirt) {
  VectorArt art = Canvas();
  SpeedLines(art, 40);
  // The far limbs come before the torso and the near arm after it, which puts the body between
  // them.
  art.Band({50, 62}, {40, 76}, 7, kTrousers);  // back leg
  art.Band({40, 76}, {30, 80}, 6, kTrousers);
  art.Ellipse({28, 82}, {6, 3}, kShoe);
  art.Band({50, 40}, {38, 52}, 5, Darker(kSkin, 0.9f));  // back arm
  art.Band({50, 62}, {64, 72}, 7, kTrousers);            // front leg
  art.Band({64, 72}, {61, 86}, 6, kTrousers);
  art.Ellipse({65, 88}, {7, 3.2f}, kShoe);
  art.RotatedRect({52, 49}, {17, 28}, 14, shirt);  // torso
  art.Band({57, 40}, {68, 49}, 5, kSkin);          // front arm
  art.Band({68, 49}, {76, 40}, 4.5f, kSkin);
  art.Circle({58, 27}, 9.5f, kSkin);  // head
  art.HalfDisc({58, 25.5f}, 10, 0, Darker(shirt, 0.7f));
  art.Band({58, 24}, {72, 24}, 3, Darker(shirt, 0.7f));  // cap's brim
  art.Circle({62, 28}, 1.3f, Color(0.15f, 0.1f, 0.1f));  // eye
  return art;
}

VectorArt Hoverboard() {
  VectorArt art = Canvas();
  SpeedLines(art, 46);
  art.Ellipse({50, 76}, {36, 6}, Color(0.35f, 0.95f, 1.0f, 0.35f));
  art.Ellipse({33, 67}, {6, 3}, Color(0.4f, 0.95f, 1.0f, 0.9f));
  art.Ellipse({67, 67}, {6, 3}, Color(0.4f, 0.95f, 1.0f, 0.9f));
  const Color deck(0.98f, 0.76f, 0.16f);
  // The deck spans x 24 to 76 and y 53 to 64. The two circles below round its ends: their radius
  // 5.5 is half its height and their centres sit at y 58.5, its middle.
  art.Rect(24, 53, 52, 11, deck);
  art.Circle({24, 58.5f}, 5.5f, deck);
  art.Circle({76, 58.5f}, 5.5f, deck);
  art.Band({26, 58.5f}, {74, 58.5f}, 3, Color(0.9f, 0.22f, 0.2f));
  art.Star({50, 34}, 12, 5, 5, 0, Color(1, 1, 1, 0.9f));
  return art;
}

VectorArt Challenge() {
  VectorArt art = Canvas();
  art.Rect(24, 22, 52, 60, Color(0.98f, 0.98f, 0.98f));
  art.Rect(24, 22, 52, 15, Color(0.9f, 0.26f, 0.26f));
  art.Circle({36, 22}, 3, Color(0.25f, 0.25f, 0.3f));
  art.Circle({64, 22}, 3, Color(0.25f, 0.25f, 0.3f));
  art.Star({50, 60}, 17, 7.5f, 5, 0, kGold);
  return art;
}

VectorArt Coin() {
  VectorArt art(100, 100);
  // Each disc must be smaller than the one before, or it would hide it: 48 leaves a dark rim of 6
  // units around 42, and 33 leaves a gold ring of 9.
  art.Circle({50, 50}, 48, kGoldDark);
  art.Circle({50, 50}, 42, kGold);
  art.Circle({50, 50}, 33, kGoldLight);
  art.Star({50, 51}, 22, 10, 5, 0, kGoldDark);
  return art;
}

}  // namespace qm::house_art

/*
 * Draws the menu's icons as vector shapes in code and registers them as pictures in the engine's
 * icon library. Each drawing function fills a 1 by 1 canvas, with y growing downwards, and knows
 * nothing of its final size. The table at the end pairs it with a name and a pixel size, and
 * RegisterShopIcons turns the pairs into pictures. Shapes added later cover earlier ones, so the
 * order of calls within a drawing is part of the picture.
 */
#include "content/pages/ShopIcons.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/VectorArt.h"
#include "engine/ui/IconLibrary.h"

namespace qm::content {
namespace {

constexpr Color kGold{0.99f, 0.78f, 0.16f, 1};
constexpr Color kGoldDark{0.85f, 0.55f, 0.05f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.13f, 0.16f, 0.24f, 1};
constexpr Color kRed{0.91f, 0.26f, 0.22f, 1};
constexpr Color kBlue{0.22f, 0.56f, 0.95f, 1};
constexpr Color kTeal{0.15f, 0.78f, 0.72f, 1};
constexpr Color kGrey{0.72f, 0.76f, 0.82f, 1};
constexpr Color kPurple{0.58f, 0.33f, 0.86f, 1};
constexpr Color kBrown{0.62f, 0.38f, 0.2f, 1};

VectorArt Coin() {
  VectorArt a(1, 1);
  // The smaller gold disc leaves a dark rim of 0.46 - 0.38 = 0.08 around the coin.
  a.Circle({0.5f, 0.5f}, 0.46f, kGoldDark).Circle({0.5f, 0.5f}, 0.38f, kGold);
  a.Star({0.5f, 0.5f}, 0.24f, 0.1f, 5, 0, kWhite);
  return a;
}

VectorArt Key() {
  VectorArt a(1, 1);
  a.Circle({0.3f, 0.35f}, 0.2f, kGold).Circle({0.3f, 0.35f}, 0.09f, Color(0, 0, 0, 0));
  a.Band({0.42f, 0.47f}, {0.86f, 0.9f}, 0.11f, kGold);
  a.Band({0.7f, 0.74f}, {0.6f, 0.84f}, 0.09f, kGold).Band({0.8f, 0.84f}, {0.7f, 0.94f}, 0.09f, kGold);
  return a;
}

VectorArt Trophy() {
  VectorArt a(1, 1);
  a.HalfDisc({0.5f, 0.22f}, 0.3f, 180, kGold).Rect(0.2f, 0.12f, 0.6f, 0.12f, kGold);
  a.Rect(0.44f, 0.5f, 0.12f, 0.2f, kGoldDark).Rect(0.3f, 0.7f, 0.4f, 0.12f, kGold);
  a.Star({0.5f, 0.3f}, 0.12f, 0.05f, 5, 0, kWhite);
  return a;
}

VectorArt Hoverboard() {
  VectorArt a(1, 1);
  a.RotatedRect({0.5f, 0.5f}, {0.86f, 0.26f}, -20, kBlue);
  // Discs with half the board's width as radius (0.13 of 0.26) round its ends. Their centres are
  // fixed points that follow the -20 degree tilt, so a new angle needs new centres.
  a.Circle({0.13f, 0.64f}, 0.13f, kBlue).Circle({0.87f, 0.36f}, 0.13f, kBlue);
  a.RotatedRect({0.5f, 0.5f}, {0.7f, 0.07f}, -20, kTeal);
  return a;
}

VectorArt MysteryBox() {
  VectorArt a(1, 1);
  // The lid is 0.04 wider than the box on each side and overlaps its top edge, from 0.38 to 0.42,
  // so no gap shows between them.
  a.Rect(0.12f, 0.38f, 0.76f, 0.52f, kPurple).Rect(0.08f, 0.26f, 0.84f, 0.16f, Color(0.7f, 0.45f, 0.95f, 1));
  // The ribbon runs from the top of the lid at 0.26 to the bottom of the box at 0.9, so it has to
  // follow if either of them is resized.
  a.Rect(0.44f, 0.26f, 0.12f, 0.64f, kGold);
  a.Ellipse({0.38f, 0.2f}, {0.12f, 0.08f}, kGold).Ellipse({0.62f, 0.2f}, {0.12f, 0.08f}, kGold);
  a.Rect(0.3f, 0.5f, 0.08f, 0.08f, kWhite).Rect(0.64f, 0.68f, 0.06f, 0.06f, kWhite);
  return a;
}

VectorArt HeadStart() {
  VectorArt a(1, 1);
  a.Polygon({{0.5f, 0.05f}, {0.68f, 0.3f}, {0.68f, 0.7f}, {0.32f, 0.7f}, {0.32f, 0.3f}}, kWhite);
  a.Circle({0.5f, 0.36f}, 0.08f, kBlue);
  a.Polygon({{0.32f, 0.5f}, {0.18f, 0.74f}, {0.32f, 0.7f}}, kRed)
      .Polygon({{0.68f, 0.5f}, {0.82f, 0.74f}, {0.68f, 0.7f}}, kRed);
  a.Polygon({{0.38f, 0.72f}, {0.5f, 0.96f}, {0.62f, 0.72f}}, kGold);
  return a;
}

VectorArt ScoreBooster() {
  VectorArt a(1, 1);
  a.Star({0.5f, 0.5f}, 0.47f, 0.3f, 8, 0, kRed).Circle({0.5f, 0.5f}, 0.3f, kGold);
  // An arrow pointing up: the score climbs faster.
  a.Polygon({{0.5f, 0.26f}, {0.7f, 0.5f}, {0.58f, 0.5f}, {0.58f, 0.72f}, {0.42f, 0.72f}, {0.42f, 0.5f}, {0.3f, 0.5f}},
            kWhite);
  return a;
}

VectorArt Jetpack() {
  VectorArt a(1, 1);
  a.Rect(0.2f, 0.15f, 0.25f, 0.55f, kGrey).Rect(0.55f, 0.15f, 0.25f, 0.55f, kGrey);
  // Each cap sits centred on its tank: the left tank spans 0.2 to 0.45, which gives a centre of
  // 0.325 and a radius of 0.125. Moving a tank means moving its cap and its flame too.
  a.HalfDisc({0.325f, 0.15f}, 0.125f, 0, kRed).HalfDisc({0.675f, 0.15f}, 0.125f, 0, kRed);
  a.Rect(0.42f, 0.3f, 0.16f, 0.1f, kInk);
  a.Polygon({{0.22f, 0.7f}, {0.325f, 0.95f}, {0.43f, 0.7f}}, kGold)
      .Polygon({{0.57f, 0.7f}, {0.675f, 0.95f}, {0.78f, 0.7f}}, kGold);
  return a;
}

VectorArt Sneaker() {
  VectorArt a(1, 1);
  a.Polygon({{0.1f, 0.35f}, {0.42f, 0.35f}, {0.55f, 0.55f}, {0.9f, 0.62f}, {0.92f, 0.8f}, {0.1f, 0.8f}}, kTeal);
  a.Rect(0.08f, 0.78f, 0.86f, 0.1f, kWhite);
  a.Band({0.3f, 0.45f}, {0.45f, 0.45f}, 0.04f, kWhite).Band({0.35f, 0.55f}, {0.5f, 0.55f}, 0.04f, kWhite);
  a.Polygon({{0.05f, 0.2f}, {0.2f, 0.1f}, {0.25f, 0.25f}}, kGold);
  return a;
}

VectorArt Magnet() {
  VectorArt a(1, 1);
  // The two radii fix where the legs below must stand: 0.36 and 0.18 around 0.5 give an arc from
  // 0.14 to 0.32 on the left and from 0.68 to 0.86 on the right, exactly the legs' edges.
  a.HalfDisc({0.5f, 0.45f}, 0.36f, 0, kRed).HalfDisc({0.5f, 0.45f}, 0.18f, 0, Color(0, 0, 0, 0));
  a.Rect(0.14f, 0.45f, 0.18f, 0.25f, kRed).Rect(0.68f, 0.45f, 0.18f, 0.25f, kRed);
  a.Rect(0.14f, 0.7f, 0.18f, 0.14f, kGrey).Rect(0.68f, 0.7f, 0.18f, 0.14f, kGrey);
  return a;
}

VectorArt Multiplier() {
  VectorArt a(1, 1);
  a.Circle({0.5f, 0.5f}, 0.46f, kPurple);
  // Two crossed strokes form the multiplication sign, and the polygon after them is the outline of
  // a 2, listed point by point around its edge.
  a.Band({0.2f, 0.35f}, {0.44f, 0.65f}, 0.09f, kWhite).Band({0.2f, 0.65f}, {0.44f, 0.35f}, 0.09f, kWhite);
  a.Polygon({{0.52f, 0.4f},
             {0.62f, 0.32f},
             {0.76f, 0.36f},
             {0.78f, 0.46f},
             {0.6f, 0.6f},
             {0.8f, 0.6f},
             {0.8f, 0.68f},
             {0.52f, 0.68f},
             {0.52f, 0.6f},
             {0.7f, 0.46f},
             {0.66f, 0.4f},
             {0.58f, 0.44f}},
            kWhite);
  return a;
}

VectorArt Hoverbike() {
  VectorArt a(1, 1);
  a.Polygon({{0.08f, 0.55f}, {0.3f, 0.38f}, {0.7f, 0.38f}, {0.92f, 0.5f}, {0.85f, 0.66f}, {0.15f, 0.66f}}, kRed);
  a.Rect(0.35f, 0.3f, 0.25f, 0.1f, kInk).Band({0.7f, 0.4f}, {0.78f, 0.22f}, 0.05f, kGrey);
  a.Ellipse({0.3f, 0.76f}, {0.16f, 0.05f}, kTeal).Ellipse({0.7f, 0.76f}, {0.16f, 0.05f}, kTeal);
  return a;
}

VectorArt Home() {
  VectorArt a(1, 1);
  a.Polygon({{0.5f, 0.12f}, {0.92f, 0.5f}, {0.08f, 0.5f}}, kWhite).Rect(0.2f, 0.48f, 0.6f, 0.4f, kWhite);
  a.Rect(0.42f, 0.62f, 0.16f, 0.26f, kInk);
  return a;
}

VectorArt Rays() {
  VectorArt a(1, 1);
  const Color ray(1.0f, 0.93f, 0.55f, 0.55f);
  for (int i = 0; i < 12; ++i) {
    // Twelve wedges stand 30 degrees apart, starting straight up, and each is 0.13 radians or
    // about 7 degrees wide. For i = 3 the first outer corner is (1, 0.5), the right edge of the
    // canvas, so the rays just fit.
    const float t = static_cast<float>(i) * 3.14159265f / 6.0f;
    const float u = t + 0.13f;
    a.Polygon({{0.5f, 0.5f},
               {0.5f + 0.5f * std::sin(t), 0.5f - 0.5f * std::cos(t)},
               {0.5f + 0.5f * std::sin(u), 0.5f - 0.5f * std::cos(u)}},
              ray);
  }
  return a;
}

VectorArt Check() {
  VectorArt a(1, 1);
  a.Circle({0.5f, 0.5f}, 0.46f, Color(0.2f, 0.75f, 0.35f, 1));
  // The second stroke starts slightly before the first one ends, so the corner of the tick has no
  // gap.
  a.Band({0.28f, 0.52f}, {0.44f, 0.68f}, 0.1f, kWhite).Band({0.42f, 0.68f}, {0.74f, 0.34f}, 0.1f, kWhite);
  return a;
}

VectorArt Sale() {
  VectorArt a(1, 1);
  a.Star({0.5f, 0.5f}, 0.5f, 0.4f, 14, 0, kRed).Circle({0.5f, 0.5f}, 0.36f, Color(1.0f, 0.35f, 0.3f, 1));
  a.Rect(0.25f, 0.46f, 0.5f, 0.08f, kWhite);
  return a;
}

// Stores the drawing function instead of a finished drawing, so nothing is drawn until the icon is
// registered. `pixels` is the side of the square picture.
struct Entry {
  std::string_view name;
  VectorArt (*draw)();
  int pixels;
};

// Sizes follow how large an icon is shown: the coin gets 64 for a 34-wide counter glyph, while the
// box and the rays, shown at 210 and 430 on the mystery box page, get 192 and 256.
const Entry kIcons[] = {
    {icon::kCoin, Coin, 64},
    {icon::kKey, Key, 64},
    {icon::kTrophy, Trophy, 64},
    {icon::kHoverboard, Hoverboard, 96},
    {icon::kMysteryBox, MysteryBox, 192},
    {icon::kHeadStart, HeadStart, 96},
    {icon::kScoreBooster, ScoreBooster, 96},
    {icon::kJetpack, Jetpack, 96},
    {icon::kSneaker, Sneaker, 96},
    {icon::kMagnet, Magnet, 96},
    {icon::kMultiplier, Multiplier, 96},
    {icon::kHoverbike, Hoverbike, 96},
    {icon::kHome, Home, 64},
    {icon::kRays, Rays, 256},
    {icon::kCheck, Check, 64},
    {icon::kSale, Sale, 64},
};

}  // namespace

void RegisterShopIcons(Engine& engine) {
  ui::IconLibrary& icons = ui::IconLibrary::Of(engine);
  // MakePage calls this for each page, and the check ensures that an icon is drawn and rasterized
  // only when its name is still free. A picture registered earlier under the same name is kept.
  for (const Entry& e : kIcons)
    if (!icons.Has(e.name)) icons.Register(std::string(e.name), RasterizeVectorArt(e.draw(), e.pixels, e.pixels, 4));
}

}  // namespace qm::content

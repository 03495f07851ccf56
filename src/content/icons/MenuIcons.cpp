/*
 * Draws the menu glyphs as vector art and stores them as square bitmaps in the engine's icon
 * library, under the names from the header. Each small function returns a drawing on a 1 by 1
 * canvas where y grows downwards, so the arrow's tip at y 0.04 is near the top edge. Shapes added
 * later cover earlier ones, which is how details are laid over a body. RegisterMenuIcons pairs
 * each name with its function and calls that function only when the library lacks the name.
 */
#include "content/icons/MenuIcons.h"

#include <cmath>
#include <string>

#include "engine/render/VectorArt.h"
#include "engine/ui/IconLibrary.h"

namespace qm::content::icons {

namespace {

constexpr int kIconPixels = 96;  // sharp at the canvas scale of a phone screen
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGold{1.0f, 0.80f, 0.16f, 1};

VectorArt Pause() {
  VectorArt a(1, 1);
  a.Rect(0.22f, 0.18f, 0.2f, 0.64f, kWhite).Rect(0.58f, 0.18f, 0.2f, 0.64f, kWhite);
  return a;
}

VectorArt Settings() {
  VectorArt a(1, 1);
  // Each bar runs through the centre and forms two opposite teeth, so eight bars at 0 to 157.5
  // degrees give 16 teeth, 22.5 degrees apart.
  for (int i = 0; i < 8; ++i) a.RotatedRect({0.5f, 0.5f}, {0.16f, 0.92f}, 22.5f * static_cast<float>(i), kWhite);
  // The white disc leaves 0.46 - 0.34 = 0.12 of each bar end standing out as a tooth. The hub is
  // painted in blue, not cut out, so the ground does not show through it.
  a.Circle({0.5f, 0.5f}, 0.34f, kWhite).Circle({0.5f, 0.5f}, 0.14f, Color(0.2f, 0.3f, 0.45f, 1));
  return a;
}

VectorArt Hero() {
  VectorArt a(1, 1);
  a.Circle({0.5f, 0.28f}, 0.18f, kWhite).HalfDisc({0.5f, 0.9f}, 0.36f, 0, kWhite);
  return a;
}

VectorArt Shop() {
  VectorArt a(1, 1);
  a.Polygon({{0.1f, 0.2f}, {0.9f, 0.2f}, {0.78f, 0.62f}, {0.26f, 0.62f}}, kWhite);
  a.Band({0.02f, 0.1f}, {0.16f, 0.1f}, 0.07f, kWhite);
  a.Circle({0.32f, 0.8f}, 0.09f, kWhite).Circle({0.72f, 0.8f}, 0.09f, kWhite);
  return a;
}

VectorArt Missions() {
  VectorArt a(1, 1);
  a.Rect(0.18f, 0.1f, 0.64f, 0.82f, kWhite);
  const Color line{0.2f, 0.35f, 0.55f, 1};
  for (int i = 0; i < 3; ++i) {
    // The rows start at y 0.3, 0.5 and 0.7; the last tick box ends at 0.78, inside the sheet that
    // ends at 0.92.
    const float y = 0.3f + 0.2f * static_cast<float>(i);
    a.Rect(0.3f, y, 0.08f, 0.08f, line).Rect(0.44f, y + 0.02f, 0.28f, 0.05f, line);
  }
  return a;
}

VectorArt Challenge() {
  VectorArt a(1, 1);
  a.Star({0.5f, 0.52f}, 0.46f, 0.2f, 5, 0, kGold);
  return a;
}

VectorArt Online() {
  VectorArt a(1, 1);
  a.Circle({0.32f, 0.3f}, 0.14f, kWhite).HalfDisc({0.32f, 0.8f}, 0.26f, 0, kWhite);
  a.Circle({0.7f, 0.36f}, 0.12f, kWhite).HalfDisc({0.7f, 0.82f}, 0.22f, 0, kWhite);
  return a;
}

VectorArt Arrow() {
  VectorArt a(1, 1);
  a.Polygon({{0.5f, 0.04f}, {0.92f, 0.5f}, {0.66f, 0.5f}, {0.66f, 0.96f}, {0.34f, 0.96f}, {0.34f, 0.5f}, {0.08f, 0.5f}},
            kWhite);
  return a;
}

VectorArt Avatar() {
  VectorArt a(1, 1);
  a.Circle({0.5f, 0.5f}, 0.48f, Color(0.3f, 0.45f, 0.7f, 1));
  a.Circle({0.5f, 0.38f}, 0.17f, kWhite).HalfDisc({0.5f, 0.86f}, 0.3f, 0, kWhite);
  return a;
}

VectorArt Plus() {
  VectorArt a(1, 1);
  a.Circle({0.5f, 0.5f}, 0.48f, Color(0.2f, 0.75f, 0.3f, 1));
  a.Rect(0.42f, 0.2f, 0.16f, 0.6f, kWhite).Rect(0.2f, 0.42f, 0.6f, 0.16f, kWhite);
  return a;
}

// Three joined dots: one on the left handing out to two on the right.
VectorArt Share() {
  VectorArt a(1, 1);
  const Vec2 from{0.26f, 0.5f}, up{0.74f, 0.22f}, down{0.74f, 0.78f};
  a.Band(from, up, 0.08f, kWhite).Band(from, down, 0.08f, kWhite);
  // The dots go on after the bands so that they cover the band ends.
  a.Circle(from, 0.15f, kWhite).Circle(up, 0.15f, kWhite).Circle(down, 0.15f, kWhite);
  return a;
}

}  // namespace

void RegisterMenuIcons(Engine& engine) {
  ui::IconLibrary& library = ui::IconLibrary::Of(engine);
  const struct {
    std::string_view name;
    VectorArt (*art)();
  } icons[] = {
      {kPause, Pause},         {kSettings, Settings}, {kHero, Hero},   {kShop, Shop},     {kMissions, Missions},
      {kChallenge, Challenge}, {kOnline, Online},     {kArrow, Arrow}, {kAvatar, Avatar}, {kPlus, Plus}, {kShare, Share}};
  for (const auto& icon : icons) {
    const std::string name(icon.name);
    // A name already present is skipped before its art is drawn, so a repeated call neither
    // rasterizes again nor replaces an icon.
    if (!library.Has(name)) library.Register(name, RasterizeVectorArt(icon.art(), kIconPixels, kIconPixels));
  }
}

}  // namespace qm::content::icons

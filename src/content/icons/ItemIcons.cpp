/*
 * Draws the icons of the pickups and the mission items from vector shapes and stores them as
 * pictures in the engine's icon library. Each drawing function adds its shapes to a canvas it is
 * handed, later shapes covering earlier ones, and two tables pick the function by index. The art
 * functions check the index, make the canvas and call through the table. Registration files each
 * picture under the name its naming function gives, so a lookup must build the name the same way.
 */
#include "content/icons/ItemIcons.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "content/icons/DotLetters.h"
#include "content/models/track/PickupModels.h"
#include "engine/ui/IconLibrary.h"

namespace qm::content {

namespace {

// Every icon is drawn on a 100 x 100 field, y down, on a transparent ground.
constexpr float kSide = 100;
constexpr Vec2 kMid{50, 50};

constexpr Color kGold{1.0f, 0.80f, 0.15f, 1.0f};
constexpr Color kGoldDark{0.78f, 0.55f, 0.05f, 1.0f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDark{0.16f, 0.16f, 0.2f, 1.0f};
constexpr Color kSilver{0.8f, 0.82f, 0.86f, 1.0f};
constexpr Color kRed{0.9f, 0.13f, 0.13f, 1.0f};
constexpr Color kGreen{0.15f, 0.72f, 0.3f, 1.0f};
constexpr Color kBlue{0.2f, 0.45f, 0.95f, 1.0f};
constexpr Color kPurple{0.55f, 0.22f, 0.85f, 1.0f};
constexpr Color kOrange{1.0f, 0.55f, 0.08f, 1.0f};
constexpr Color kCyan{0.2f, 0.9f, 0.95f, 1.0f};

using IconArt = void (*)(VectorArt&);

void Coin(VectorArt& a) { a.Circle(kMid, 40, kGoldDark).Circle(kMid, 33, kGold).Rect(45, 30, 10, 40, kGoldDark); }

void Key(VectorArt& a) {
  a.Circle({50, 28}, 20, kGold).Circle({50, 28}, 9, kGoldDark);
  a.Rect(44, 44, 12, 46, kGold).Rect(56, 74, 14, 8, kGold).Rect(56, 60, 10, 7, kGold);
}

void Sneaker(VectorArt& a) {
  a.Polygon({{12, 70}, {14, 40}, {36, 36}, {50, 52}, {86, 58}, {90, 72}}, kGreen);
  a.Rect(10, 72, 82, 10, kWhite);
  a.Band({40, 48}, {46, 40}, 4, kWhite).Band({48, 53}, {54, 45}, 4, kWhite);
  a.Polygon({{18, 38}, {30, 16}, {34, 34}}, kGold);
}

// A horseshoe of bands round its lower bend, silver poles at the top.
void Magnet(VectorArt& a) {
  constexpr float kPi = 3.14159265f;
  const Vec2 centre{50, 50};
  constexpr float radius = 25, thickness = 18;
  Vec2 previous = centre + Vec2(radius, 0);
  for (int i = 1; i <= 12; ++i) {
    // With y down, the angle runs from the right end (75, 50) through the bottom (50, 75) to the
    // left end (25, 50), in twelve steps of 15 degrees.
    const float angle = kPi * static_cast<float>(i) / 12.0f;
    const Vec2 next = centre + Vec2(radius * std::cos(angle), radius * std::sin(angle));
    a.Band(previous, next, thickness, kRed);
    // Straight bands meeting at an angle leave a wedge open on the outside of the bend; a disc as
    // wide as the band fills it.
    a.Circle(next, thickness / 2, kRed);
    previous = next;
  }
  // The legs are as wide as the bands, centred on x = 25 and x = 75, and reach y = 51, one unit
  // past the ends of the bend, so no seam shows.
  a.Rect(16, 28, 18, 23, kRed).Rect(66, 28, 18, 23, kRed);
  a.Rect(16, 12, 18, 16, kSilver).Rect(66, 12, 18, 16, kSilver);
}

void Jetpack(VectorArt& a) {
  for (float x : {26.0f, 54.0f}) {
    a.Rect(x, 28, 20, 48, kBlue).Polygon({{x, 28}, {x + 10, 12}, {x + 20, 28}}, kSilver);
    a.Polygon({{x + 3, 76}, {x + 10, 94}, {x + 17, 76}}, kOrange);
  }
  a.Rect(44, 38, 12, 26, kDark);
}

void Trampoline(VectorArt& a) {
  a.Ellipse({50, 50}, {44, 16}, kRed).Ellipse({50, 50}, {36, 11}, kBlue);
  for (float x : {16.0f, 38.0f, 62.0f, 84.0f}) a.Rect(x - 2, 60, 4, 24, kDark);
  a.Polygon({{50, 8}, {60, 26}, {40, 26}}, kWhite);
}

void XPoint(VectorArt& a) {
  a.Star(kMid, 46, 36, 8, 0, kPurple);
  a.RotatedRect({42, 50}, {9, 36}, 45, kWhite).RotatedRect({42, 50}, {9, 36}, -45, kWhite);
  // Five overlapping bars, each 5 thick, make a 2: top, upper right, middle, lower left, bottom.
  a.Rect(58, 38, 14, 5, kWhite).Rect(67, 38, 5, 12, kWhite).Rect(58, 47, 14, 5, kWhite);
  a.Rect(58, 47, 5, 12, kWhite).Rect(58, 57, 14, 5, kWhite);
}

void Hoverboard(VectorArt& a) {
  a.RotatedRect(kMid, {26, 84}, 35, kOrange).RotatedRect(kMid, {6, 70}, 35, kWhite);
  a.Circle({30, 22}, 7, kCyan).Circle({70, 78}, 7, kCyan);
}

void ScoreBooster(VectorArt& a) {
  a.Polygon({{50, 8}, {88, 48}, {64, 48}, {64, 92}, {36, 92}, {36, 48}, {12, 48}}, kOrange);
  a.Rect(46, 56, 8, 26, kWhite).Rect(37, 65, 26, 8, kWhite);
}

void HeadStart(VectorArt& a) {
  a.Polygon({{50, 6}, {64, 30}, {36, 30}}, kRed);
  a.Rect(36, 30, 28, 44, kWhite).Circle({50, 46}, 7, kCyan);
  a.Polygon({{36, 56}, {20, 78}, {36, 74}}, kRed).Polygon({{64, 56}, {80, 78}, {64, 74}}, kRed);
  a.Polygon({{40, 74}, {50, 96}, {60, 74}}, kOrange);
}

void MysteryBox(VectorArt& a) {
  a.Rect(12, 12, 76, 76, kPurple).Rect(44, 12, 12, 76, kGold).Rect(12, 44, 76, 12, kGold);
  // The disc in the box's colour hides the ribbon crossing, so the question mark stands on a plain
  // ground.
  a.Circle(kMid, 16, kPurple).Rect(44, 56, 12, 4, kWhite);
  a.Band({42, 38}, {58, 38}, 5, kWhite).Band({58, 36}, {58, 46}, 5, kWhite).Band({58, 46}, {50, 50}, 5, kWhite);
  a.Circle({50, 62}, 3.5f, kWhite);
}

void Hoverbike(VectorArt& a) {
  a.Ellipse({50, 56}, {40, 14}, kBlue).Rect(36, 36, 26, 8, kDark).Rect(66, 24, 5, 24, kDark);
  a.Rect(58, 22, 22, 5, kDark).Ellipse({26, 76}, {12, 5}, kCyan).Ellipse({74, 76}, {12, 5}, kCyan);
}

void Balloon(VectorArt& a) {
  a.Ellipse({50, 38}, {32, 34}, Color(0.95f, 0.3f, 0.4f, 1)).Ellipse({50, 38}, {12, 34}, kGold);
  a.Band({34, 66}, {42, 82}, 2.5f, kDark).Band({66, 66}, {58, 82}, 2.5f, kDark);
  a.Rect(40, 80, 20, 14, Color(0.55f, 0.35f, 0.18f, 1));
}

void Token(VectorArt& a, Color face) { a.Circle(kMid, 44, face).Star(kMid, 26, 11, 5, 0, kWhite); }
void Missions(VectorArt& a) { Token(a, Color(0.15f, 0.55f, 0.45f, 1)); }

void Challenge(VectorArt& a) {
  // A letter tile: the challenge is a word picked up letter by letter.
  a.Rect(10, 10, 80, 80, Color(0.1f, 0.3f, 0.75f, 1));
  // The argument must be a capital 'A' to 'Z': anything else gives empty rows, which the loops
  // below would read past their end.
  const auto rows = DotLetterRows('A');
  // Half of 5 columns and 7 rows is taken off the middle: the letter runs from 27.5 to 72.5 across
  // and from 18.5 to 81.5 down. Each square fills its whole cell, so neighbours join into strokes.
  constexpr float dot = 9, left = 50 - 2.5f * dot, top = 50 - 3.5f * dot;
  for (int r = 0; r < kDotLetterRows; ++r)
    for (int c = 0; c < kDotLetterColumns; ++c)
      if (rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#')
        a.Rect(left + dot * static_cast<float>(c), top + dot * static_cast<float>(r), dot, dot,
               Color(1, 0.92f, 0.3f, 1));
}

void NextGate(VectorArt& a) {
  a.Rect(14, 20, 10, 72, kGreen).Rect(76, 20, 10, 72, kGreen).Rect(6, 12, 88, 12, kGreen).Rect(24, 32, 52, 6, kWhite);
  a.Polygon({{40, 52}, {64, 64}, {40, 76}}, kWhite);
}

void RoadBonus(VectorArt& a) {
  a.Circle(kMid, 44, kCyan).Circle(kMid, 32, Color(0.05f, 0.25f, 0.4f, 1)).Star(kMid, 22, 9, 5, 0, kGold);
}

void BoxBonus(VectorArt& a) {
  a.Rect(12, 44, 76, 44, Color(0.55f, 0.32f, 0.15f, 1));
  a.HalfDisc({50, 44}, 38, 0, Color(0.62f, 0.38f, 0.18f, 1)).Rect(12, 40, 76, 6, kGold);
  a.Rect(26, 10, 8, 78, kGold).Rect(66, 10, 8, 78, kGold).Rect(44, 44, 12, 14, kGold);
}

void TunnelSign(VectorArt& a, Color ring, bool crossed) {
  a.Circle(kMid, 44, ring).Circle(kMid, 34, kWhite);
  a.Rect(26, 48, 48, 10, kDark).Rect(46, 38, 18, 10, kDark).Circle({30, 64}, 6, kDark).Circle({70, 64}, 6, kDark);
  // As wide as the ring (44 - 34 = 10) and drawn last to cross the vehicle; its ends, 38 from the
  // middle, lie within the ring.
  if (crossed) a.RotatedRect(kMid, {10, 76}, 45, ring);
}
void StartTunner(VectorArt& a) { TunnelSign(a, kRed, true); }
void EndTunner(VectorArt& a) { TunnelSign(a, kGreen, false); }

// By TypeItems value, in the enumeration's order.
constexpr std::array<IconArt, kTypeItemsCount> kItemArt{
    Coin,       Key,       Sneaker, Magnet,   Jetpack,   Trampoline, XPoint,    Hoverboard, ScoreBooster, HeadStart,
    MysteryBox, Hoverbike, Balloon, Missions, Challenge, NextGate,   RoadBonus, BoxBonus,   StartTunner,  EndTunner};

// ---- mission items, as their models show them

void Feather(VectorArt& a) {
  a.Polygon({{70, 8}, {82, 30}, {70, 58}, {44, 82}, {30, 80}, {34, 56}, {50, 26}}, Color(0.2f, 0.75f, 0.7f, 1));
  a.Band({72, 14}, {22, 92}, 3, kWhite);
}
void Star(VectorArt& a) { a.Star(kMid, 44, 19, 5, 0, Color(1.0f, 0.85f, 0.2f, 1)); }
void Gem(VectorArt& a) {
  // The whole outline comes first; the darker part below y = 36 and the lighter top facet then
  // leave this colour only on the two upper side facets.
  a.Polygon({{20, 36}, {34, 18}, {66, 18}, {80, 36}, {50, 88}}, Color(0.9f, 0.15f, 0.35f, 1));
  a.Polygon({{20, 36}, {80, 36}, {50, 88}}, Color(0.72f, 0.08f, 0.26f, 1));
  a.Polygon({{34, 18}, {44, 36}, {56, 36}, {66, 18}}, Color(1.0f, 0.5f, 0.62f, 1));
}
void Bell(VectorArt& a) {
  a.Circle({50, 30}, 18, Color(0.85f, 0.6f, 0.2f, 1));
  a.Polygon({{32, 30}, {68, 30}, {82, 78}, {18, 78}}, Color(0.85f, 0.6f, 0.2f, 1));
  a.Circle({50, 84}, 8, kDark).Rect(46, 6, 8, 8, kDark);
}
void Lily(VectorArt& a) {
  a.Ellipse({50, 70}, {44, 20}, Color(0.25f, 0.65f, 0.25f, 1));
  // The bars turn about one shared centre, from -60 to 60 degrees in steps of 30, so each shows a
  // petal tip at both ends.
  for (int i = 0; i < 5; ++i) a.RotatedRect({50, 46}, {16, 44}, -60.0f + 30.0f * i, Color(1.0f, 0.55f, 0.75f, 1));
  a.Circle({50, 50}, 7, Color(1.0f, 0.9f, 0.3f, 1));
}

// Too many entries fail to compile, but too few leave null pointers at the end, which
// MissionItemIconArt would call; the same holds for kItemArt.
constexpr std::array<IconArt, models::kMissionItemCount> kMissionArt{Feather, Star, Gem, Bell, Lily};

}  // namespace

VectorArt ItemIconArt(TypeItems kind) {
  const int i = static_cast<int>(kind);
  if (i < 0 || i >= kTypeItemsCount) throw std::out_of_range("no icon for pickup kind " + std::to_string(i));
  VectorArt art(kSide, kSide);
  kItemArt[static_cast<size_t>(i)](art);
  return art;
}

VectorArt MissionItemIconArt(int index) {
  if (index < 0 || index >= models::kMissionItemCount)
    throw std::out_of_range("no icon for mission item " + std::to_string(index));
  VectorArt art(kSide, kSide);
  kMissionArt[static_cast<size_t>(index)](art);
  return art;
}

std::string ItemIconName(TypeItems kind) {
  std::string name(TypeItemsName(kind));
  // Plain ASCII arithmetic that expects a lowercase first letter: 'k' becomes 'K', while a letter
  // already capital would turn into some other character. An empty name is left alone and yields
  // just "Item".
  if (!name.empty()) name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return "Item" + name;
}

// The index is not checked here: any number gives a name, but only 0 to kMissionItemCount - 1 are
// registered.
std::string MissionItemIconName(int index) { return "MissionItem" + std::to_string(index); }

// Draws the whole set in one call rather than on first use, so it has to run before an icon is
// looked up by name.
void RegisterItemIcons(Engine& engine) {
  ui::IconLibrary& library = ui::IconLibrary::Of(engine);
  for (int i = 0; i < kTypeItemsCount; ++i) {
    const auto kind = static_cast<TypeItems>(i);
    library.Register(ItemIconName(kind), RasterizeVectorArt(ItemIconArt(kind), kItemIconSize, kItemIconSize, 4));
  }
  for (int i = 0; i < models::kMissionItemCount; ++i)
    library.Register(MissionItemIconName(i),
                     RasterizeVectorArt(MissionItemIconArt(i), kItemIconSize, kItemIconSize, 4));
}

}  // namespace qm::content

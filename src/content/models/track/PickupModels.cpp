#include "content/models/track/PickupModels.h"

#include <array>
#include <stdexcept>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/icons/DotLetters.h"
#include "content/models/MeshKit.h"
#include "content/models/track/ModelParts.h"
#include "content/models/track/TrackModels.h"

namespace qm::content::models {

namespace {

using detail::Cached;
using detail::Shade;
using detail::Show;

using detail::kPi;
constexpr Vec3 kX{1, 0, 0};
constexpr Vec3 kY{0, 1, 0};
constexpr Vec3 kZ{0, 0, 1};

const Color kGold{1.0f, 0.80f, 0.15f};
const Color kCoinField{0.88f, 0.58f, 0.08f};  // the sunken field, a deeper gold in its own shade
const Color kCoinShine{1.0f, 0.95f, 0.62f};   // where the light catches the raised parts
const Color kSilver{0.82f, 0.84f, 0.88f};
const Color kWhiteish{0.95f, 0.95f, 0.95f};
const Color kDark{0.18f, 0.18f, 0.2f};

using detail::At;
using detail::Turned;

// A disc facing the runner (its faces along z), centred on the builder's origin.
void FacingDisc(MeshBuilder& b, Vec3 centre, float radius, float thickness, int sides) {
  const Mat4 keep = b.transform();
  b.SetTransform(keep * Turned(centre, 90.0f, kX));
  AddPrism(b, {0, -0.5f * thickness, 0}, radius, radius, thickness, sides);
  b.SetTransform(keep);
}

// Bars of `bar` size standing round a circle in the xy plane (a ring facing the runner), each
// turned along the circle; `turns` of the full circle, from angle `from` (radians).
void RingOfBars(MeshBuilder& b, Vec3 centre, float radius, int bars, Vec3 bar, float from = 0.0f, float turns = 1.0f) {
  const Mat4 keep = b.transform();
  const float step = turns * 2.0f * kPi / static_cast<float>(bars);
  for (int i = 0; i < bars; ++i) {
    const float a = from + static_cast<float>(i) * step;
    b.SetTransform(keep * glm::rotate(At(centre + Vec3(radius * std::cos(a), radius * std::sin(a), 0)), a, kZ));
    AddBox(b, {0, 0, 0}, bar);
  }
  b.SetTransform(keep);
}

// A flat outline in the xy plane (the face the runner sees), `depth` thick.
void Plate(MeshBuilder& b, const std::vector<Vec2>& outline, float depth) { AddExtrusion(b, outline, depth); }

std::vector<Vec2> StarOutline(float outer, float inner, int points) {
  std::vector<Vec2> out;
  for (int i = 0; i < 2 * points; ++i) {
    const float r = i % 2 ? inner : outer;
    const float a = kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return out;
}

// ---- the pickups, one builder per kind

// An upright coin: a raised rim round a sunken field with a star standing proud of it on both
// faces, so it reads as a coin from the front and as it turns edge-on. The rim's upper left catches
// the light.
void Coin(MeshBuilder& b) {
  // Modelled 0.72 m across and drawn at kCoinDiameter, about a third of a lane; thinner than it is
  // wide by more, so it stays a disc and not a drum.
  constexpr float kModelled = 0.72f;
  constexpr float kWide = kCoinDiameter / kModelled;
  b.SetTransform(glm::scale(Mat4(1.0f), {kWide, kWide, 0.7f * kWide}));
  constexpr float kRadius = 0.36f, kRimWidth = 0.06f, kRimDepth = 0.13f, kStarDepth = 0.11f, kFieldDepth = 0.07f;
  constexpr int kRimBars = 16, kShineBars = 4;
  constexpr float kShineFrom = 0.55f * kPi;  // from just past the top round to the left
  const float ringRadius = kRadius - 0.5f * kRimWidth;
  const Vec3 bar{kRimWidth, 2.0f * kPi * kRadius / kRimBars * 1.05f, kRimDepth};
  b.SetColor(kCoinField);
  FacingDisc(b, {0, 0, 0}, ringRadius, kFieldDepth, kRimBars);
  b.SetColor(kGold);
  RingOfBars(b, {0, 0, 0}, ringRadius, kRimBars - kShineBars, bar, kShineFrom + kShineBars * 2.0f * kPi / kRimBars,
             static_cast<float>(kRimBars - kShineBars) / kRimBars);
  b.SetColor(kCoinShine);
  RingOfBars(b, {0, 0, 0}, ringRadius, kShineBars, bar, kShineFrom, static_cast<float>(kShineBars) / kRimBars);
  Plate(b, StarOutline(0.19f, 0.08f, 5), kStarDepth);
  b.SetTransform(Mat4(1.0f));
}

void Key(MeshBuilder& b) {
  // An old door key in bright blue steel (keys buy the runner back into a run, so they stand
  // apart from the gold of the coins): a round bow with a gem in it, a collar, the shaft and a
  // bit with two teeth.
  const Color steel(0.35f, 0.70f, 1.0f), shine(0.80f, 0.94f, 1.0f);
  b.SetColor(steel);
  RingOfBars(b, {0, 0.36f, 0}, 0.25f, 12, {0.1f, 0.15f, 0.12f});
  b.SetColor(shine);
  RingOfBars(b, {0, 0.36f, 0}, 0.25f, 3, {0.104f, 0.15f, 0.124f}, 0.55f * kPi, 0.25f);
  b.SetColor(Color(1.0f, 0.35f, 0.55f));
  FacingDisc(b, {0, 0.36f, 0}, 0.1f, 0.08f, 6);
  b.SetColor(steel);
  AddBevelledBox(b, {0, 0.06f, 0}, {0.2f, 0.1f, 0.14f}, 0.03f);  // the collar under the bow
  AddBox(b, {0, -0.3f, 0}, {0.1f, 0.64f, 0.1f});
  AddBox(b, {0.13f, -0.55f, 0}, {0.18f, 0.12f, 0.1f});
  AddBox(b, {0.11f, -0.36f, 0}, {0.14f, 0.09f, 0.1f});
  b.SetColor(shine);
  AddBox(b, {-0.035f, -0.22f, -0.03f}, {0.03f, 0.4f, 0.05f});
}

// The hoop of a power-up token: a ring in the power-up's colour round its figure, so every
// power-up reads as something to catch from afar; the figure in the middle is its icon.
void TokenHoop(MeshBuilder& b, const Color& colour) {
  b.SetColor(colour);
  RingOfBars(b, {0, 0, 0}, 0.72f, 14, {0.09f, 0.34f, 0.09f});
  b.SetColor(Shade(colour, 1.4f));
  RingOfBars(b, {0, 0, 0}, 0.72f, 3, {0.095f, 0.342f, 0.095f}, 0.55f * kPi, 3.0f / 14.0f);
}

void Sneaker(MeshBuilder& b) {
  TokenHoop(b, Color(0.15f, 0.75f, 0.3f));
  b.SetColor(kWhiteish);
  AddBox(b, {0, -0.35f, 0.05f}, {0.45f, 0.14f, 1.0f});  // sole
  b.SetColor(Color(0.15f, 0.75f, 0.3f));
  AddBevelledBox(b, {0, -0.1f, 0.15f}, {0.42f, 0.36f, 0.75f}, 0.08f);
  AddBevelledBox(b, {0, 0.15f, 0.35f}, {0.4f, 0.4f, 0.32f}, 0.08f);  // the ankle
  b.SetColor(kWhiteish);
  for (int i = 0; i < 3; ++i) AddBox(b, {0, 0.1f - 0.08f * i, 0.05f - 0.12f * i}, {0.44f, 0.04f, 0.06f});
  b.SetColor(Color(1.0f, 0.85f, 0.2f));  // little wings: these shoes jump
  for (float side : {-1.0f, 1.0f}) {
    b.SetTransform(Turned({side * 0.26f, 0.2f, 0.4f}, side * 25.0f, kZ));
    AddBox(b, {side * 0.12f, 0, 0}, {0.28f, 0.06f, 0.22f});
  }
}

void Magnet(MeshBuilder& b) {
  TokenHoop(b, Color(0.9f, 0.12f, 0.12f));
  b.SetColor(Color(0.9f, 0.12f, 0.12f));
  for (float side : {-1.0f, 1.0f}) AddBox(b, {side * 0.3f, 0.05f, 0}, {0.22f, 0.6f, 0.22f});
  RingOfBars(b, {0, -0.25f, 0}, 0.3f, 7, {0.22f, 0.2f, 0.22f}, kPi, 7.0f / 12.0f);  // the bend of the horseshoe
  b.SetColor(kSilver);
  for (float side : {-1.0f, 1.0f}) AddBox(b, {side * 0.3f, 0.45f, 0}, {0.23f, 0.2f, 0.23f});
}

void Jetpack(MeshBuilder& b) {
  TokenHoop(b, Color(0.3f, 0.5f, 0.95f));
  for (float side : {-1.0f, 1.0f}) {
    b.SetColor(Color(0.3f, 0.5f, 0.95f));
    AddCylinder(b, {side * 0.2f, -0.35f, 0}, 0.17f, 0.75f, 10);
    b.SetColor(kSilver);
    AddCone(b, {side * 0.2f, 0.4f, 0}, 0.17f, 0.22f, 10);
    b.SetColor(Color(1.0f, 0.55f, 0.1f));
    b.SetTransform(Turned({side * 0.2f, -0.35f, 0}, 180.0f, kX));
    AddCone(b, {0, 0, 0}, 0.12f, 0.3f, 8);
    b.SetTransform(Mat4(1.0f));
  }
  b.SetColor(kDark);
  AddBox(b, {0, 0.0f, 0.12f}, {0.5f, 0.5f, 0.12f});  // the harness plate between the tanks
}

void Trampoline(MeshBuilder& b) {
  // It stands on the track: the pickup's centre is a metre up.
  b.SetColor(kDark);
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * kPi / 3;
    AddBox(b, {0.85f * std::cos(a), -0.8f, 0.85f * std::sin(a)}, {0.1f, 0.4f, 0.1f});
  }
  b.SetColor(Color(0.9f, 0.2f, 0.2f));
  AddCylinder(b, {0, -0.62f, 0}, 1.0f, 0.14f, 14);
  b.SetColor(Color(0.1f, 0.3f, 0.8f));
  AddCylinder(b, {0, -0.6f, 0}, 0.8f, 0.14f, 14);
}

void XPoint(MeshBuilder& b) {
  TokenHoop(b, Color(0.62f, 0.25f, 0.9f));
  b.SetColor(Color(0.62f, 0.25f, 0.9f));
  Plate(b, StarOutline(0.6f, 0.42f, 8), 0.16f);
  b.SetColor(kWhiteish);  // an "x2": the cross and a small two beside it
  for (float angle : {45.0f, -45.0f}) {
    b.SetTransform(Turned({-0.1f, 0, 0}, angle, kZ));
    AddBox(b, {0, 0, 0}, {0.1f, 0.42f, 0.24f});
  }
  b.SetTransform(Mat4(1.0f));
  AddBox(b, {0.22f, 0.12f, 0}, {0.16f, 0.05f, 0.24f});
  AddBox(b, {0.28f, 0.06f, 0}, {0.05f, 0.12f, 0.24f});
  AddBox(b, {0.22f, 0.0f, 0}, {0.16f, 0.05f, 0.24f});
  AddBox(b, {0.16f, -0.06f, 0}, {0.05f, 0.12f, 0.24f});
  AddBox(b, {0.22f, -0.12f, 0}, {0.16f, 0.05f, 0.24f});
}

void Hoverboard(MeshBuilder& b) {
  b.SetTransform(Turned({0, 0, 0}, 60.0f, kX));  // tilted up to show its top
  b.SetColor(Color(0.95f, 0.45f, 0.1f));
  AddBevelledBox(b, {0, 0, 0}, {0.5f, 0.08f, 1.3f}, 0.03f);
  b.SetColor(kWhiteish);
  AddBox(b, {0, 0.05f, 0}, {0.1f, 0.03f, 1.1f});
  b.SetColor(Color(0.3f, 0.9f, 1.0f));
  for (float z : {-0.42f, 0.42f}) AddCylinder(b, {0, -0.1f, z}, 0.12f, 0.06f, 8);
}

void ScoreBooster(MeshBuilder& b) {
  TokenHoop(b, Color(1.0f, 0.55f, 0.05f));
  b.SetColor(Color(1.0f, 0.55f, 0.05f));
  Plate(b, {{0, 0.6f}, {0.45f, 0.1f}, {0.18f, 0.1f}, {0.18f, -0.55f}, {-0.18f, -0.55f}, {-0.18f, 0.1f}, {-0.45f, 0.1f}},
        0.2f);
  b.SetColor(kWhiteish);
  AddBox(b, {0, -0.2f, 0}, {0.2f, 0.06f, 0.24f});
  AddBox(b, {0, -0.2f, 0}, {0.06f, 0.2f, 0.24f});
}

void HeadStart(MeshBuilder& b) {
  TokenHoop(b, Color(0.9f, 0.15f, 0.2f));
  // A small rocket: the head start launches the run.
  b.SetColor(kWhiteish);
  AddCylinder(b, {0, -0.4f, 0}, 0.18f, 0.65f, 10);
  b.SetColor(Color(0.9f, 0.15f, 0.2f));
  AddCone(b, {0, 0.25f, 0}, 0.18f, 0.35f, 10);
  for (int i = 0; i < 3; ++i) {
    b.SetTransform(Turned({0, -0.3f, 0}, 120.0f * i, kY));
    AddBox(b, {0.22f, -0.05f, 0}, {0.2f, 0.3f, 0.04f});
  }
  b.SetTransform(Mat4(1.0f));
  b.SetColor(Color(0.3f, 0.7f, 1.0f));
  FacingDisc(b, {0, -0.02f, -0.17f}, 0.07f, 0.04f, 8);
}

void MysteryBox(MeshBuilder& b) {
  b.SetColor(Color(0.45f, 0.2f, 0.7f));
  AddBevelledBox(b, {0, 0, 0}, {0.9f, 0.9f, 0.9f}, 0.08f);
  b.SetColor(kGold);
  AddBox(b, {0, 0, 0}, {0.16f, 0.92f, 0.92f});
  AddBox(b, {0, 0, 0}, {0.92f, 0.92f, 0.16f});
  b.SetColor(kWhiteish);  // a question mark on the face the runner sees
  AddBox(b, {0, 0.18f, -0.47f}, {0.26f, 0.07f, 0.04f});
  AddBox(b, {0.12f, 0.1f, -0.47f}, {0.07f, 0.16f, 0.04f});
  AddBox(b, {0.03f, 0.0f, -0.47f}, {0.16f, 0.07f, 0.04f});
  AddBox(b, {0, -0.08f, -0.47f}, {0.07f, 0.1f, 0.04f});
  AddBox(b, {0, -0.22f, -0.47f}, {0.07f, 0.07f, 0.04f});
}

void Hoverbike(MeshBuilder& b) {
  TokenHoop(b, Color(0.15f, 0.55f, 0.95f));
  b.SetColor(Color(0.15f, 0.55f, 0.95f));
  b.SetTransform(Turned({0, -0.1f, 0}, 90.0f, kX));
  AddCapsule(b, {0, -0.6f, 0}, 0.22f, 1.2f, 10);
  b.SetTransform(Mat4(1.0f));
  b.SetColor(kDark);
  AddBox(b, {0, 0.15f, 0.1f}, {0.26f, 0.08f, 0.4f});  // seat
  AddBox(b, {0, 0.3f, -0.4f}, {0.08f, 0.35f, 0.08f});
  AddBox(b, {0, 0.48f, -0.4f}, {0.6f, 0.06f, 0.06f});  // handlebar
  b.SetColor(Color(0.4f, 1.0f, 1.0f));
  for (float z : {-0.4f, 0.4f}) AddCylinder(b, {0, -0.4f, z}, 0.16f, 0.06f, 8);  // glowing pads
}

void Balloon(MeshBuilder& b) {
  const Color stripes[2] = {Color(0.95f, 0.3f, 0.4f), Color(1.0f, 0.85f, 0.3f)};
  for (int i = 0; i < 8; ++i) {
    b.SetColor(stripes[i % 2]);
    b.SetTransform(Turned({0, 0.2f, 0}, 45.0f * i, kY));
    AddSphere(b, {0.12f, 0, 0}, 0.42f, 6, 4);
  }
  b.SetTransform(Mat4(1.0f));
  b.SetColor(Color(0.55f, 0.35f, 0.18f));
  AddBox(b, {0, -0.55f, 0}, {0.28f, 0.2f, 0.28f});
  b.SetColor(kDark);
  for (float x : {-0.12f, 0.12f})
    for (float z : {-0.12f, 0.12f}) AddBox(b, {x, -0.32f, z}, {0.02f, 0.3f, 0.02f});
}

// The generic token the mission and challenge pickups show until their placement puts the
// current item or letter in its place.
void Token(MeshBuilder& b, Color face) {
  b.SetColor(face);
  FacingDisc(b, {0, 0, 0}, 0.55f, 0.14f, 14);
  b.SetColor(kWhiteish);
  Plate(b, StarOutline(0.3f, 0.13f, 5), 0.2f);
}
void MissionToken(MeshBuilder& b) { Token(b, Color(0.15f, 0.55f, 0.45f)); }
void ChallengeToken(MeshBuilder& b) { Token(b, Color(0.1f, 0.3f, 0.75f)); }

void NextGate(MeshBuilder& b) {
  // An arch across the lane the camera swings through.
  b.SetColor(Color(0.2f, 0.85f, 0.5f));
  for (float side : {-1.0f, 1.0f}) AddBox(b, {side * 1.6f, 0.5f, 0}, {0.25f, 3.0f, 0.25f});
  AddBox(b, {0, 2.05f, 0}, {3.6f, 0.3f, 0.3f});
  b.SetColor(kWhiteish);
  AddBox(b, {0, 1.6f, 0}, {2.0f, 0.12f, 0.32f});
}

void RoadBonus(MeshBuilder& b) {
  // A glowing ring standing over the lane: the way onto the bonus road.
  b.SetColor(Color(0.2f, 0.95f, 0.95f));
  RingOfBars(b, {0, 0.6f, 0}, 1.2f, 16, {0.18f, 0.5f, 0.18f});
  b.SetColor(Color(1.0f, 0.9f, 0.3f));
  Plate(b, StarOutline(0.35f, 0.15f, 5), 0.12f);
}

void BoxBonus(MeshBuilder& b) {
  b.SetColor(Color(0.55f, 0.32f, 0.15f));
  AddBox(b, {0, -0.2f, 0}, {1.2f, 0.6f, 0.8f});
  b.SetTransform(Turned({0, 0.1f, 0}, 90.0f, kZ));  // the rounded lid, a half prism on its side
  AddPrism(b, {0, -0.6f, 0}, 0.4f, 0.4f, 1.2f, 8);
  b.SetTransform(Mat4(1.0f));
  b.SetColor(kGold);
  for (float x : {-0.45f, 0.45f}) AddBox(b, {x, 0.0f, 0}, {0.12f, 1.05f, 0.86f});
  AddBox(b, {0, 0.1f, -0.42f}, {0.2f, 0.24f, 0.06f});  // the lock
}

// A round sign over the tunnel mouth: the hoverbike crossed out on the way in, shown on the way
// out, so the player sees why the head start is locked.
void TunnelSign(MeshBuilder& b, bool allowed) {
  constexpr float kUp = 6.0f;  // hung under the 8 m roof
  b.SetColor(kDark);
  AddBox(b, {0, kUp + 0.9f, 0}, {0.08f, 1.2f, 0.08f});
  b.SetColor(allowed ? Color(0.2f, 0.75f, 0.3f) : Color(0.9f, 0.15f, 0.15f));
  FacingDisc(b, {0, kUp, 0}, 0.7f, 0.1f, 16);
  b.SetColor(kWhiteish);
  FacingDisc(b, {0, kUp, -0.02f}, 0.55f, 0.1f, 16);
  b.SetColor(kDark);
  AddBox(b, {0, kUp, -0.06f}, {0.6f, 0.16f, 0.04f});  // the bike, seen from the side
  AddBox(b, {0.12f, kUp + 0.14f, -0.06f}, {0.2f, 0.1f, 0.04f});
  if (!allowed) {
    b.SetColor(Color(0.9f, 0.15f, 0.15f));
    b.SetTransform(Turned({0, kUp, -0.09f}, 45.0f, kZ));
    AddBox(b, {0, 0, 0}, {0.12f, 1.1f, 0.04f});
    b.SetTransform(Mat4(1.0f));
  }
}
void StartTunnel(MeshBuilder& b) { TunnelSign(b, false); }
void EndTunnel(MeshBuilder& b) { TunnelSign(b, true); }

using PickupBuilder = void (*)(MeshBuilder&);
// By TypeItems value, in the enumeration's order.
constexpr std::array<PickupBuilder, kTypeItemsCount> kPickupBuilders{
    Coin,           Key,          Sneaker,   Magnet,     Jetpack,     Trampoline, XPoint,
    Hoverboard,     ScoreBooster, HeadStart, MysteryBox, Hoverbike,   Balloon,    MissionToken,
    ChallengeToken, NextGate,     RoadBonus, BoxBonus,   StartTunnel, EndTunnel};

// ---- mission items

void Feather(MeshBuilder& b) {
  b.SetColor(Color(0.2f, 0.75f, 0.7f));
  b.SetTransform(Turned({0, 0, 0}, -30.0f, kZ));
  Plate(b, {{0, 0.65f}, {0.2f, 0.35f}, {0.22f, 0.0f}, {0.12f, -0.35f}, {0, -0.45f}, {-0.14f, -0.3f}, {-0.2f, 0.1f}},
        0.08f);
  b.SetColor(kWhiteish);
  AddBox(b, {0, -0.1f, 0}, {0.04f, 0.95f, 0.12f});
  b.SetTransform(Mat4(1.0f));
}

void Star(MeshBuilder& b) {
  b.SetColor(Color(1.0f, 0.85f, 0.2f));
  Plate(b, StarOutline(0.55f, 0.24f, 5), 0.22f);
}

void Gem(MeshBuilder& b) {
  b.SetColor(Color(0.9f, 0.15f, 0.35f));
  AddPrism(b, {0, 0, 0}, 0.4f, 0.0f, 0.35f, 6);
  b.SetTransform(Turned({0, 0, 0}, 180.0f, kX));
  AddPrism(b, {0, 0, 0}, 0.4f, 0.0f, 0.55f, 6);
  b.SetTransform(Mat4(1.0f));
}

void Bell(MeshBuilder& b) {
  b.SetColor(Color(0.85f, 0.6f, 0.2f));
  AddPrism(b, {0, -0.35f, 0}, 0.42f, 0.22f, 0.6f, 10);
  AddSphere(b, {0, 0.3f, 0}, 0.22f, 4, 10);
  b.SetColor(kDark);
  AddSphere(b, {0, -0.42f, 0}, 0.1f, 3, 6);
  AddBox(b, {0, 0.55f, 0}, {0.08f, 0.12f, 0.08f});
}

void Lily(MeshBuilder& b) {
  // A marsh lily: a pad with a flower on it.
  b.SetColor(Color(0.25f, 0.65f, 0.25f));
  FacingDisc(b, {0, -0.05f, 0}, 0.5f, 0.08f, 10);
  b.SetColor(Color(1.0f, 0.55f, 0.75f));
  for (int i = 0; i < 5; ++i) {
    b.SetTransform(Turned({0, 0.05f, -0.08f}, 72.0f * i, kZ));
    AddBevelledBox(b, {0, 0.2f, 0}, {0.16f, 0.34f, 0.1f}, 0.03f);
  }
  b.SetTransform(Mat4(1.0f));
  b.SetColor(Color(1.0f, 0.9f, 0.3f));
  AddSphere(b, {0, 0.05f, -0.14f}, 0.09f, 3, 6);
}

constexpr std::array<PickupBuilder, kMissionItemCount> kMissionBuilders{Feather, Star, Gem, Bell, Lily};

// ---- letters

constexpr float kDot = kLetterDotSize;

void Letter(MeshBuilder& b, char letter) {
  b.SetColor(Color(0.1f, 0.3f, 0.75f));
  FacingDisc(b, {0, 0, 0}, 0.75f, 0.14f, 16);
  b.SetColor(Color(1.0f, 0.92f, 0.3f));
  const auto rows = DotLetterRows(letter);
  for (int r = 0; r < kDotLetterRows; ++r) {
    const std::string_view row = rows[static_cast<size_t>(r)];
    for (int c = 0; c < kDotLetterColumns;) {
      if (row[static_cast<size_t>(c)] != '#') {
        ++c;
        continue;
      }
      int end = c;
      while (end < kDotLetterColumns && row[static_cast<size_t>(end)] == '#') ++end;
      // One bar per run of dots; seen from the runner (-z), the letter reads left to right.
      const float x0 = (static_cast<float>(c) - 0.5f * kDotLetterColumns) * kDot;
      const float width = static_cast<float>(end - c) * kDot;
      const float y = (0.5f * kDotLetterRows - static_cast<float>(r) - 0.5f) * kDot;
      AddBox(b, {x0 + 0.5f * width, y, 0}, {width, kDot, 0.26f});
      c = end;
    }
  }
}

void CheckLetter(char letter) {
  if (letter < 'A' || letter > 'Z') throw std::invalid_argument(std::string("no letter token for '") + letter + "'");
}

}  // namespace

void AddPickup(GameObject& parent, TypeItems item) {
  const int kind = static_cast<int>(item);
  if (kind < 0 || kind >= kTypeItemsCount) throw std::out_of_range("no pickup model for kind " + std::to_string(kind));
  Show(parent, Cached({"pickup", static_cast<float>(kind), 0, 0}, kPickupBuilders[static_cast<size_t>(kind)]));
}

void AddMissionItem(GameObject& parent, int index) {
  if (index < 0 || index >= kMissionItemCount)
    throw std::out_of_range("no mission item " + std::to_string(index) + " (0.." +
                            std::to_string(kMissionItemCount - 1) + ")");
  Show(parent, Cached({"mission", static_cast<float>(index), 0, 0}, kMissionBuilders[static_cast<size_t>(index)]));
}

void AddLetterToken(GameObject& parent, char letter) {
  CheckLetter(letter);
  Show(parent, Cached({"letter", static_cast<float>(letter), 0, 0}, [&](MeshBuilder& b) { Letter(b, letter); }));
}

std::string MissionItemTemplate(int index) { return "MissionItem/" + std::to_string(index); }
std::string LetterTemplate(char letter) { return std::string("Letter/") + letter; }

void RegisterPickupTemplates(Engine& engine) {
  for (int i = 0; i < kMissionItemCount; ++i)
    engine.RegisterTemplate(MissionItemTemplate(i), [i](Engine& e, GameObject* parent) -> GameObject& {
      GameObject& model = e.CreateObject("Model", parent);
      AddMissionItem(model, i);
      return model;
    });
  for (char c = 'A'; c <= 'Z'; ++c)
    engine.RegisterTemplate(LetterTemplate(c), [c](Engine& e, GameObject* parent) -> GameObject& {
      GameObject& model = e.CreateObject("Model", parent);
      AddLetterToken(model, c);
      return model;
    });
}

}  // namespace qm::content::models

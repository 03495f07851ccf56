#include "content/models/track/TrackModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/models/MeshKit.h"
#include "content/models/track/ModelParts.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace qm::content::models {

namespace {

using detail::At;
using detail::Cached;
using detail::Hash01;
using detail::Shade;
using detail::Show;
using detail::SignalHead;
using detail::SprayPaint;
using detail::StripedPanel;
using detail::StripedSide;
using detail::Turned;

constexpr Vec3 kY{0, 1, 0};

// What the ground of a scene is made of: the bed between and beside the tracks, the ballast
// under them, the sleepers (concrete in the city, timber elsewhere) and the kerb at the edges.
struct GroundLook {
  // Beyond the kerb: open in the city (its stations and walls stand there), a wire fence along the
  // quays, boulders in the canyon.
  enum class Edge { open, fence, boulders };
  Color bed, ballast, sleeper, kerb;
  Edge edge;
};
const std::array<GroundLook, 3> kGroundLooks{{
    {Color(0.36f, 0.34f, 0.33f), Color(0.64f, 0.60f, 0.55f), Color(0.72f, 0.70f, 0.66f), Color(0.74f, 0.72f, 0.68f),
     GroundLook::Edge::open},
    {Color(0.32f, 0.34f, 0.36f), Color(0.58f, 0.57f, 0.56f), Color(0.42f, 0.29f, 0.19f), Color(0.66f, 0.66f, 0.64f),
     GroundLook::Edge::fence},
    {Color(0.70f, 0.55f, 0.38f), Color(0.54f, 0.49f, 0.44f), Color(0.46f, 0.31f, 0.19f), Color(0.66f, 0.50f, 0.36f),
     GroundLook::Edge::boulders},
}};
const std::array<Color, 3> kBlockColours{Color(0.65f, 0.65f, 0.62f), Color(0.80f, 0.30f, 0.18f),
                                         Color(0.62f, 0.45f, 0.30f)};
const std::array<Color, 5> kTrainColours{Color(0.20f, 0.45f, 0.75f), Color(0.85f, 0.70f, 0.15f),
                                         Color(0.75f, 0.22f, 0.20f), Color(0.25f, 0.60f, 0.35f),
                                         Color(0.55f, 0.55f, 0.60f)};
// The stripe along each train's side, picked to stand out from its body colour.
const std::array<Color, 5> kLiveryColours{Color(0.98f, 0.85f, 0.20f), Color(0.15f, 0.25f, 0.55f),
                                          Color(0.97f, 0.97f, 0.95f), Color(0.98f, 0.92f, 0.40f),
                                          Color(0.85f, 0.20f, 0.20f)};

const Color kSteel{0.58f, 0.58f, 0.62f};
const Color kRailHead{0.90f, 0.90f, 0.94f};
const Color kDarkMetal{0.22f, 0.22f, 0.25f};
const Color kGlass{0.16f, 0.26f, 0.38f};
const Color kHazardYellow{0.98f, 0.78f, 0.10f};
const Color kHazardBlack{0.12f, 0.12f, 0.13f};
const Color kWarnRed{0.88f, 0.14f, 0.12f};
const Color kWhite{0.95f, 0.95f, 0.95f};
const Color kLampAmber{1.0f, 0.72f, 0.18f};

int Theme(int theme) { return theme < 0 ? 0 : theme % 3; }

// ---- the ground

// Trapezoid cross-section of the ballast under one track, in the xy plane.
const std::vector<Vec2>& BallastProfile() {
  static const std::vector<Vec2> p{{-1.75f, -0.02f}, {1.75f, -0.02f}, {1.4f, 0.06f}, {-1.4f, 0.06f}};
  return p;
}
// A flat-bottomed rail: its foot and, standing on it, the web and head in one.
const std::vector<Vec2>& RailProfile() {
  static const std::vector<Vec2> p{{-0.09f, 0.10f}, {0.09f, 0.10f},  {0.09f, 0.13f},   {0.035f, 0.13f},
                                   {0.035f, 0.26f}, {-0.035f, 0.26f}, {-0.035f, 0.13f}, {-0.09f, 0.13f}};
  return p;
}

// An outline in the xy plane extruded along z over `length`, centred at (x, 0, z).
void AlongTrack(MeshBuilder& b, const std::vector<Vec2>& outline, float x, float z, float length) {
  b.SetTransform(At({x, 0, z}));
  AddExtrusion(b, outline, length);
  b.SetTransform(Mat4(1.0f));
}

// One track centred at x: ballast in 10 m stretches of slightly different shades, sleepers each a
// little different, and two rails with a bright running surface. `seed` varies the shades.
void AddLaneRails(MeshBuilder& b, float x, float length, const GroundLook& look, uint32_t seed) {
  constexpr float kStretch = 10.0f;
  const int stretches = std::max(1, static_cast<int>(std::lround(length / kStretch)));
  const float stretch = length / static_cast<float>(stretches);
  for (int i = 0; i < stretches; ++i) {
    b.SetColor(Shade(look.ballast, 0.9f + 0.2f * Hash01(seed * 131u + static_cast<uint32_t>(i))));
    AlongTrack(b, BallastProfile(), x, -0.5f * length + (static_cast<float>(i) + 0.5f) * stretch, stretch);
  }
  constexpr float kSleeperStep = 2.0f;
  int n = 0;
  for (float z = -0.5f * length + 0.5f * kSleeperStep; z < 0.5f * length; z += kSleeperStep, ++n) {
    const float h = Hash01(seed * 977u + static_cast<uint32_t>(n));
    b.SetColor(Shade(look.sleeper, 0.85f + 0.3f * h));
    AddBox(b, {x + 0.08f * (h - 0.5f), 0.08f, z}, {2.6f, 0.08f, 0.32f});
  }
  for (float side : {-0.75f, 0.75f}) {
    b.SetColor(kSteel);
    AlongTrack(b, RailProfile(), x + side, 0, length);
    b.SetColor(kRailHead);
    AddBox(b, {x + side, 0.265f, 0}, {0.06f, 0.012f, length});
  }
}

// The bed between and beside the tracks: a dusty strip in patches of varied shade.
void AddBedPatches(MeshBuilder& b, float x, float width, float length, const GroundLook& look, uint32_t seed) {
  constexpr float kPatch = 12.0f;
  const int patches = std::max(1, static_cast<int>(std::lround(length / kPatch)));
  const float patch = length / static_cast<float>(patches);
  for (int i = 0; i < patches; ++i) {
    b.SetColor(Shade(look.bed, 0.88f + 0.24f * Hash01(seed * 53u + static_cast<uint32_t>(i))));
    AddBox(b, {x, 0.005f, -0.5f * length + (static_cast<float>(i) + 0.5f) * patch}, {width, 0.01f, patch * 0.98f});
  }
}

// Overhead line poles at the outer edges of the track, each with an arm over its outer track's
// edge and two wires along the track; they stand inside a tunnel's walls and below its roof.
void AddOverheadLine(MeshBuilder& b, float length, float side) {
  constexpr float kPoleX = 8.1f, kWireX = 7.0f, kPoleStep = 20.0f;
  b.SetColor(Shade(kSteel, 0.8f));
  for (float z = -0.5f * length + 0.5f * kPoleStep; z < 0.5f * length; z += kPoleStep) {
    AddPrism(b, {side * kPoleX, 0, z}, 0.16f, 0.11f, 7.4f, 6);
    AddBox(b, {side * 0.5f * (kPoleX + kWireX - 0.3f), 7.1f, z}, {kPoleX - kWireX + 0.6f, 0.12f, 0.12f});
    AddBox(b, {side * kWireX, 6.85f, z}, {0.08f, 0.5f, 0.08f});  // the hanger down to the contact wire
  }
  b.SetColor(kDarkMetal);
  AddBox(b, {side * kWireX, 7.15f, 0}, {0.035f, 0.035f, length});
  AddBox(b, {side * kWireX, 6.6f, 0}, {0.03f, 0.03f, length});
}

// A wire fence along an edge: posts every 4 m, three rails and a mesh that shows the light
// through a pale grey.
void AddEdgeFence(MeshBuilder& b, float length, float side) {
  constexpr float kX = 8.45f, kStep = 4.0f;
  b.SetColor(Color(0.55f, 0.57f, 0.60f));
  for (float z = -0.5f * length + 0.5f * kStep; z < 0.5f * length; z += kStep)
    AddBox(b, {side * kX, 0.75f, z}, {0.07f, 1.5f, 0.07f});
  for (float y : {0.25f, 0.9f, 1.45f}) AddBox(b, {side * kX, y, 0}, {0.04f, 0.04f, length});
  b.SetColor(Color(0.72f, 0.74f, 0.76f));
  AddBox(b, {side * (kX + 0.02f), 0.85f, 0}, {0.01f, 1.15f, length});
}

// Boulders along a canyon edge, sized and turned by the hash.
void AddEdgeBoulders(MeshBuilder& b, float length, float side, const GroundLook& look, uint32_t seed) {
  for (int i = 0; i < 4; ++i) {
    const float h = Hash01(seed * 29u + static_cast<uint32_t>(i) + (side > 0 ? 100u : 0u));
    const float z = -0.5f * length + (static_cast<float>(i) + 0.2f + 0.6f * h) * length / 4.0f;
    b.SetColor(Shade(look.kerb, 0.8f + 0.3f * h));
    b.SetTransform(Turned({side * (8.6f + h), 0, z}, 40.0f * h, kY));
    AddPrism(b, {0, -0.1f, 0}, 0.7f + 0.5f * h, 0.3f + 0.3f * h, 0.6f + 0.8f * h, 5);
  }
  b.SetTransform(Mat4(1.0f));
}

// A signal at the near end of a segment beside its right-hand track.
void AddTrackSignal(MeshBuilder& b, float length) { SignalHead(b, {7.85f, 0, -0.5f * length + 6.0f}); }

uint32_t GroundSeed(float length, int theme) { return static_cast<uint32_t>(length * 10.0f) * 7u + static_cast<uint32_t>(theme); }

}  // namespace

void AddGround(GameObject& parent, float length, int theme) {
  const int t = Theme(theme);
  const GroundLook& look = kGroundLooks[static_cast<size_t>(t)];
  Show(parent, Cached({"ground", length, static_cast<float>(t), 0}, [&](MeshBuilder& b) {
         const uint32_t seed = GroundSeed(length, t);
         b.SetColor(look.bed);
         AddBox(b, {0, -0.5f, 0}, {15.0f, 1.0f, length});
         for (float x : {-2.5f, 2.5f}) AddBedPatches(b, x, 1.4f, length, look, seed + static_cast<uint32_t>(x + 10));
         for (int lane = -1; lane <= 1; ++lane)
           AddLaneRails(b, 5.0f * lane, length, look, seed * 3u + static_cast<uint32_t>(lane + 1));
         for (float side : {-1.0f, 1.0f}) {
           b.SetColor(look.kerb);
           AddBox(b, {side * 7.6f, 0.12f, 0}, {0.5f, 0.24f, length});
           AddOverheadLine(b, length, side);
           if (look.edge == GroundLook::Edge::fence) AddEdgeFence(b, length, side);
           if (look.edge == GroundLook::Edge::boulders) AddEdgeBoulders(b, length, side, look, seed);
         }
         AddTrackSignal(b, length);
       }));
}

void AddLaneGround(GameObject& parent, float length, int theme, bool givesWay) {
  const int t = Theme(theme);
  const GroundLook& look = kGroundLooks[static_cast<size_t>(t)];
  Show(parent, Cached({givesWay ? "floorPiece" : "laneGround", length, static_cast<float>(t), 0}, [&](MeshBuilder& b) {
         // A piece that gives way is a paler slab with dark seams across it, so it reads as loose.
         const Color base = look.bed;
         b.SetColor(givesWay ? Color(0.55f + 0.4f * base.r, 0.5f + 0.4f * base.g, 0.45f + 0.4f * base.b) : base);
         AddBox(b, {0, -0.5f, 0}, {5.0f, 1.0f, length});
         if (givesWay) {
           b.SetColor(Color(0.12f, 0.1f, 0.1f));
           for (float z = -0.5f * length + 2.5f; z < 0.5f * length; z += 5.0f)
             AddBox(b, {0, 0.01f, z}, {5.0f, 0.04f, 0.25f});
           for (float side : {-2.45f, 2.45f}) AddBox(b, {side, 0.01f, 0}, {0.1f, 0.04f, length});
         }
         AddLaneRails(b, 0.0f, length, look, GroundSeed(length, t) + (givesWay ? 1u : 0u));
       }));
}

namespace {

// A warning lamp: a dark base and an amber dome, standing on `base`.
void WarningLamp(MeshBuilder& b, Vec3 base) {
  b.SetColor(kDarkMetal);
  AddBox(b, base + Vec3(0, 0.05f, 0), {0.22f, 0.1f, 0.22f});
  b.SetColor(kLampAmber);
  AddPrism(b, base + Vec3(0, 0.1f, 0), 0.1f, 0.06f, 0.16f, 6);
}

// A striped board facing the runner, `thick` deep, centred at `centre`.
void HazardBoard(MeshBuilder& b, Vec3 centre, float w, float h, float thick, const Color& a, const Color& c) {
  const Mat4 keep = b.transform();
  b.SetTransform(keep * At(centre));
  StripedPanel(b, w, h, thick, 0.45f, 0.6f, a, c);
  b.SetTransform(keep);
}

}  // namespace

void AddBarrierJump(GameObject& parent, const Vec3& s) {
  Show(parent, Cached({"jump", s.x, s.y, s.z}, [&](MeshBuilder& b) {
         const float bottom = -0.5f * s.y;
         b.SetColor(kDarkMetal);
         for (float side : {-1.0f, 1.0f}) {
           const float x = side * (0.5f * s.x - 0.15f);
           AddBox(b, {x, 0, 0}, {0.16f, s.y, 0.16f});
           AddBox(b, {x, bottom + 0.04f, 0}, {0.3f, 0.08f, 0.8f});  // the feet
         }
         HazardBoard(b, {0, 0.25f * s.y, -0.02f}, s.x, 0.45f * s.y, 0.12f, kWhite, kWarnRed);
         b.SetColor(kDarkMetal);
         AddBox(b, {0, -0.1f * s.y, 0}, {s.x - 0.3f, 0.06f, 0.08f});  // the lower rail
         for (float side : {-1.0f, 1.0f}) WarningLamp(b, {side * (0.5f * s.x - 0.15f), 0.5f * s.y, 0});
       }));
}

void AddBarrierRoll(GameObject& parent, const Vec3& s, float clearance) {
  // The object is the board overhead: its centre is half-way up the board.
  Show(parent, Cached({"roll", s.x, s.y, clearance}, [&](MeshBuilder& b) {
         const float bottom = -0.5f * s.y - clearance;
         b.SetColor(kDarkMetal);
         for (float side : {-1.0f, 1.0f}) {
           const float x = side * (0.5f * s.x - 0.15f);
           AddBox(b, {x, 0.5f * (bottom + 0.5f * s.y), 0}, {0.25f, 0.5f * s.y - bottom, 0.25f});
           AddBox(b, {x, bottom + 0.05f, 0}, {0.45f, 0.1f, 0.9f});
         }
         HazardBoard(b, {0, -0.5f * s.y + 0.5f, -0.02f}, s.x, 1.0f, 0.2f, kHazardYellow, kHazardBlack);
         b.SetColor(Color(0.15f, 0.35f, 0.70f));
         AddBevelledBox(b, {0, 0.5f, 0}, {s.x - 0.4f, s.y - 1.0f, 0.15f}, 0.05f);
         // A white arrow pointing down on the panel: the way is underneath.
         b.SetColor(kWhite);
         b.SetTransform(At({0, 0.5f, -0.09f}));
         AddExtrusion(b, {{-0.15f, 0.9f}, {0.15f, 0.9f}, {0.15f, 0.0f}, {0.5f, 0.0f}, {0, -0.7f}, {-0.5f, 0.0f}, {-0.15f, 0.0f}},
                      0.04f);
         b.SetTransform(Mat4(1.0f));
         for (float side : {-1.0f, 1.0f}) WarningLamp(b, {side * (0.5f * s.x - 0.15f), 0.5f * s.y, 0});
       }));
}

void AddBlock(GameObject& parent, const Vec3& s, int theme) {
  const int t = Theme(theme);
  Show(parent, Cached({"block", s.x, s.y, s.z + 100.0f * t}, [&](MeshBuilder& b) {
         const Color body = kBlockColours[static_cast<size_t>(t)];
         b.SetColor(body);
         AddBevelledBox(b, {0, 0, 0}, s, 0.08f);
         // Panel seams and a hazard band at the runner's eye height, a cap and a lamp on top.
         b.SetColor(Shade(body, 0.7f));
         for (float x = -0.5f * s.x + s.x / 3.0f; x < 0.49f * s.x; x += s.x / 3.0f)
           AddBox(b, {x, 0.1f, -0.5f * s.z}, {0.06f, s.y - 1.2f, 0.04f});
         HazardBoard(b, {0, -0.5f * s.y + 1.2f, -0.5f * s.z - 0.03f}, s.x - 0.2f, 0.6f, 0.06f, kHazardYellow,
                     kHazardBlack);
         b.SetColor(Color(0.2f, 0.2f, 0.2f));
         AddBox(b, {0, 0.5f * s.y - 0.1f, 0}, {s.x + 0.05f, 0.2f, s.z + 0.05f});
         WarningLamp(b, {0, 0.5f * s.y, 0});
       }));
}

namespace {

// One carriage of a train, `length` long, centred at z. The front carriage (cab) has a
// windscreen, a nose panel and headlamp housings on its -z face.
void Carriage(MeshBuilder& b, const Vec3& s, float z, float length, bool cab, const Color& body, const Color& livery) {
  const float h = s.y, bottom = -0.5f * h, frameTop = bottom + 0.8f;
  const float bodyH = h - 0.8f, bodyY = frameTop + 0.5f * bodyH;
  // Frame and bogies with their wheels.
  b.SetColor(Color(0.15f, 0.15f, 0.17f));
  AddBox(b, {0, frameTop - 0.2f, z}, {s.x - 0.5f, 0.4f, length - 0.4f});
  for (float bz : {-0.32f, 0.32f}) {
    const float at = z + bz * length;
    AddBox(b, {0, bottom + 0.35f, at}, {s.x - 0.7f, 0.4f, 2.4f});
    b.SetColor(Color(0.30f, 0.30f, 0.32f));
    for (float side : {-1.0f, 1.0f})
      for (float dz : {-0.7f, 0.7f}) {
        b.SetTransform(Turned({side * (0.5f * s.x - 0.32f), bottom + 0.35f, at + dz}, 90.0f, {0, 0, 1}));
        AddPrism(b, {0, -0.06f, 0}, 0.35f, 0.35f, 0.12f, 6);
      }
    b.SetTransform(Mat4(1.0f));
    b.SetColor(Color(0.15f, 0.15f, 0.17f));
  }
  // Body, roof and the roof unit.
  b.SetColor(body);
  AddBevelledBox(b, {0, bodyY, z}, {s.x, bodyH, length}, 0.12f);
  b.SetColor(Color(0.80f, 0.80f, 0.83f));
  AddBox(b, {0, 0.5f * h - 0.08f, z}, {s.x - 0.5f, 0.2f, length - 0.6f});
  b.SetColor(Color(0.60f, 0.62f, 0.65f));
  AddBox(b, {0, 0.5f * h + 0.1f, z + 0.25f * length}, {1.2f, 0.25f, 2.0f});
  // Livery: a band under the windows and a thin one over them, on both sides.
  const float windowY = bodyY + 0.45f, windowH = 1.1f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (0.5f * s.x + 0.01f);
    b.SetColor(livery);
    AddBox(b, {x, windowY - 0.5f * windowH - 0.3f, z}, {0.04f, 0.35f, length - 0.3f});
    AddBox(b, {x, windowY + 0.5f * windowH + 0.2f, z}, {0.04f, 0.1f, length - 0.3f});
    // Two doors a quarter in from each end, windows in the bays between and beside them.
    const float doorZ[2] = {z - 0.25f * length, z + 0.25f * length};
    for (float dz : doorZ) {
      b.SetColor(Shade(body, 0.75f));
      AddBox(b, {x, bodyY - 0.1f, dz}, {0.05f, bodyH - 0.5f, 1.3f});
      b.SetColor(kGlass);
      for (float half : {-0.3f, 0.3f}) AddBox(b, {x + side * 0.02f, windowY, dz + half}, {0.04f, windowH, 0.5f});
    }
    // The windows of the three bays (end, middle, end) as glass bands with dark posts between panes.
    const float bays[3][2] = {{z - 0.5f * length + 0.5f, doorZ[0] - 0.8f},
                              {doorZ[0] + 0.8f, doorZ[1] - 0.8f},
                              {doorZ[1] + 0.8f, z + 0.5f * length - 0.5f}};
    for (const auto& bay : bays) {
      const float from = bay[0], to = bay[1];
      if (to - from < 0.5f) continue;
      b.SetColor(kGlass);
      AddBox(b, {x, windowY, 0.5f * (from + to)}, {0.05f, windowH, to - from});
      b.SetColor(Shade(body, 0.8f));
      for (float post = from + 1.6f; post < to - 0.4f; post += 1.6f)
        AddBox(b, {x + side * 0.02f, windowY, post}, {0.04f, windowH, 0.12f});
    }
  }
  if (!cab) return;
  // The cab's face: a windscreen, a nose panel in the livery colour, housings for the lamps and a
  // bumper.
  const float front = z - 0.5f * length - 0.02f;
  b.SetColor(kGlass);
  AddBox(b, {0, windowY + 0.15f, front}, {s.x - 0.7f, 1.4f, 0.06f});
  b.SetColor(kDarkMetal);
  AddBox(b, {0, windowY + 0.15f, front - 0.02f}, {0.08f, 1.4f, 0.06f});  // the screen's middle post
  b.SetColor(livery);
  AddBox(b, {0, frameTop + 0.55f, front}, {s.x - 0.3f, 0.9f, 0.08f});
  b.SetColor(Color(0.9f, 0.9f, 0.85f));
  for (float side : {-1.0f, 1.0f}) AddBevelledBox(b, {side * 0.3f * s.x, frameTop + 0.5f, front - 0.06f}, {0.55f, 0.42f, 0.1f}, 0.04f);
  b.SetColor(kDarkMetal);
  AddBox(b, {0, frameTop - 0.3f, front - 0.1f}, {s.x - 0.6f, 0.3f, 0.2f});
}

}  // namespace

void AddTrain(GameObject& parent, const Vec3& s, bool oncoming) {
  const int colour = static_cast<int>(s.z * 7.0f + (oncoming ? 3 : 0)) % static_cast<int>(kTrainColours.size());
  const Color body = kTrainColours[static_cast<size_t>(colour)];
  const Color livery = kLiveryColours[static_cast<size_t>(colour)];
  // Carriages of about 10 m with a coupling gap between them (the collider is the whole box), one
  // mesh each, so every carriage stays small enough to join the batch of the track models.
  constexpr float kGap = 0.5f;
  const int cars = std::max(1, static_cast<int>(std::lround(s.z / 10.0f)));
  const float car = (s.z - kGap * static_cast<float>(cars - 1)) / static_cast<float>(cars);
  for (int i = 0; i < cars; ++i) {
    const float z = -0.5f * s.z + 0.5f * car + static_cast<float>(i) * (car + kGap);
    Show(parent, Cached({oncoming ? "oncomingCar" : "trainCar", s.z, s.x, static_cast<float>(colour + 10 * i)},
                        [&](MeshBuilder& b) {
                          Carriage(b, s, z, car, i == 0, body, livery);
                          if (i == 0) return;
                          b.SetColor(kDarkMetal);  // the coupling and its bellows, towards the car ahead
                          const float gapZ = z - 0.5f * car - 0.5f * kGap;
                          AddBox(b, {0, -0.5f * s.y + 0.6f, gapZ}, {0.4f, 0.3f, kGap + 0.2f});
                          AddBox(b, {0, 0.3f, gapZ}, {s.x - 1.2f, s.y - 2.0f, kGap + 0.1f});
                        }));
  }
}

void AddHeadlights(GameObject& parent, const Vec3& s) {
  // Shown while a train drives at the runner: two lamps over the housings of the cab's face, lit
  // (unlit material) so they glow in any light.
  static const MaterialPtr lit = Material::Unlit(Color(1.0f, 0.96f, 0.75f), "Headlight");
  const auto mesh = Cached({"headlights", s.x, s.y, 0}, [&](MeshBuilder& b) {
    const float y = -0.5f * s.y + 0.8f + 0.5f;
    for (float side : {-1.0f, 1.0f}) AddBevelledBox(b, {side * 0.3f * s.x, y, 0}, {0.45f, 0.34f, 0.1f}, 0.04f);
    AddBox(b, {0, 0.5f * s.y - 0.4f, 0}, {0.5f, 0.2f, 0.1f});  // the marker lamp over the screen
  });
  parent.engine().CreateObject("Mesh", &parent).AddComponent<MeshRenderer>(mesh, lit);
}

void AddRamp(GameObject& parent, const Vec3& s) {
  Show(parent, Cached({"ramp", s.x, s.y, s.z}, [&](MeshBuilder& b) {
         // A steel deck in a warm red with ribs across for grip, hazard-striped edges and a
         // chevron pointing up the slope at its foot.
         b.SetColor(Color(0.62f, 0.30f, 0.22f));
         AddBox(b, {0, 0, 0}, s);
         b.SetColor(Color(0.45f, 0.22f, 0.17f));
         for (float z = -0.5f * s.z + 0.6f; z < 0.5f * s.z - 0.3f; z += 0.6f)
           AddBox(b, {0, 0.5f * s.y + 0.015f, z}, {s.x - 0.8f, 0.03f, 0.12f});
         for (float side : {-1.0f, 1.0f})
           StripedSide(b, {side * (0.5f * s.x - 0.15f), 0.5f * s.y + 0.06f, 0}, s.z, 0.12f, 0.3f, 0.6f,
                       kHazardYellow, kHazardBlack);
         b.SetColor(kHazardYellow);
         b.SetTransform(Turned({0, 0.5f * s.y + 0.02f, -0.5f * s.z + 1.2f}, 90.0f, {1, 0, 0}));
         AddExtrusion(b, {{-1.0f, -0.3f}, {0, 0.5f}, {1.0f, -0.3f}, {1.0f, 0.1f}, {0, 0.9f}, {-1.0f, 0.1f}}, 0.04f);
         b.SetTransform(Mat4(1.0f));
       }));
}

void AddWall(GameObject& parent, const Vec3& s, int theme) {
  const int t = Theme(theme);
  Show(parent, Cached({"wall", s.y, s.z, static_cast<float>(t)}, [&](MeshBuilder& b) {
         const Color body = kBlockColours[static_cast<size_t>(t)];
         b.SetColor(body);
         AddBox(b, {0, 0, 0}, s);
         b.SetColor(Shade(body, 0.6f));
         for (float z = -0.5f * s.z + 2.5f; z < 0.5f * s.z; z += 5.0f) AddBox(b, {0, 0, z}, {s.x + 0.1f, s.y, 0.3f});
         b.SetColor(Shade(body, 1.15f));
         AddBox(b, {0, 0.5f * s.y + 0.05f, 0}, {s.x + 0.15f, 0.1f, s.z});  // the coping
         for (float side : {-1.0f, 1.0f})
           SprayPaint(b, side * 0.5f * s.x, side, s.z, s.y, static_cast<uint32_t>(s.z * 10) + (side > 0 ? 7u : 0u));
       }));
}

void AddCones(GameObject& parent, const Vec3& s) {
  Show(parent, Cached({"cones", s.x, s.y, 0}, [&](MeshBuilder& b) {
         for (int i = -1; i <= 1; ++i) {
           const float x = static_cast<float>(i) * s.x / 3.0f, bottom = -0.5f * s.y;
           b.SetColor(Color(0.15f, 0.15f, 0.15f));
           AddBox(b, {x, bottom + 0.03f, 0}, {0.8f, 0.06f, 0.8f});
           b.SetColor(Color(1.0f, 0.45f, 0.05f));
           AddCone(b, {x, bottom + 0.06f, 0}, 0.35f, s.y - 0.06f, 8);
           // A reflective band around each cone, where its radius is about 0.2.
           b.SetColor(kWhite);
           const float at = 0.45f, r = 0.35f * (1.0f - at);
           AddPrism(b, {x, bottom + 0.06f + at * (s.y - 0.06f), 0}, r + 0.015f, r - 0.025f, 0.12f, 8);
         }
       }));
}

void AddPuddle(GameObject& parent, const Vec3& s) {
  Show(parent, Cached({"puddle", s.x, s.z, 0}, [&](MeshBuilder& b) {
         b.SetColor(Color(0.55f, 0.42f, 0.28f));
         AddBox(b, {0, 0, 0}, {s.x, 0.06f, s.z + 1.0f});
         b.SetColor(Color(0.62f, 0.50f, 0.36f));  // the sheen on the mud
         AddBox(b, {0.2f * s.x, 0.035f, 0.1f}, {0.4f * s.x, 0.01f, 0.4f * s.z});
       }));
}

void AddPlatform(GameObject& parent, const Vec3& s) {
  Show(parent, Cached({"platform", s.x, s.y, s.z}, [&](MeshBuilder& b) {
         // A deck of crates: planks with dark frames at their ends and corners.
         for (float z = -0.5f * s.z + 0.5f; z < 0.5f * s.z; z += 1.0f) {
           b.SetColor(static_cast<int>(z + 100) % 2 ? Color(0.62f, 0.45f, 0.25f) : Color(0.55f, 0.38f, 0.20f));
           AddBox(b, {0, 0, z}, {s.x, s.y, 0.96f});
         }
         b.SetColor(Color(0.32f, 0.22f, 0.12f));
         for (float side : {-1.0f, 1.0f}) {
           AddBox(b, {side * (0.5f * s.x - 0.08f), 0, 0}, {0.18f, s.y + 0.02f, s.z});
           AddBox(b, {0, 0.5f * s.y, side * (0.5f * s.z - 0.08f)}, {s.x, 0.04f, 0.18f});
         }
       }));
}

void AddTunnelPart(GameObject& parent, const Vec3& s) {
  Show(parent, Cached({"tunnel", s.x, s.y, s.z}, [&](MeshBuilder& b) {
         const Color concrete(0.40f, 0.38f, 0.36f);
         b.SetColor(concrete);
         AddBox(b, {0, 0, 0}, s);
         // Ribs every 5 m on every face, a shade darker: the tunnel's segments.
         b.SetColor(Shade(concrete, 0.75f));
         for (float z = -0.5f * s.z + 2.5f; z < 0.5f * s.z; z += 5.0f) AddBox(b, {0, 0, z}, {s.x + 0.1f, s.y + 0.1f, 0.4f});
       }));
}

void AddCoin(GameObject& parent) { AddPickup(parent, TypeItems::coin); }

}  // namespace qm::content::models

/*
 * Builds, caches and shows the coloured meshes that track models are assembled from. A caller
 * hands Cached a key and a builder function, then passes the resulting mesh to Show, which hangs
 * it under the model's object with the shared material. The drawing helpers run inside such a
 * builder function and append shapes to its MeshBuilder. Those that move the builder's transform
 * compose with the one the caller set and put it back, but the colour stays as last set.
 */
#include "content/models/track/ModelParts.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "content/models/MeshKit.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace qm::content::models::detail {

// Every track model draws with vertex colours through one lit material.
const MaterialPtr& TrackMaterial() {
  static const MaterialPtr m = Material::Lit(Color(1, 1, 1, 1), "Track");
  return m;
}

// The key alone decides which mesh comes back, so it must hold every value the builder depends on:
// a second call with an equal key ignores its `build`. The static map keeps a reference to each
// mesh, so none is freed while the program runs.
std::shared_ptr<Mesh> Cached(const MeshKey& key, const std::function<void(MeshBuilder&)>& build) {
  static std::map<MeshKey, std::shared_ptr<Mesh>> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  MeshBuilder b;
  build(b);
  return cache.emplace(key, b.Build()).first->second;
}

void Show(GameObject& parent, const std::shared_ptr<Mesh>& mesh) {
  GameObject& o = parent.engine().CreateObject("Mesh", &parent);
  o.AddComponent<MeshRenderer>(mesh, TrackMaterial());
}

Mat4 At(Vec3 offset) { return glm::translate(Mat4(1.0f), offset); }
// Rotates about the shape's own origin first and moves it to `offset` afterwards, so the offset
// itself is not turned.
Mat4 Turned(Vec3 offset, float degrees, Vec3 axis) { return glm::rotate(At(offset), degrees * kPi / 180.0f, axis); }

Color Shade(const Color& c, float f) {
  return Color(std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f),
               c.a);
}

// Unsigned multiplication wraps by definition, which keeps the result repeatable. Only the low 16
// bits are used, and dividing by 65535 makes both 0 and 1 reachable; n = 0 gives exactly 0.
float Hash01(uint32_t n) {
  n ^= n >> 16;
  n *= 0x7feb352du;
  n ^= n >> 15;
  n *= 0x846ca68bu;
  n ^= n >> 16;
  return static_cast<float>(n & 0xffffu) / 65535.0f;
}

namespace {

// The part of a convex polygon inside the rectangle |x| <= hw, |y| <= hh (Sutherland-Hodgman).
std::vector<Vec2> ClipToRect(std::vector<Vec2> poly, float hw, float hh) {
  // Each edge is a half-plane that keeps the points with dot(n, p) <= d.
  const struct {
    Vec2 n;
    float d;
  } edges[4] = {{{1, 0}, hw}, {{-1, 0}, hw}, {{0, 1}, hh}, {{0, -1}, hh}};
  for (const auto& e : edges) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
      const float dp = glm::dot(e.n, p) - e.d, dq = glm::dot(e.n, q) - e.d;
      if (dp <= 0) out.push_back(p);
      // The strict comparisons keep a corner lying exactly on the edge from being added twice.
      // They also make the divisor non-zero: dp = -1 and dq = 3 cut a quarter of the way from p to
      // q.
      if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) out.push_back(p + (q - p) * (dp / (dp - dq)));
    }
    poly = std::move(out);
    if (poly.size() < 3) return {};
  }
  return poly;
}

}  // namespace

void StripedPanel(MeshBuilder& b, float w, float h, float depth, float stripe, float slant, const Color& a,
                  const Color& c) {
  const float hw = 0.5f * w, hh = 0.5f * h;
  const float lean = slant * hh;
  int i = 0;
  // Needs stripe > 0, or x never reaches the end. The range is widened by the lean so slanted
  // bands still fill the corners: w = 2, h = 1, slant = 0.8 gives a lean of 0.4 and bands from
  // -1.4 - stripe up to 1.4. Skipped bands still advance i, so the colours keep alternating.
  for (float x = -hw - std::fabs(lean) - stripe; x < hw + std::fabs(lean); x += stripe, ++i) {
    const std::vector<Vec2> band = ClipToRect(
        {{x - lean, -hh}, {x + stripe - lean, -hh}, {x + stripe + lean, hh}, {x + lean, hh}}, hw, hh);
    // Slivers thinner than a millimetre are left out: their corners would not meet their neighbours'.
    if (band.size() < 3) continue;
    float lo = 1e9f, hi = -1e9f;
    for (const Vec2& p : band) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    if (hi - lo < 1e-3f) continue;
    b.SetColor(i % 2 ? a : c);
    AddExtrusion(b, band, depth);
  }
}

void StripedSide(MeshBuilder& b, Vec3 centre, float length, float h, float depth, float stripe, const Color& a,
                 const Color& c) {
  const Mat4 keep = b.transform();
  // The quarter turn about y sends the panel's x to -z and its z to +x, so length runs along z and
  // depth along x.
  b.SetTransform(keep * Turned(centre, 90.0f, {0, 1, 0}));
  StripedPanel(b, length, h, depth, stripe, 0.8f, a, c);
  b.SetTransform(keep);
}

namespace {
const Color kSprayColours[] = {Color(0.95f, 0.30f, 0.55f), Color(0.20f, 0.75f, 0.95f), Color(0.55f, 0.90f, 0.25f),
                               Color(0.98f, 0.62f, 0.10f), Color(0.62f, 0.35f, 0.90f), Color(0.98f, 0.92f, 0.30f)};
constexpr size_t kSprayCount = sizeof(kSprayColours) / sizeof(kSprayColours[0]);
}  // namespace

void SprayPaint(MeshBuilder& b, float faceX, float outward, float length, float height, uint32_t seed) {
  const Mat4 keep = b.transform();
  int i = 0;
  // One spot every 4 units, starting 1.5 from the end: a length of 10 gives z = -3.5 and 0.5, and
  // a length of 3 or less gives none.
  for (float z = -0.5f * length + 1.5f; z < 0.5f * length - 1.5f; z += 4.0f, ++i) {
    const uint32_t n = static_cast<uint32_t>(i);
    const float h1 = Hash01(seed + n * 17u), h2 = Hash01(seed + n * 31u + 5u);
    if (h1 < 0.25f) continue;  // bare stretches between the tags
    // With h1 in 0.25..1, y lies between -0.175 and 0.2 of the height; as r is at most 0.3 of it,
    // the blob stays within the wall's top and bottom.
    const float r = std::min(0.6f + 0.5f * h2, 0.3f * height), y = -0.3f * height + 0.5f * height * h1;
    // A lumpy blob with a bar across it like a letter, in two colours.
    std::vector<Vec2> blob;
    for (uint32_t k = 0; k < 9; ++k) {
      const float a = 2.0f * kPi * static_cast<float>(k) / 9.0f;
      const float rr = r * (0.75f + 0.25f * Hash01(seed + n * 9u + k));
      blob.push_back({rr * std::cos(a) * 1.6f, rr * std::sin(a)});
    }
    // Turned so the outline's z (its depth) runs along x, out of the face.
    const Mat4 face = keep * Turned({faceX + outward * 0.02f, y, z}, 90.0f, {0, 1, 0});
    b.SetTransform(face);
    b.SetColor(kSprayColours[n % kSprayCount]);
    AddExtrusion(b, blob, 0.03f);
    // Starts from the blob's frame and moves 0.02 further out, so the bar is not buried in the
    // blob of equal thickness.
    b.SetTransform(face * At({0, 0, outward * 0.02f}));
    b.SetColor(kSprayColours[(n + 3) % kSprayCount]);
    AddExtrusion(b, {{-1.1f * r, -0.15f}, {1.1f * r, -0.05f}, {1.1f * r, 0.15f}, {-1.1f * r, 0.05f}}, 0.03f);
  }
  b.SetTransform(keep);
}

void SignalHead(MeshBuilder& b, Vec3 base) {
  const Color dark(0.22f, 0.22f, 0.25f);
  const Vec3 head = base + Vec3(0, 4.2f, 0);
  b.SetColor(dark);
  AddPrism(b, base, 0.1f, 0.08f, 4.0f, 6);
  AddBevelledBox(b, head, {0.5f, 1.1f, 0.3f}, 0.06f);
  b.SetColor(Color(1.0f, 0.2f, 0.15f));
  AddBox(b, head + Vec3(0, 0.25f, -0.16f), {0.28f, 0.28f, 0.04f});
  b.SetColor(Color(0.25f, 1.0f, 0.45f));
  AddBox(b, head + Vec3(0, -0.22f, -0.16f), {0.28f, 0.28f, 0.04f});
  b.SetColor(Color(0.12f, 0.12f, 0.13f));
  // Each hood sits 0.17 above its lamp's centre (0.25 and -0.22), so moving a lamp means moving
  // its hood too.
  for (float dy : {0.42f, -0.05f}) AddBox(b, head + Vec3(0, dy, -0.26f), {0.34f, 0.05f, 0.2f});
}

}  // namespace qm::content::models::detail

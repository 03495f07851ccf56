#include "content/icons/DialogIcons.h"

#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/render/VectorArt.h"
#include "engine/ui/IconLibrary.h"

namespace qm::content {

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr int kIconPixels = 128;

VectorArt PlayArt() {
  VectorArt art(1, 1);
  art.Polygon({{0.3f, 0.18f}, {0.82f, 0.5f}, {0.3f, 0.82f}}, kWhite);
  return art;
}

VectorArt HomeArt() {
  VectorArt art(1, 1);
  art.Polygon({{0.5f, 0.1f}, {0.92f, 0.5f}, {0.08f, 0.5f}}, kWhite);
  art.Rect(0.2f, 0.48f, 0.6f, 0.42f, kWhite);
  art.Rect(0.66f, 0.16f, 0.12f, 0.24f, kWhite);
  return art;
}

VectorArt DiscArt() {
  VectorArt art(1, 1);
  art.Circle({0.5f, 0.5f}, 0.5f, kWhite);
  return art;
}

constexpr int kCircleSegments = 96;

// Appends a circle to a path, starting and ending at its leftmost point, clockwise or not.
void AddCircle(std::vector<Vec2>& path, Vec2 centre, float radius, bool clockwise) {
  for (int i = 0; i <= kCircleSegments; ++i) {
    const float turn = 360.0f * static_cast<float>(i) / kCircleSegments;
    const float angle = glm::radians(180.0f + (clockwise ? -turn : turn));
    path.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
}

// Shapes cannot cut holes, but one polygon can go round the square and back round the circle the
// other way: with the non-zero rule, inside the circle the two windings cancel.
VectorArt RingMaskArt() {
  std::vector<Vec2> path{{0.0f, 0.5f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  AddCircle(path, {0.5f, 0.5f}, 0.5f, true);
  VectorArt art(1, 1);
  art.Polygon(path, kWhite);
  return art;
}

// A padlock: the shackle is a ring (two circles wound against each other), the body covers its
// lower half.
VectorArt LockArt() {
  std::vector<Vec2> shackle;
  AddCircle(shackle, {0.5f, 0.4f}, 0.25f, false);
  AddCircle(shackle, {0.5f, 0.4f}, 0.15f, true);
  VectorArt art(1, 1);
  art.Polygon(shackle, kWhite);
  art.Rect(0.2f, 0.42f, 0.6f, 0.48f, kWhite);
  return art;
}

VectorArt ArtOf(std::string_view name) {
  if (name == kIconPlay) return PlayArt();
  if (name == kIconHome) return HomeArt();
  if (name == kIconDisc) return DiscArt();
  if (name == kIconRingMask) return RingMaskArt();
  if (name == kIconLock) return LockArt();
  throw std::invalid_argument("no dialog icon named '" + std::string(name) + "'");
}

}  // namespace

ui::Sprite DialogIcon(Engine& engine, const char* name) {
  ui::IconLibrary& icons = ui::IconLibrary::Of(engine);
  if (!icons.Has(name)) icons.Register(name, RasterizeVectorArt(ArtOf(name), kIconPixels, kIconPixels));
  return icons.Find(name);
}

}  // namespace qm::content

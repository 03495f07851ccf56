#include "game/runner/SpeedLines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Modules.h"

namespace qm {

namespace {

constexpr float kTau = 6.2831853f;
// Round the axis the streaks leave out the bottom, where the track and the runner's feet are.
constexpr float kGapBelow = 0.3f;   // share of the turn centred on straight down

// The lines' own sequence, so placing them leaves the game's random numbers alone.
struct Scatter {
  std::uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

}  // namespace

float SpeedLines::StrengthAt(float groundFactor) const {
  if (fullSpeed <= fromSpeed) return groundFactor >= fromSpeed ? 1.0f : 0.0f;
  const float u = std::clamp((groundFactor - fromSpeed) / (fullSpeed - fromSpeed), 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

void SpeedLines::Start() {
  Scatter r{0x5eed1u};
  streaks_.clear();
  for (int i = 0; i < count; ++i) {
    // Evenly round the axis (with a little scatter), the bottom gap left out.
    const float share = (static_cast<float>(i) + 0.3f + 0.4f * r.Next()) / static_cast<float>(count);
    const float around = kTau * (0.75f + kGapBelow * 0.5f + share * (1.0f - kGapBelow));
    const float radius = innerRadius + (outerRadius - innerRadius) * r.Next();
    const Vec2 offset{radius * std::cos(around), radius * std::sin(around)};
    const Vec3 across{-std::sin(around), std::cos(around), 0.0f};
    streaks_.push_back({offset, across, nearDistance + (farDistance - nearDistance) * r.Next()});
  }
  mesh_ = std::make_shared<Mesh>();
  mesh_->vertices.resize(streaks_.size() * 4);
  mesh_->indices.reserve(streaks_.size() * 6);
  for (uint32_t i = 0; i < streaks_.size(); ++i) {
    const uint32_t v = i * 4;
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh_->indices.push_back(v + k);
  }
  auto material = Material::Transparent({1.0f, 1.0f, 1.0f, 1.0f}, 0, "SpeedLines");
  material->blend = BlendMode::Additive;
  material->lit = false;
  material->fog = false;
  material->worldBend = false;
  material->doubleSided = true;
  auto& renderer = gameObject().AddComponent<MeshRenderer>(mesh_, material);
  renderer.SetEnabled(false);
}

MeshRenderer* SpeedLines::Renderer() { return gameObject().GetComponent<MeshRenderer>(); }

void SpeedLines::LateUpdate() {
  const bool running = Modules::statusGame == StatusGame::play;
  const float goal = running ? StrengthAt(Modules::speedGame * Modules::speedAddMoreUse) : 0.0f;
  const float dt = engine().time().deltaTime;
  // Eases toward the goal over about a quarter of a second; gone at once off the run.
  strength_ = running ? strength_ + (goal - strength_) * std::min(1.0f, dt * 4.0f) : 0.0f;
  if (goal == 0.0f && strength_ < 0.01f) strength_ = 0.0f;
  MeshRenderer* renderer = Renderer();
  if (!renderer || !mesh_) return;
  const bool show = strength_ > 0.01f;
  if (renderer->enabled() != show) renderer->SetEnabled(show);
  if (!show) return;
  const float travel = travelFactor * groundSpeed * Modules::speedGame * Modules::speedAddMoreUse * dt;
  const float span = farDistance - nearDistance;
  for (Streak& s : streaks_) {
    s.distance -= travel;
    if (s.distance < nearDistance) s.distance += span;
  }
  Rebuild();
}

void SpeedLines::Rebuild() {
  const uint32_t head = PackColor({1.0f, 1.0f, 1.0f, brightness * strength_});
  const uint32_t tail = PackColor({1.0f, 1.0f, 1.0f, 0.0f});
  for (size_t i = 0; i < streaks_.size(); ++i) {
    const Streak& s = streaks_[i];
    // Fainter far away, so the streaks come out of the haze rather than pop in.
    const float far = std::clamp((farDistance - s.distance) / (0.25f * (farDistance - nearDistance)), 0.0f, 1.0f);
    const uint32_t front = far >= 1.0f ? head : PackColor({1.0f, 1.0f, 1.0f, brightness * strength_ * far});
    const Vec3 a{s.offset, s.distance}, b{s.offset, s.distance + length};
    // Tapering to a point's width at the tail.
    const Vec3 wa = s.across * (width * s.distance), wb = s.across * (0.3f * width * (s.distance + length));
    Vertex* v = &mesh_->vertices[i * 4];
    v[0] = {a - wa, Vec3(0, 0, -1), front, {0, 0}};
    v[1] = {a + wa, Vec3(0, 0, -1), front, {1, 0}};
    v[2] = {b + wb, Vec3(0, 0, -1), tail, {1, 1}};
    v[3] = {b - wb, Vec3(0, 0, -1), tail, {0, 1}};
  }
  mesh_->MarkChanged();
}

}  // namespace qm

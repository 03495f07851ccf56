/*
 * Simulates particles on the CPU. Update scales the frame time for Simulate, which cuts it at
 * cycle ends; for each piece Advance ages and moves the living particles before the rate and the
 * bursts spawn new ones. A cycle emits only after Play, which OnEnable calls when playOnAwake is
 * set. Spawns from a cycle are thinned by Shared, while a direct Emit call is limited only by
 * maxParticles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace qm {

namespace {
// Each first seeding takes the current value and moves it on, so systems started together get
// different sequences.
std::atomic<uint64_t> gParticleSeed{0x9e3779b97f4a7c15ULL};
}

void ParticleSystem::Play() {
  if (playing_) return;
  if (!seeded_) {
    // Own generator: particles must not change the game's seeded random sequence.
    random_.Seed(gParticleSeed.fetch_add(0x9e3779b97f4a7c15ULL));
    seeded_ = true;
  }
  // EmitBurstsUpTo walks the list with a single index, so a late burst placed first would hold
  // back the earlier ones.
  std::sort(bursts.begin(), bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  emitDebt_ = 0.0f;
  burstsDone_ = 0;
  // Bursts at time 0 fire at once, without waiting for the next Simulate.
  EmitBurstsUpTo(0.0f);
}

void ParticleSystem::Stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  if (!seeded_) {
    random_.Seed(gParticleSeed.fetch_add(0x9e3779b97f4a7c15ULL));
    seeded_ = true;
  }
  for (int i = 0; i < count; ++i) SpawnOne();
}

int ParticleSystem::Shared(int count) {
  if (count <= 0) return 0;
  const Renderer* renderer = Renderer::Find(engine());
  const float share = renderer ? std::clamp(renderer->settings().particleShare, 0.0f, 1.0f) : 1.0f;
  if (share >= 1.0f) return count;
  // The fraction is drawn, so a burst of one still shows now and then at a low share.
  const float scaled = static_cast<float>(count) * share;
  // A count of 3 at share 0.5 scales to 1.5: one particle for certain and a second with
  // probability 0.5.
  const int whole = static_cast<int>(scaled);
  return whole + (random_.Value() < scaled - static_cast<float>(whole) ? 1 : 0);
}

void ParticleSystem::SpawnOne() {
  // At the limit the new particle is dropped; living ones are not replaced.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  // A direction within the cone about +y, uniform over the cone's cap.
  const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
  // Equal steps of the cosine cover equal areas of a sphere, so drawing the angle itself would
  // crowd particles around the axis. A 60 degree cone draws cosT from 0.5 to 1.
  const float cosT = 1.0f - random_.Value() * (1.0f - cosMax);
  // The max guards the root against a slightly negative value from rounding.
  const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  const float phi = random_.Value() * 6.2831853f;
  const Vec3 dir{sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
  Vec3 offset = dir * (shapeRadius * random_.Value());
  Vec3 velocity = dir * random_.Range(startSpeed.x, startSpeed.y);
  if (worldSpace) {
    const Transform& t = transform();
    offset = t.TransformPoint(offset);
    velocity = t.TransformDirection(velocity);
  }
  p.position = offset;
  p.velocity = velocity;
  p.lifetime = random_.Range(startLifetime.x, startLifetime.y);
  p.size = random_.Range(startSize.x, startSize.y);
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::EmitBurstsUpTo(float cycleTime) {
  while (burstsDone_ < bursts.size() && bursts[burstsDone_].time <= cycleTime) {
    Emit(Shared(bursts[burstsDone_].count));
    ++burstsDone_;
  }
}

void ParticleSystem::Simulate(float seconds) {
  // Steps end where the cycle ends, so particles born in a long step age only from their birth.
  float left = seconds;
  while (left > 1e-7f) {
    // With duration 1, time_ 0.9 and 0.25 seconds left, this step is 0.1; the other 0.15 falls in
    // the next cycle or, without looping, only ages particles.
    const float step = emitting_ ? std::min(left, std::max(duration - time_, 0.0f)) : left;
    Advance(step);
    left -= step;
    if (!emitting_) continue;
    // The fraction is carried over: rate 10 in steps of 0.016 adds 0.16 each time, so the seventh
    // step reaches 1.12, spawns one and keeps 0.12.
    emitDebt_ += rateOverTime * step;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(Shared(n));
    time_ += step;
    EmitBurstsUpTo(time_);
    if (time_ >= duration - 1e-6f) {
      // A cycle of almost no length ends even when looping; otherwise the steps would be zero and
      // the while loop would never finish.
      if (loop && duration > 1e-4f) {
        time_ = 0.0f;
        burstsDone_ = 0;
        EmitBurstsUpTo(0.0f);
      } else {
        emitting_ = false;
        time_ = duration;
      }
    }
  }
  // A finished cycle stops playing once its last particle is gone.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Advance(float seconds) {
  if (seconds <= 0.0f) return;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so the moved one is still processed in
      // this pass. Removal is cheap, but the order of particles is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity changes before position, so this step already moves at the new speed.
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
    ++i;
  }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  const Color tint = Color::Lerp(colorOverLifetime[0], colorOverLifetime[1], Clamp01(p.LifeFraction()));
  return {p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return p.size * Lerp(sizeOverLifetime[0], sizeOverLifetime[1], Clamp01(p.LifeFraction()));
}

void ParticleSystem::Update() { Simulate(engine().time().deltaTime * simulationSpeed); }

void ParticleSystem::OnEnable() {
  if (Renderer* r = Renderer::Find(engine())) r->Register(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  // Unlike a plain Stop, disabling also discards the living particles.
  Clear();
  Unregister();
}

void ParticleSystem::OnDestroy() { Unregister(); }

void ParticleSystem::Unregister() {
  if (renderSlot.renderer) renderSlot.renderer->Unregister(*this);
}

}  // namespace qm

#pragma once
// A simple particle system: a cycle of `duration` seconds that emits at a rate and in bursts;
// particles live a while, fly with a speed in a cone about the object's up axis, fall with gravity
// and change colour and size over their life. Drawn as camera-facing quads with its material.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSlot.h"

namespace qm {

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 10;
};

struct Particle {
  Vec3 position{0.0f};  // world space, or local to the system when worldSpace is off
  Vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;  // at birth; sizeOverLifetime scales it
  Color color;        // at birth; colorOverLifetime tints it
  float LifeFraction() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem : public ComponentOf<ParticleSystem> {
 public:
  // Main settings.
  float duration = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  Vec2 startLifetime{1.0f, 1.0f};  // drawn uniformly between x and y
  Vec2 startSpeed{5.0f, 5.0f};
  Vec2 startSize{0.5f, 0.5f};
  Color startColor{1, 1, 1, 1};
  Vec3 gravity{0.0f};  // world units per second squared
  int maxParticles = 256;
  bool worldSpace = true;  // emitted particles stay behind when the system moves
  float simulationSpeed = 1.0f;
  // Emission.
  float rateOverTime = 10.0f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  // Shape: from a sphere of shapeRadius, directions within coneAngle degrees of local +y
  // (0: straight up, 90: a hemisphere, 180: every direction).
  float coneAngle = 25.0f;
  float shapeRadius = 0.0f;
  // Over the life of each particle (linear from the first to the second value).
  Color colorOverLifetime[2] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
  float sizeOverLifetime[2] = {1.0f, 1.0f};
  // Drawn with this material; none: the renderer's soft additive particle material.
  MaterialPtr material;

  // Control. Play restarts a stopped system; on a playing one it does nothing.
  void Play();
  // Ends emission; living particles finish their lives. isPlaying is false from now on.
  void Stop();
  void Clear();
  // Adds count particles now.
  void Emit(int count);
  // Emitting, or a non-looping cycle whose particles are still alive.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  float time() const { return time_; }
  size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Colour and size of a particle now, after the over-lifetime changes.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // Advances the simulation (Update calls it with the frame's scaled time).
  void Simulate(float seconds);

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~ParticleSystem() override { Unregister(); }

  RenderSlot renderSlot;

 private:
  void Unregister();
  void Advance(float seconds);
  void EmitBurstsUpTo(float cycleTime);
  // How many of count particles the renderer's particleShare lets through.
  int Shared(int count);
  void SpawnOne();
  std::vector<Particle> particles_;
  Random random_{0};
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  size_t burstsDone_ = 0;
};

}  // namespace qm

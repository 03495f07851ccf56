// Particle simulation (no pictures needed).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace qm {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystem& Make(bool loop = false) {
    GameObject& o = engine_.CreateObject("Effect");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps.Stop();  // it started on waking (playOnAwake); these tests start it themselves
    ps.loop = loop;
    ps.playOnAwake = false;
    ps.duration = 1.0f;
    ps.rateOverTime = 0.0f;
    ps.startLifetime = {0.5f, 0.5f};
    return ps;
  }
  Engine engine_;
};

TEST_F(ParticleSystemTest, BurstsEmitAtTheirTimesAndRateEmitsPerSecond) {
  ParticleSystem& ps = Make();
  ps.startLifetime = {10, 10};
  ps.bursts = {{0.5f, 7}, {0.0f, 3}};
  ps.rateOverTime = 20.0f;
  ps.Play();
  EXPECT_EQ(ps.particleCount(), 3u);  // the burst at 0 comes with Play
  ps.Simulate(0.25f);
  EXPECT_EQ(ps.particleCount(), 3u + 5u);
  ps.Simulate(0.25f);
  EXPECT_EQ(ps.particleCount(), 3u + 10u + 7u);
  ps.Simulate(1.0f);  // the cycle ends at 1 s: emission stops there
  EXPECT_EQ(ps.particleCount(), 3u + 20u + 7u);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());  // particles are still alive
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsPlayingWhenItsLastParticleDies) {
  ParticleSystem& ps = Make();
  ps.bursts = {{0.0f, 5}};
  ps.Play();
  ps.Simulate(0.9f);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0u);  // lived 0.5 s
  ps.Simulate(0.2f);                  // the cycle ends
  EXPECT_FALSE(ps.isPlaying());
  // Play again restarts it.
  ps.Play();
  EXPECT_EQ(ps.particleCount(), 5u);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, LoopingRestartsTheCycleAndStopEndsEmission) {
  ParticleSystem& ps = Make(true);
  ps.bursts = {{0.0f, 2}};
  ps.startLifetime = {0.8f, 0.8f};
  ps.Play();
  ps.Simulate(2.5f);                  // three cycle starts: 0, 1, 2
  EXPECT_EQ(ps.particleCount(), 2u);  // only the last burst still lives
  EXPECT_TRUE(ps.isPlaying());
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 2u);  // they fade out on their own
  ps.Simulate(1.0f);
  EXPECT_EQ(ps.particleCount(), 0u);
  // Play on a playing system keeps its cycle.
  ps.Play();
  ps.Simulate(0.3f);
  const float t = ps.time();
  ps.Play();
  EXPECT_FLOAT_EQ(ps.time(), t);
}

TEST_F(ParticleSystemTest, ParticlesMoveFallAndChangeOverTheirLife) {
  ParticleSystem& ps = Make();
  ps.startSpeed = {2, 2};
  ps.coneAngle = 0;  // straight up
  ps.gravity = {0, -10, 0};
  ps.startLifetime = {1, 1};
  ps.startSize = {1, 1};
  ps.sizeOverLifetime[1] = 0.0f;
  ps.colorOverLifetime[1] = {1, 1, 1, 0};
  ps.gameObject().transform().SetPosition({1, 0, 0});
  ps.duration = 5;
  ps.Emit(1);
  ps.Simulate(0.5f);
  ASSERT_EQ(ps.particleCount(), 1u);
  const Particle& p = ps.particles()[0];
  EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);                         // emitted at the system, world space
  EXPECT_NEAR(p.position.y, 2 * 0.5f - 10 * 0.5f * 0.5f, 1e-5f);  // semi-implicit: v first
  EXPECT_NEAR(ps.SizeOf(p), 0.5f, 1e-5f);
  EXPECT_NEAR(ps.ColorOf(p).a, 0.5f, 1e-5f);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
  ParticleSystem& ps = Make();
  ps.maxParticles = 4;
  ps.Emit(10);
  EXPECT_EQ(ps.particleCount(), 4u);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWithTheObjectAndHidingClears) {
  GameObject& o = engine_.CreateObject("Auto");
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.bursts = {{0, 3}};
  ps.rateOverTime = 0;
  // Added to an awake object: playOnAwake applies when it is next enabled.
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 3u);
  engine_.Frame(0.1);
  EXPECT_EQ(ps.particleCount(), 3u);
  o.SetActive(false);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0u);
}

}  // namespace
}  // namespace qm

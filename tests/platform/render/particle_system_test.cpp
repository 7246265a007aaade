/*
 * Steps particle systems by hand and checks how many particles live, where they are and what the
 * system reports about itself. Make returns a quiet system, each test switches on the emission it
 * needs, and Run or Simulate moves time forward. IsEmitting, IsPlaying and IsAlive answer
 * different questions, and the tests pin down when they part. The last test leaves the stepping to
 * the world's frame loop.
 */
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace Platform {
namespace {

struct ParticleFixture : ::testing::Test {
  World world;
  // The fixed seed makes random values repeat from run to run. A lifetime of 100 s keeps particles
  // from dying unless a test shortens it. A new system is already playing, so clearing playOnAwake
  // comes too late for it and Stop is needed as well.
  ParticleSystem& Make(int maxParticles = 1000) {
    auto& ps = GameObject::Create("Sparks").AddComponent<ParticleSystem>(maxParticles, 1234u);
    ps.rateOverTime = 0;
    ps.startLifetime = 100.0f;
    ps.playOnAwake = false;
    ps.Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    return ps;
  }
  static void Run(ParticleSystem& ps, float seconds, float step = 1.0f / 60) {
    // The small margin keeps a running sum that lands just short of the target from adding one
    // more step.
    for (float t = 0; t < seconds - 1e-6f; t += step) ps.Simulate(step);
  }
};

TEST_F(ParticleFixture, BurstsFireAtTheirTimesOncePerCycle) {
  auto& ps = Make();
  ps.duration = 1.0f;
  ps.bursts = {{0.0f, 10}, {0.5f, 5}};
  ps.loop = false;
  ps.Play();
  EXPECT_TRUE(ps.IsPlaying());
  ps.Simulate(1.0f / 60);
  EXPECT_EQ(ps.ParticleCount(), 10);
  // About 0.42 s have now passed, short of the second burst at 0.5 s; the next 0.2 s cross it.
  Run(ps, 0.4f);
  EXPECT_EQ(ps.ParticleCount(), 10);
  Run(ps, 0.2f);
  EXPECT_EQ(ps.ParticleCount(), 15);
  Run(ps, 2.0f);  // one cycle only
  EXPECT_EQ(ps.ParticleCount(), 15);
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_TRUE(ps.IsPlaying());  // until its particles are gone

  auto& looping = Make();
  looping.duration = 1.0f;
  looping.bursts = {{0.0f, 3}, {0.5f, 2}};
  looping.Play();
  // Three cycles of 3 + 2 particles make 15. The system loops without being told to.
  Run(looping, 2.95f);  // three cycles, all but the very end
  EXPECT_EQ(looping.ParticleCount(), 15);
  looping.Simulate(0.1f);  // into the fourth cycle: its first burst
  EXPECT_EQ(looping.ParticleCount(), 18);
}

TEST_F(ParticleFixture, ContinuousRateEmitsPerSecondAndLifetimeBoundsTheCount) {
  auto& ps = Make();
  ps.rateOverTime = 30;
  ps.duration = 10;
  ps.Play();
  Run(ps, 1.0f);
  EXPECT_NEAR(ps.ParticleCount(), 30, 1);
  // With half-second lives the count settles at rate x lifetime.
  auto& shortLived = Make();
  shortLived.rateOverTime = 40;
  shortLived.startLifetime = 0.5f;
  shortLived.Play();
  Run(shortLived, 3.0f);
  // 40 per second * 0.5 s = 20.
  EXPECT_NEAR(shortLived.ParticleCount(), 20, 1);
  // The pool never grows past its size.
  auto& small = Make(25);
  small.rateOverTime = 1000;
  small.Play();
  // About 1000 births are due in this second and nothing dies, so the surplus is dropped once the
  // 25 places are taken.
  Run(small, 1.0f);
  EXPECT_EQ(small.ParticleCount(), 25);
  EXPECT_EQ(small.MaxParticles(), 25);
}

TEST_F(ParticleFixture, StopClearAndEndOfAOneShot) {
  auto& ps = Make();
  ps.rateOverTime = 60;
  ps.startLifetime = 0.5f;
  ps.Play();
  Run(ps, 0.5f);
  const int alive = ps.ParticleCount();
  EXPECT_GT(alive, 20);
  // A plain Stop ends playing at once but lets living particles age and die, so IsAlive stays true
  // for a while.
  ps.Stop();
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_FALSE(ps.IsEmitting());
  ps.Simulate(0.1f);
  EXPECT_LT(ps.ParticleCount(), alive);  // no births, some deaths
  EXPECT_TRUE(ps.IsAlive());
  Run(ps, 0.5f);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());

  ps.Play();
  Run(ps, 0.2f);
  EXPECT_GT(ps.ParticleCount(), 0);
  ps.Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.ParticleCount(), 0);
  ps.Emit(7);  // by hand, even when stopped
  EXPECT_EQ(ps.ParticleCount(), 7);
  ps.Clear();
  EXPECT_EQ(ps.ParticleCount(), 0);

  auto& oneShot = Make();
  oneShot.loop = false;
  oneShot.duration = 0.2f;
  oneShot.startLifetime = 0.3f;
  oneShot.bursts = {{0, 4}};
  oneShot.Play();
  // The cycle ended at 0.2 s, but the burst lives until about 0.3 s, so the system still counts as
  // playing. At 0.45 s both are over.
  Run(oneShot, 0.25f);
  EXPECT_TRUE(oneShot.IsPlaying());
  Run(oneShot, 0.2f);
  EXPECT_FALSE(oneShot.IsPlaying());  // the cycle ended and the last particle died
}

TEST_F(ParticleFixture, ParticlesMoveWithSpeedAndGravityAndStartWithTheirSettings) {
  auto& ps = Make();
  ps.coneAngle = 0;
  ps.startSpeed = 2.0f;
  ps.startSize = ParticleSystem::Range(0.5f, 0.7f);
  ps.startColor = Color(1, 0, 0, 0.5f);
  ps.Emit(20);
  for (int i = 0; i < ps.ParticleCount(); ++i) {
    EXPECT_GE(ps.GetParticle(i).size, 0.5f);
    EXPECT_LE(ps.GetParticle(i).size, 0.7f);
    EXPECT_EQ(ps.GetParticle(i).color, Color(1, 0, 0, 0.5f));
  }
  Run(ps, 0.5f);
  EXPECT_NEAR(ps.GetParticle(0).position.y, 1.0f, 1e-3f);  // straight up along the axis
  EXPECT_NEAR(ps.GetParticle(0).position.x, 0.0f, 1e-5f);

  auto& falling = Make();
  falling.startSpeed = 0.0f;
  falling.gravityModifier = 1.0f;
  falling.Emit(1);
  // The exact fall is 0.5 * 9.81 * 1 = 4.905. The finer step keeps the error of stepwise
  // integration inside the tolerance: about 0.02 at 1/240, against 0.08 at 1/60.
  Run(falling, 1.0f, 1.0f / 240);
  EXPECT_NEAR(falling.GetParticle(0).position.y, -0.5f * 9.81f, 0.05f);

  // A wide cone spreads directions, never beyond its angle.
  auto& cone = Make();
  cone.coneAngle = 30;
  cone.startSpeed = 1;
  cone.Emit(200);
  cone.Simulate(1.0f);
  // After 1 s at speed 1 the height equals the cosine of the angle to the axis. It may not fall
  // below cos 30 = 0.866, and some particle must pass 0.95, about 18 degrees, to prove a real
  // spread.
  float minY = 1;
  for (int i = 0; i < cone.ParticleCount(); ++i) minY = std::min(minY, cone.GetParticle(i).position.y);
  EXPECT_GE(minY, std::cos(30 * kDegreesToRadians) - 1e-3f);
  EXPECT_LT(minY, 0.95f);
}

TEST_F(ParticleFixture, PlaysOnAwakeInTheFrameLoop) {
  auto& ps = GameObject::Create("Auto").AddComponent<ParticleSystem>(100, 7u);
  ps.rateOverTime = 60;
  EXPECT_TRUE(ps.IsPlaying());
  // Thirty frames of 1/60 s are half a second, which at 60 per second gives 30 particles.
  for (int i = 0; i < 30; ++i) world.RunFrame(1.0 / 60);
  EXPECT_NEAR(ps.ParticleCount(), 30, 1);
}

}  // namespace
}  // namespace Platform

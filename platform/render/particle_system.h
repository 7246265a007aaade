#pragma once
// Emits, moves and draws small camera-facing quads: bursts at set times of a cycle and a continuous
// rate, each particle with a start colour, size, speed and lifetime, pulled by gravity. Particles live in
// a pool sized once by maxParticles, so a running system allocates nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/world_drawer.h"

namespace Platform {

class ParticleSystem : public Renderer {
 public:
  // A value drawn uniformly between two bounds for each particle (equal bounds: a constant).
  struct Range {
    float min = 0, max = 0;
    Range() = default;
    Range(float value) : min(value), max(value) {}  // a plain number is a constant range
    Range(float low, float high) : min(low), max(high) {}
  };
  // `count` particles at `time` seconds into each cycle.
  struct Burst {
    float time = 0;
    int count = 0;
  };
  // Where particles live: with the emitter (they follow it) or in the world (they stay behind).
  enum class SimulationSpace { Local, World };
  struct Particle {
    Vector3 position;   // in the simulation space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
  };

  float duration = 5.0f;            // seconds of one cycle
  bool loop = true;                 // cycles repeat; otherwise emission ends after one
  bool playOnAwake = true;          // starts playing each time it is enabled
  Range startLifetime = 5.0f;       // seconds
  Range startSpeed = 5.0f;          // world units per second
  Range startSize = 1.0f;           // world units
  Color startColor = Color::White();
  Color endColor = Color::White();  // colour multiplier reached at the end of a particle's life
  float endSizeMultiplier = 1.0f;   // size multiplier reached at the end of a particle's life
  float gravityModifier = 0.0f;     // times 9.81 units per second squared, downwards
  float rateOverTime = 10.0f;       // particles per second while emitting
  std::vector<Burst> bursts;
  Vector3 emissionDirection{0, 1, 0};  // local direction of the emission axis
  float coneAngle = 25.0f;          // degrees around the axis a particle may leave at
  float shapeRadius = 0.0f;         // particles start within this distance of the emitter
  SimulationSpace simulationSpace = SimulationSpace::Local;
  std::shared_ptr<Sprite> sprite;   // picture of a particle; none draws flat squares
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  explicit ParticleSystem(int maxParticles = 1000, std::uint32_t randomSeed = 0);

  // Starts (or resumes) emitting from the start of a cycle; does nothing while already playing.
  void Play();
  // Stops emitting; live particles finish their lives unless cleared too.
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };
  void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
  // Removes every live particle.
  void Clear();
  // Emits this many particles now, playing or not.
  void Emit(int count);
  // Advances the system by this many seconds (the frame loop does it with scaled frame time).
  void Simulate(float seconds);

  // True from Play until Stop, or until a one-shot's cycle ended and its last particle died.
  bool IsPlaying() const { return _playing; }
  // True while new particles are being born.
  bool IsEmitting() const { return _emitting; }
  // Playing or with particles still alive.
  bool IsAlive() const { return _playing || _count > 0; }
  int ParticleCount() const { return _count; }
  int MaxParticles() const { return static_cast<int>(_pool.size()); }
  // Seconds into the current cycle.
  float CycleTime() const { return _time; }
  const Particle& GetParticle(int index) const { return _pool[static_cast<size_t>(index)]; }

  void Draw(WorldDrawer& drawer) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  float Random01();
  float Pick(Range range) { return Lerp(range.min, range.max, Random01()); }
  void EmitOne(const Matrix4x4& world);
  void EmitBurstsBetween(float from, float to, const Matrix4x4& world);

  std::vector<Particle> _pool;
  int _count = 0;
  float _time = 0;
  float _emitCarry = 0;
  bool _playing = false;
  bool _emitting = false;
  bool _firstStep = false;  // a cycle has begun and its time-0 bursts have not fired yet
  std::uint32_t _random;
};

}  // namespace Platform

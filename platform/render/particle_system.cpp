#include "platform/render/particle_system.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/render_device.h"

namespace Platform {
namespace {

constexpr float kGravity = 9.81f;
// Systems made without a seed still differ from each other, and a run is the same each time.
std::uint32_t g_seedCounter = 0x9E3779B9u;

}  // namespace

ParticleSystem::ParticleSystem(int maxParticles, std::uint32_t randomSeed)
    : _pool(static_cast<size_t>(maxParticles > 0 ? maxParticles : 1)),
      _random(randomSeed ? randomSeed : (g_seedCounter = g_seedCounter * 1664525u + 1013904223u) | 1u) {}

float ParticleSystem::Random01() {
  // xorshift32: cheap, and deterministic for a given seed.
  _random ^= _random << 13;
  _random ^= _random >> 17;
  _random ^= _random << 5;
  return static_cast<float>(_random >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  if (_playing) return;
  _playing = true;
  _emitting = true;
  _time = 0;
  _emitCarry = 0;
  _firstStep = true;
}

void ParticleSystem::Stop(StopBehavior behavior) {
  _playing = false;
  _emitting = false;
  if (behavior == StopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { _count = 0; }

void ParticleSystem::Emit(int count) {
  const Matrix4x4 world = transform().LocalToWorldMatrix();
  for (int i = 0; i < count; ++i) EmitOne(world);
}

void ParticleSystem::EmitOne(const Matrix4x4& world) {
  if (_count >= static_cast<int>(_pool.size())) return;  // a full pool drops births, it never grows
  Particle& p = _pool[static_cast<size_t>(_count++)];
  // A direction inside the cone around the emission axis.
  Vector3 axis = emissionDirection.Normalized();
  if (axis.Length() == 0) axis = {0, 1, 0};
  const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
  const Vector3 side = axis.Cross(helper).Normalized();
  const Vector3 other = axis.Cross(side);
  const float tilt = coneAngle * kDegreesToRadians * Random01();
  const float turn = 6.2831853f * Random01();
  Vector3 dir = axis * std::cos(tilt) + (side * std::cos(turn) + other * std::sin(turn)) * std::sin(tilt);
  Vector3 offset{};
  if (shapeRadius > 0) {
    const float r = shapeRadius * std::cbrt(Random01());
    const float a = 6.2831853f * Random01(), b = std::acos(1 - 2 * Random01());
    offset = Vector3{std::sin(b) * std::cos(a), std::sin(b) * std::sin(a), std::cos(b)} * r;
  }
  const float speed = Pick(startSpeed);
  if (simulationSpace == SimulationSpace::World) {
    p.position = world.MultiplyPoint(offset);
    p.velocity = world.MultiplyVector(dir).Normalized() * speed;
  } else {
    p.position = offset;
    p.velocity = dir * speed;
  }
  p.age = 0;
  p.lifetime = std::max(Pick(startLifetime), 1e-4f);
  p.size = Pick(startSize);
  p.color = startColor;
}

void ParticleSystem::EmitBurstsBetween(float from, float to, const Matrix4x4& world) {
  // Bursts at the very start of a cycle fire once when the cycle begins; the rest when the clock
  // passes them, in (from, to].
  for (const Burst& b : bursts) {
    const bool due = b.time <= 0 ? _firstStep : (b.time > from && b.time <= to);
    if (due)
      for (int i = 0; i < b.count; ++i) EmitOne(world);
  }
  _firstStep = false;
}

void ParticleSystem::Update() { Simulate(Platform::Time::DeltaTime()); }

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move the living first, so particles born in this step start at their birth place.
  const Vector3 gravity{0, -kGravity * gravityModifier * dt, 0};
  for (int i = 0; i < _count;) {
    Particle& p = _pool[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = _pool[static_cast<size_t>(--_count)];  // the last takes the dead one's slot
      continue;
    }
    p.velocity += gravity;
    p.position += p.velocity * dt;
    ++i;
  }

  if (_emitting) {
    const Matrix4x4 world = transform().LocalToWorldMatrix();
    const float cycle = std::max(duration, 1e-3f);
    float from = _time, to = _time + dt;
    if (to >= cycle) {
      EmitBurstsBetween(from, cycle, world);
      if (loop) {
        // The rest of the step belongs to the next cycle (several, for a very long step).
        to = std::fmod(to, cycle);
        _firstStep = true;
        EmitBurstsBetween(0, to, world);
        _time = to;
      } else {
        _emitting = false;
        _time = cycle;
      }
    } else {
      EmitBurstsBetween(from, to, world);
      _time = to;
    }
    _emitCarry += rateOverTime * dt;
    const int births = static_cast<int>(_emitCarry);
    _emitCarry -= static_cast<float>(births);
    for (int i = 0; i < births; ++i) EmitOne(world);
  }
  if (_playing && !_emitting && _count == 0) _playing = false;
}

void ParticleSystem::Draw(WorldDrawer& drawer) {
  if (_count == 0) return;
  const Vector3 right = drawer.GetView().right, up = drawer.GetView().up;
  const bool local = simulationSpace == SimulationSpace::Local;
  const Matrix4x4 world = local ? transform().LocalToWorldMatrix() : Matrix4x4::Identity();
  Texture* texture = sprite ? sprite->GetTexture().get() : nullptr;
  std::array<SDL_FPoint, 4> uvs = {SDL_FPoint{0, 1}, SDL_FPoint{0, 0}, SDL_FPoint{1, 0}, SDL_FPoint{1, 1}};
  if (sprite) {
    uvs = {SDL_FPoint{sprite->U0(), sprite->V1()}, SDL_FPoint{sprite->U0(), sprite->V0()},
           SDL_FPoint{sprite->U1(), sprite->V0()}, SDL_FPoint{sprite->U1(), sprite->V1()}};
  }
  std::array<Vector3, 4> corners;
  for (int i = 0; i < _count; ++i) {
    const Particle& p = _pool[static_cast<size_t>(i)];
    const float t = p.age / p.lifetime;
    const Color color = p.color * LerpColor(Color::White(), endColor, t);
    const float half = 0.5f * p.size * Lerp(1.0f, endSizeMultiplier, t);
    if (color.a <= 0 || half <= 0) continue;
    const Vector3 centre = local ? world.MultiplyPoint(p.position) : p.position;
    const Vector3 r = right * half, u = up * half;
    corners = {centre - r - u, centre - r + u, centre + r + u, centre + r - u};
    drawer.DrawQuad(texture, corners, uvs, color, maskInteraction);
  }
}

}  // namespace Platform

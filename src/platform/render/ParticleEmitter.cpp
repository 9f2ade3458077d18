/*
 * Moves, ages and emits particles, and turns the live ones into billboards for drawing. All
 * emitters share liveTotal_, so each place that adds or removes particles has to change it by the
 * same amount. Emit and EmitAt check the limits and then call Spawn, which checks none. Update
 * drops expired particles before emitting, so the room they free can be used in the same frame.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Quality.h"

namespace gl {

int ParticleEmitter::liveTotal_ = 0;

ParticleEmitter::~ParticleEmitter() { liveTotal_ -= int(particles_.size()); }

int ParticleEmitter::Budget() {
  Engine* e = Engine::Current();
  return EffectsProfileFor(e ? e->qualityLevel : 3).particleBudget;
}

// Steady emission through EmitAt stops at three quarters of the budget, leaving the rest for
// bursts: of 200, it may fill 150.
bool ParticleEmitter::Room(bool burst) const {
  int budget = Budget();
  return liveTotal_ < (burst ? budget : budget * 3 / 4);
}

// A xorshift generator, whose state must never be zero or it would stay there. The top 24 bits fit
// a float exactly, so the result cannot round up to 1.
float ParticleEmitter::Unit() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return float(rng_ >> 8) / float(1 << 24);
}

void ParticleEmitter::Spawn(glm::vec3 position, glm::vec3 velocity) {
  if (spread > 0) {
    // A direction within the cone around the given one, at the same speed.
    float speed = glm::length(velocity);
    if (speed > 1e-4f) {
      glm::vec3 d = velocity / speed;
      // The helper axis changes when d is nearly vertical, as a cross product of parallel vectors
      // has no length to normalise.
      glm::vec3 side = glm::normalize(
          glm::cross(d, std::fabs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
      glm::vec3 up = glm::cross(side, d);
      float a = glm::radians(spread) * Unit(), turn = 6.2831853f * Unit();
      d = d * std::cos(a) + (side * std::cos(turn) + up * std::sin(turn)) * std::sin(a);
      // Some particles slower than others, so a plume has depth rather than a shell.
      velocity = d * speed * (0.6f + 0.4f * Unit());
    }
  }
  particles_.push_back({position, velocity, 0.f});
  ++liveTotal_;
}

void ParticleEmitter::Emit(int count) {
  const Transform& t = transform();
  for (int i = 0; i < count; ++i) {
    // Without this, a cap of 0 would reach the erase below with an empty vector.
    if (maxParticles <= 0) return;
    if (int(particles_.size()) >= maxParticles) {
      // The emitter's own cap renews its oldest particle rather than dropping the new one.
      particles_.erase(particles_.begin());
      --liveTotal_;
    } else if (!Room(true)) {
      return;
    }
    Spawn(t.position(), -t.forward() * startSpeed);
  }
}

int ParticleEmitter::EmitAt(glm::vec3 position, glm::vec3 velocity, int count) {
  int made = 0;
  for (; made < count; ++made) {
    if (int(particles_.size()) >= maxParticles || !Room(false)) break;
    Spawn(position, velocity);
  }
  return made;
}

void ParticleEmitter::Clear() {
  liveTotal_ -= int(particles_.size());
  particles_.clear();
}

int ParticleEmitter::Due(float rate, float dt, float& carry) {
  // Written as negated tests so that NaN is turned away too.
  if (!(rate > 0) || !(dt > 0)) return 0;
  // At rate 10 and dt 0.25, carry reaches 2.5: 2 are due and 0.5 stays. The next call reaches 3.0
  // and gives 3.
  carry += rate * dt;
  int n = int(carry);
  carry -= float(n);
  return n;
}

void ParticleEmitter::Update() {
  float dt = Time::deltaTime();
  // Exponential decay makes the loss from drag independent of frame length: two half steps
  // multiply to the same factor as a whole one.
  float keep = drag > 0 ? std::exp(-drag * dt) : 1.f;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
  }
  size_t before = particles_.size();
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
  liveTotal_ -= int(before - particles_.size());
  if (emissionRate > 0) {
    const Transform& t = transform();
    int n = Due(
        emissionRate * std::max(rateScale, 0.f) *
            EffectsProfileFor(Engine::Current() ? Engine::Current()->qualityLevel : 3).effectRate,
        dt, carry_);
    // Particles refused here are lost, not carried over, so no backlog bursts out later.
    EmitAt(t.position(), -t.forward() * startSpeed, n);
  }
}

void ParticleEmitter::CollectBillboards(std::vector<Billboard>& out) const {
  float life = std::max(lifetime, 1e-3f);
  for (const Particle& p : particles_) {
    float k = std::clamp(p.age / life, 0.f, 1.f);
    Billboard b;
    b.position = p.position;
    b.size = startSize * (1 + sizeGrowth * k);
    b.color = color;
    // With fadeIn 0.2 and k 0.05, alpha is scaled by 0.95 and then by 0.25.
    b.color.a *= 1 - k;
    if (fadeIn > 0 && k < fadeIn) b.color.a *= k / fadeIn;
    b.additive = additive;
    out.push_back(b);
  }
}

void ParticleEmitter::Reflect(Reflector& r) {
  r.Field("lifetime", lifetime);
  r.Field("startSpeed", startSpeed);
  r.Field("maxParticles", maxParticles);
  r.Field("startSize", startSize);
  r.Field("sizeGrowth", sizeGrowth);
  r.Field("color", color);
  r.Field("additive", additive);
  r.Field("emissionRate", emissionRate);
  r.Field("gravity", gravity);
  r.Field("drag", drag);
  r.Field("spread", spread);
  r.Field("fadeIn", fadeIn);
  r.Method("Emit", &ParticleEmitter::Emit);
}

EffectsProfile EffectsProfileFor(int level) {
  // Very Low keeps a few particles for the nitro flame and none for the wheels; Low a few for each.
  static constexpr EffectsProfile kLevels[] = {
      {24, 0.f, false},   // Very Low
      {40, 0.15f, true},  // Low
      {200, 0.5f, true},  // Medium
      {480, 1.f, true},   // High
      {800, 1.f, true},   // Very High
      {1200, 1.f, true},  // Ultra
  };
  // Levels outside the table take its nearest end, so 7 reads the Ultra row.
  return kLevels[std::clamp(level, 0, 5)];
}

}  // namespace gl

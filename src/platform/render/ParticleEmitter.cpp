/*
 * Keeps a list of particles in order of age, oldest first. Emit appends to it, Update moves and
 * ages them and drops those past their lifetime, and CollectBillboards turns the rest into sprites
 * without changing them.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace gl {

void ParticleEmitter::Emit(int count) {
  const Transform& t = transform();
  for (int i = 0; i < count; ++i) {
    if (int(particles_.size()) >= std::max(maxParticles, 0)) particles_.erase(particles_.begin());
    if (maxParticles <= 0) return;
    // Particles leave against the forward axis; those from one call share position and velocity.
    particles_.push_back({t.position(), -t.forward() * startSpeed, 0.f});
  }
}

void ParticleEmitter::Update() {
  float dt = Time::deltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

void ParticleEmitter::CollectBillboards(std::vector<Billboard>& out) const {
  // The floor keeps a lifetime of 0 from dividing by zero.
  float life = std::max(lifetime, 1e-3f);
  for (const Particle& p : particles_) {
    // Halfway through its life a particle is 1.25 times its start size and half as opaque.
    float k = std::clamp(p.age / life, 0.f, 1.f);
    Billboard b;
    b.position = p.position;
    b.size = startSize * (1 + 0.5f * k);
    b.color = color;
    b.color.a *= 1 - k;
    b.additive = additive;
    out.push_back(b);
  }
}

void ParticleEmitter::Reflect(Reflector& r) {
  r.Field("lifetime", lifetime);
  r.Field("startSpeed", startSpeed);
  r.Field("maxParticles", maxParticles);
  r.Field("startSize", startSize);
  r.Field("color", color);
  r.Field("additive", additive);
  r.Method("Emit", &ParticleEmitter::Emit);
}

}  // namespace gl

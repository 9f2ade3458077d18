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

void ParticleEmitter::Reflect(Reflector& r) {
  r.Field("lifetime", lifetime);
  r.Field("startSpeed", startSpeed);
  r.Field("maxParticles", maxParticles);
  r.Method("Emit", &ParticleEmitter::Emit);
}

}  // namespace gl

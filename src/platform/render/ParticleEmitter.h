#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/serialize/Reflect.h"

namespace gl {

// Short-lived particles (nitro flames, dust). Simulated in game time; the window host draws the
// live ones.
class ParticleEmitter : public Component {
 public:
  float lifetime = 0.6f;     // seconds
  float startSpeed = 3.f;    // m/s along the object's -Z (out of an exhaust)
  int maxParticles = 64;

  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
  };

  void Emit(int count);
  int aliveCount() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  void Clear() { particles_.clear(); }

  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  std::vector<Particle> particles_;
};

}  // namespace gl

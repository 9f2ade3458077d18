#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/render/Billboard.h"

namespace gl {

// Short-lived particles (nitro flames, dust). Simulated in game time; the window host draws the
// live ones.
class ParticleEmitter : public Component, public BillboardSource {
 public:
  float lifetime = 0.6f;     // seconds
  float startSpeed = 3.f;    // m/s along the object's -Z (out of an exhaust)
  int maxParticles = 64;
  // A particle starts at this size (metres) and colour, grows by half and fades out as it ages.
  float startSize = 0.5f;
  Color color{1.f, 0.6f, 0.2f, 0.9f};
  // Glowing fire and nitro add light; dust and smoke blend over what is behind.
  bool additive = true;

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
  void CollectBillboards(std::vector<Billboard>& out) const override;

 private:
  std::vector<Particle> particles_;
};

}  // namespace gl

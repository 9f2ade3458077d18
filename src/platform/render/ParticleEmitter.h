#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/render/Billboard.h"

namespace gl {

// Short-lived particles (nitro flames, wheel dust, snow spray, exhaust). Simulated in game time;
// the window host draws the live ones. Every emitter of the scene draws from one budget of live
// particles set by the quality level (EffectsProfileFor), so a pack of sliding cars cannot flood
// a weak machine with overdraw.
class ParticleEmitter : public Component, public BillboardSource {
 public:
  float lifetime = 0.6f;   // seconds
  float startSpeed = 3.f;  // m/s along the object's -Z (out of an exhaust)
  int maxParticles = 64;
  // A particle starts at this size (metres) and colour, grows by sizeGrowth of it over its life
  // and fades out as it ages.
  float startSize = 0.5f;
  float sizeGrowth = 0.5f;
  Color color{1.f, 0.6f, 0.2f, 0.9f};
  // Glowing fire and nitro add light; dust and smoke blend over what is behind.
  bool additive = true;
  // Particles a second the emitter gives off by itself while active (an exhaust's smoke);
  // 0: only what Emit and EmitAt ask for (the nitro flame's bursts).
  float emissionRate = 0;
  // Pulls particles down in m/s^2 (dust and spray fall back); negative lifts them (smoke).
  float gravity = 0;
  // Share of a particle's speed lost per second to the air.
  float drag = 0;
  // Degrees each particle's direction strays at random from the one it is given.
  float spread = 0;
  // Share of its life a particle takes to fade in, so a plume swells rather than pops.
  float fadeIn = 0;

  // What drives emissionRate now (an exhaust's throttle); not stored.
  float rateScale = 1;

  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
  };

  ~ParticleEmitter() override;
  // A burst from the emitter's own place along its -Z.
  void Emit(int count);
  // count particles at a world position, moving at velocity (before the spread); returns how
  // many the budget let out.
  int EmitAt(glm::vec3 position, glm::vec3 velocity, int count);
  int aliveCount() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  void Clear();

  // Whole particles due over dt at rate a second; the fraction carries to the next call.
  static int Due(float rate, float dt, float& carry);
  // Live particles of every emitter, and the most the quality level allows at once.
  static int liveTotal() { return liveTotal_; }
  static int Budget();

  void Update() override;
  // A hidden emitter's particles are not drawn; they go, so they hold none of the budget.
  void OnDisable() override { Clear(); }
  void Reflect(Reflector& r) override;
  void CollectBillboards(std::vector<Billboard>& out) const override;

 private:
  bool Room(bool burst) const;
  void Spawn(glm::vec3 position, glm::vec3 velocity);
  float Unit();  // [0, 1) from the emitter's own generator

  std::vector<Particle> particles_;
  float carry_ = 0;
  // Effects are only looks: they have their own generator and never draw on the race's seeded
  // one, so a seeded race runs the same with them on or off.
  uint32_t rng_ = 0x9e3779b9u;
  static int liveTotal_;
};

}  // namespace gl

#pragma once
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

namespace gl {

class GameObject;

// What a car's wheels throw up and leave behind: dust from loose ground (dirt, dirt roads,
// gravel), spray from snow, both growing with how hard the tyres slide and how fast the car
// goes; tyre marks where they slide; and exhaust smoke that follows the throttle. Reads the drive
// controller on its object (the raycast car's four wheels, an arcade drive's contact); only
// looks, it never touches the car.
class WheelEffects : public Component {
 public:
  Ref<GameObject> dust;       // a ParticleEmitter, fed at the wheels on loose ground
  Ref<GameObject> spray;      // a ParticleEmitter, fed at the wheels on snow
  Ref<GameObject> exhaust;    // a ParticleEmitter with its own emission rate
  Ref<GameObject> tyreMarks;  // a TyreMarks
  // Particles a second from one rear wheel sliding flat out; a front wheel throws half.
  float rate = 36;
  float fullSlide = 5;   // m/s of sideways sliding that counts as flat out
  float fullSpeed = 30;  // m/s at which rolling alone throws speedShare of the full plume
  float speedShare = 0.35f;
  // How hard a tyre must slide (0..1) before it marks the ground.
  float markSlide = 0.3f;
  // The exhaust's share of its emission rate at idle; full throttle adds the whole rate.
  float idleExhaust = 0.25f;

  // How hard wheel i works the ground now, 0 standing still to about 1.35 flat out; and how
  // hard it slides, 0..1.
  float Plume(int i) const;
  float Slide(int i) const;

  // A reference that names an object without the component it should carry is a fault in the
  // car's data: said once here, and that effect is left out.
  void Start() override;
  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  std::array<float, 4> carry_{};
};

}  // namespace gl

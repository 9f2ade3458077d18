#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

// Sets a fire going when the player drives in; the fire burns on for the rest of the run.
class FireCollider : public gl::Component {
 public:
  gl::Ref<gl::GameObject> Fireparticle;
  gl::Ref<gl::GameObject> Particles;

  void OnTriggerEnter(gl::Collider& other) override;
  void Reflect(gl::Reflector& r) override;
};

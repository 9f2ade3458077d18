#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

namespace gl {
class Material;
}

// The intro's title effects: lifts the opening fade at 3 s, shows the title at 28 s and the
// closing fade at 30 s; shakes `camTransform` while `shakeDuration` runs down; turns the sky.
// At rest it holds `camTransform` at its rest position every frame, so whatever should move
// the view moves a parent of it.
class CameraShake : public gl::Component {
 public:
  gl::Ref<gl::GameObject> camTransform;  // empty: this object
  gl::Ref<gl::GameObject> FadeScreen;
  gl::Ref<gl::GameObject> FadeScreen2;
  gl::Ref<gl::GameObject> Title;
  float shakeDuration = 0;     // seconds of shake left; a positive value starts a shake
  float shakeAmount = 0.7f;    // world units: the radius of the random offset
  float decreaseFactor = 1.f;  // seconds of shake used up per second of frame time
  float skyboxRotate = 0;      // degrees of sky turn per second of game time
  glm::vec3 originalPos{0};    // rest position, in the parent's space

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Reflect(gl::Reflector& r) override;

 private:
  gl::Routine After(float seconds, gl::Ref<gl::GameObject> target, bool show);
  void TurnSky();

  bool timersStarted_ = false;
  bool skyWarned_ = false;
  // The sky material is shared with every scene that uses it, so its turn is put back when
  // the effects stop.
  std::shared_ptr<gl::Material> turnedSky_;
  float skyRestRotation_ = 0;
};

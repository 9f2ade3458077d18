#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/vehicle/DriveControl.h"

namespace gl {

class Rigidbody;

// The kit's simple controllers share this: a body that rides on a spring above the ground,
// pulls toward its top speed, turns at a rate, and sheds sideways speed by its grip. Needs a
// Rigidbody on its object.
class ArcadeDrive : public Component, public DriveControl {
 public:
  bool canControl = true;    // the input switch
  float maxSpeed = 26.f;     // m/s
  float acceleration = 9.f;  // m/s^2
  float brakeDecel = 14.f;
  float reverseSpeed = 7.f;
  float turnRate = 80.f;        // degrees per second at full lock
  float steerLockAngle = 30.f;  // what a driver's full lock means, degrees
  float grip = 6.f;             // sideways speed shed per second
  float rideHeight = 0.6f;      // metres from the object's origin to the ground
  float spring = 60.f;          // per kg
  float damper = 8.f;
  float nitroBoost = 8.f;  // m/s^2 extra while the nitro burns
  float nitroDuration = 1.5f;
  Ref<GameObject> nitroGroup;  // direct children with a ParticleEmitter flare on nitro

  void SetInputs(float steer, float throttle, float brake, bool handbrake) override;
  // Fires the nitro effect (each emitter of the group emits one particle) and the boost.
  void FireNitro() override;
  float speed() const override;
  glm::vec3 forwardDirection() const override;
  float topSpeed() const override { return maxSpeed; }
  float steerLock() const override { return steerLockAngle; }
  bool inputEnabled() const override { return canControl; }
  void SetInputEnabled(bool on) override { canControl = on; }
  bool grounded() const { return grounded_; }
  // Its body rides on one spring; the effects see two rear wheels where that meets the ground
  // (one for a bike), sliding as the body does.
  int wheelCount() const override { return Wheels(); }
  WheelContact wheelContact(int i) const override;
  float throttleInput() const override { return canControl ? throttle_ : 0.f; }
  // One spring under the body: every wheel stands on the ground it rides over.
  float wheelGroundHeight(int) const override { return -groundDistance_; }
  float steerAngle() const override { return (canControl ? steer_ : 0.f) * steerLockAngle; }

  void FixedUpdate() override;
  void Reflect(Reflector& r) override;

 protected:
  // The bike leans into its turns; the car stays flat.
  virtual float LeanAngle() const { return 0; }
  virtual int Wheels() const { return 2; }

 private:
  Rigidbody* body();
  Rigidbody* rb_ = nullptr;
  float steer_ = 0, throttle_ = 0, brake_ = 0;
  bool handbrake_ = false;
  bool grounded_ = false;
  // m from the origin down to the ground under it, or to the end of the spring's reach.
  float groundDistance_ = 0.6f;
  glm::vec3 groundPoint_{0}, groundNormal_{0, 1, 0};
  SurfaceType groundSurface_ = SurfaceType::Road;
  float nitroLeft_ = 0;
};

}  // namespace gl

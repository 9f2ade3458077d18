#pragma once
#include <array>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/DriveControl.h"

class btRaycastVehicle;
class btRigidBody;

namespace gl {

class Rigidbody;

// The four-wheel raycast car of the vehicle-physics kit: suspension on each wheel, an engine
// whose pull fades toward top speed, brakes, steering that narrows with speed, a handbrake on
// the rear wheels and grip from the surface under each wheel. Needs a Rigidbody on its object.
class VehicleController : public Component, public DriveControl {
 public:
  VehicleController();
  ~VehicleController() override;

  bool canControl = true;      // the input switch: off, the driver's inputs are ignored
  float maxSpeed = 30.f;       // m/s
  float engineForce = 6000.f;  // N at standstill, falling to 0 at maxSpeed
  float reverseSpeed = 8.f;
  float brakeForce = 12000.f;        // N over all wheels
  float handbrakeForce = 8000.f;     // N over the rear wheels
  float maxSteerAngle = 32.f;        // degrees, at standstill
  float highSpeedSteerAngle = 10.f;  // degrees, at maxSpeed
  float steerSpeed = 4.f;            // steering lock changes per second
  float grip = 1.6f;                 // tyre friction on road
  // Multiply grip off the road; the roads of each kind and the rest of what a surface does
  // (traction, braking, rolling drag) are in SurfaceFeel.h.
  float dirtGrip = 0.8f;
  float snowGrip = 0.45f;
  float handbrakeGrip = 0.4f;       // rear grip multiplier while the handbrake is held
  float handbrakeLockTime = 0.25f;  // seconds the handbrake locks the rear before it rolls free
  float nitroForce = 5000.f;        // N added while the nitro burns
  float nitroDuration = 1.5f;       // seconds
  // Its children's particle emitters flame while the nitro burns.
  Ref<GameObject> nitroGroup;
  float downforce = 2.f;  // N per (m/s)^2
  // Wheels: half track, front and rear axle z, hard point height, all in the object's space.
  float halfTrack = 0.85f;
  float frontAxle = 1.3f;
  float rearAxle = -1.3f;
  float wheelHeight = 0.f;
  float wheelRadius = 0.38f;
  float suspensionRest = 0.45f;
  float suspensionStiffness = 30.f;
  float suspensionDamping = 4.4f;
  float suspensionCompression = 2.3f;
  float rollInfluence = 0.1f;

  // Read-outs.
  float speed() const override;  // m/s, signed along forward
  float speedKmh() const { return speed() * 3.6f; }
  glm::vec3 forwardDirection() const override;
  // Degrees between where the car points and where it goes (horizontal), 0 when slow.
  float slipAngle() const;
  int wheelsGrounded() const;
  bool overturned() const;
  SurfaceType wheelSurface(int i) const { return surfaces_[i & 3]; }
  bool nitroActive() const { return nitroLeft_ > 0; }
  float cornerGrip() const override;
  float brakeDecel() const override;
  int wheelCount() const override { return 4; }
  WheelContact wheelContact(int i) const override;
  float throttleInput() const override { return canControl ? throttleIn_ : 0.f; }
  float wheelGroundHeight(int i) const override;
  float steerAngle() const override { return steerDegrees_; }

  void SetInputs(float steer, float throttle, float brake, bool handbrake) override;
  void FireNitro() override;
  float topSpeed() const override { return maxSpeed; }
  float steerLock() const override { return maxSteerAngle; }
  bool inputEnabled() const override { return canControl; }
  void SetInputEnabled(bool on) override { canControl = on; }

  void FixedUpdate() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  struct Raycaster;
  void Build();
  void Teardown();

  Rigidbody* rb_ = nullptr;
  btRigidBody* chassis_ = nullptr;
  std::unique_ptr<Raycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  std::array<SurfaceType, 4> surfaces_{};
  float steerIn_ = 0, throttleIn_ = 0, brakeIn_ = 0;
  bool handbrakeIn_ = false;
  float steer_ = 0;         // current lock, -1..1
  float steerDegrees_ = 0;  // the lock the front wheels were last turned to
  float nitroLeft_ = 0;
  float handbrakeHeld_ = 0;  // seconds the handbrake has been held
  // Tyre friction to the cornering the car holds in m/s^2, as measured on flat ground.
  static constexpr float kGripToAccel = 8.5f;
};

}  // namespace gl

#pragma once
#include <glm/glm.hpp>
#include <limits>

#include "platform/physics/Collider.h"

namespace gl {

// What every drivable controller offers its drivers (the player's keys, the computer driver)
// and the race: inputs that count only while the input switch is on, and read-outs.
class DriveControl {
 public:
  virtual ~DriveControl() = default;
  // steer -1..1 (right positive), throttle and brake 0..1.
  virtual void SetInputs(float steer, float throttle, float brake, bool handbrake) = 0;
  virtual void FireNitro() = 0;
  virtual float speed() const = 0;  // metres per second along the forward direction
  virtual glm::vec3 forwardDirection() const = 0;
  // The speed the controller reaches on flat ground, metres per second.
  virtual float topSpeed() const = 0;
  // The widest steering lock, degrees.
  virtual float steerLock() const = 0;
  // The cornering (m/s^2 sideways) and the braking (m/s^2) the car holds on the ground under
  // it now; 0 when the controller cannot tell, and a driver goes by its own figures.
  virtual float cornerGrip() const { return 0; }
  virtual float brakeDecel() const { return 0; }
  // What wheel i does on the ground, for the effects that follow it (dust, spray, marks); a
  // controller without wheels of its own reports where its body meets the ground.
  struct WheelContact {
    bool grounded = false;
    glm::vec3 point{0}, normal{0, 1, 0};
    float slide = 0;  // m/s the tyre slides across the ground, sideways
    float skid = 0;   // 0 gripping .. 1 the tyre has let go along or across
    SurfaceType surface = SurfaceType::Road;
  };
  virtual int wheelCount() const { return 0; }
  virtual WheelContact wheelContact(int) const { return {}; }
  // For the wheel models: the height, in the vehicle's own space (m, negative below its origin),
  // where the ground meets wheel i (its tyre's lowest point on the suspension, or the lowest it
  // hangs off the ground); NaN when the controller cannot tell. And the steered wheels' angle,
  // degrees, positive to the right.
  virtual float wheelGroundHeight(int) const { return std::numeric_limits<float>::quiet_NaN(); }
  virtual float steerAngle() const { return 0; }
  // The throttle the driver holds now (0 while the input switch is off), 0..1.
  virtual float throttleInput() const { return 0; }
  virtual bool inputEnabled() const = 0;
  virtual void SetInputEnabled(bool on) = 0;
};

}  // namespace gl

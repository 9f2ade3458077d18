#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/serialize/Reflect.h"

namespace gl {

class PathCircuit;
class DriveControl;
class Rigidbody;

// The computer's driver: follows the path toward a point ahead, slows for the corners it sees
// coming and keeps a little clear of the car in front. Works any controller its car carries.
class AiDriver : public Component {
 public:
  enum class AiDifficulty { Custom, Easy, Meduim, Hard };

  AiDifficulty difficulty = AiDifficulty::Custom;
  Ref<PathCircuit> path;  // empty: the scene's first PathCircuit
  // The Custom tuning; the other levels bring their own.
  float topSpeedFactor = 0.9f;   // of the car's top speed
  float corneringFactor = 0.9f;  // of lateralGrip
  float reaction = 0.15f;        // seconds for the inputs to follow what the driver wants
  float steeringNoise = 0.05f;   // steering wobble, share of full lock
  float lateralGrip = 7.f;       // m/s^2 the driver trusts in a corner
  float brakingDecel = 6.f;      // m/s^2 the driver plans to brake with
  float lookAhead = 6.f;         // metres, plus lookAheadPerSpeed seconds of travel
  float lookAheadPerSpeed = 0.3f;
  float avoidDistance = 12.f;
  float stuckTime = 3.f;  // seconds barely moving before asking for a respawn

  struct Tuning {
    float topSpeed, cornering, reaction, noise;
  };
  Tuning tuning() const;
  float distance() const { return distance_; }
  float stuckSeconds() const { return stuck_; }
  void SetDifficulty(AiDifficulty d) { difficulty = d; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Reflect(Reflector& r) override;

 private:
  DriveControl* control();
  float TargetSpeed(PathCircuit& p, float v, float top);
  // Degrees between where the car points and where it goes, 0 without a body or when slow.
  float SlipAngle();
  bool DriftRace() const;

  DriveControl* control_ = nullptr;
  Rigidbody* body_ = nullptr;
  float distance_ = -1;
  float stuck_ = 0;
  float recover_ = 0;  // seconds of backing out left
  float steer_ = 0, throttle_ = 0, brake_ = 0;
  float noise_ = 0, noiseTarget_ = 0, noiseTimer_ = 0;
  float handbrakeLeft_ = 0;  // seconds of the handbrake flick still to run
  float driftRest_ = 0;      // seconds before the next drift may be started
  // In a drift race: the grip trusted on the way into a bend (of what it trusts to race), the
  // slip in degrees the driver lets a slide grow to, and the curvature (1/m) of a bend worth
  // starting a drift for.
  static constexpr float kDriftCornerTrust = 1.25f;
  static constexpr float kDriftSlipLimit = 35.f;
  static constexpr float kDriftBendCurvature = 1.f / 45.f;
};

}  // namespace gl

GL_ENUM_NAMES(gl::AiDriver::AiDifficulty, "Custom", "Easy", "Meduim", "Hard")

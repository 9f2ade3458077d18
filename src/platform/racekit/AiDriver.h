#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/racekit/RacingLine.h"

namespace gl {

class PathCircuit;
class DriveControl;
class Rigidbody;
class RacerStats;

// The computer's driver: follows a racing line toward a point ahead, slows for the corners it
// sees coming, brakes rather than run into the car in front and pulls out beside a slower one
// to pass. Works any controller its car carries.
class AiDriver : public Component {
 public:
  enum class AiDifficulty { Custom, Easy, Meduim, Hard };

  AiDifficulty difficulty = AiDifficulty::Custom;
  Ref<PathCircuit> path;  // empty: the scene's first PathCircuit
  // The Custom tuning; the other levels bring their own, and trust the car's own grip on the
  // ground under it rather than lateralGrip and brakingDecel.
  float topSpeedFactor = 0.9f;   // of the car's top speed
  float corneringFactor = 0.9f;  // of lateralGrip
  float reaction = 0.15f;        // seconds for the inputs to follow what the driver wants
  float steeringNoise = 0.05f;   // steering wobble, share of full lock
  float lateralGrip = 7.f;       // m/s^2 the driver trusts in a corner
  float brakingDecel = 6.f;      // m/s^2 the driver plans to brake with
  float lookAhead = 6.f;         // metres, plus lookAheadPerSpeed seconds of travel
  float lookAheadPerSpeed = 0.3f;
  float avoidDistance = 20.f;  // metres ahead within which a slower car is passed
  float stuckTime = 3.f;       // seconds barely moving before asking for a respawn

  struct Tuning {
    float topSpeed, cornering, reaction, noise;
    float braking = 1;      // share of the braking the driver plans with
    float lineWidth = 0;    // metres either side of the path the racing line may use
    float passReach = 3.f;  // metres beside a slower car the driver pulls out to pass it
    // The most of the car's grip the driver works up to through the bends that hold; a slide
    // takes it back down.
    float gripReach = 1;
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
  // The cornering and the braking (m/s^2) the driver trusts now.
  void GripLimits(float& lat, float& decel);
  // The speed that keeps this car off the back of the cars ahead, and where beside the line
  // to drive to pass them (metres right of the path, added to the line).
  float Traffic(PathCircuit& p, float v, float decel, float& passTarget);
  // Degrees between where the car points and where it goes, 0 without a body or when slow.
  float SlipAngle();
  bool DriftRace() const;
  // 0 on loose ground (snow, the open ground off the road), 1 on firm, by the car's grip there.
  float Firmness();
  // Before the car first completes a lap (always, for a car that keeps no race record).
  bool OpeningLap();

  DriveControl* control_ = nullptr;
  Rigidbody* body_ = nullptr;
  RacerStats* stats_ = nullptr;
  float distance_ = -1;
  float stuck_ = 0;
  float recover_ = 0;  // seconds of backing out left
  float steer_ = 0, throttle_ = 0, brake_ = 0;
  float noise_ = 0, noiseTarget_ = 0, noiseTimer_ = 0;
  float handbrakeLeft_ = 0;           // seconds of the handbrake flick still to run
  float driftRest_ = 0;               // seconds before the next drift may be started
  const RacingLine* line_ = nullptr;  // the path's line for the level driven, set each step
  float pace_ = 1;                    // this driver's own share of its level's pace, drawn per race
  float launch_ = 0.5f;               // seconds this driver takes to full throttle off the start
  float sinceGo_ = -1;                // seconds since the inputs were switched on; -1 before
  float confidence_ = 1;  // share of the car's grip trusted now, up to the level's gripReach
  float ceiling_ = 1e9f;  // the most confidence the last slide left the driver
  bool wasSliding_ = false;
  bool company_ = false;   // another car close by, last step
  float lat_ = 0;          // metres right of the path, as Traffic found it this step
  float brakeSeen_ = 3.f;  // m/s^2 full braking has given lately
  float lastSpeed_ = 0;
  float pass_ = 0;  // metres right of the line, eased toward what passing asks
  // In a drift race: the grip trusted on the way into a bend (of what it trusts to race), the
  // slip in degrees the driver lets a slide grow to, and the curvature (1/m) of a bend worth
  // starting a drift for.
  static constexpr float kDriftCornerTrust = 1.25f;
  static constexpr float kDriftSlipLimit = 35.f;
  static constexpr float kDriftBendCurvature = 1.f / 45.f;
};

}  // namespace gl

GL_ENUM_NAMES(gl::AiDriver::AiDifficulty, "Custom", "Easy", "Meduim", "Hard")

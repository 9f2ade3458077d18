#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

namespace gl {

class GameObject;

// Follows the player's car from behind and above. It moves in the late update, after the
// cars have moved, so the view never lags a frame behind its target. The view widens as the car
// gathers speed and dips when the car lands from a jump; both come on top of the distance,
// height and field of view set on it (the career's presets set those), and both belong to this
// view alone, never to the replay's trackside ones. Landings and impacts shake the player's pad.
//
// The player picks how it follows (near behind, far behind, or from the front bumper) with the
// camera key; the choice is stored and kept for the next race. The far view scales whatever
// distance and height are set, so the career's presets still act on it.
class ChaseCamera : public Component {
 public:
  enum class View { ChaseNear, ChaseFar, Bumper };
  Ref<GameObject> target;
  // World units behind the target.
  float distance = 6.f;
  // World units above the target's origin.
  float height = 2.5f;
  // The camera looks at this height above the target's origin.
  float lookAtHeight = 1.f;
  // Vertical, degrees; applied to the Camera on the same object.
  float fieldOfView = 60.f;
  // Degrees added to fieldOfView at widenFullSpeed (m/s) and above, from none at widenFromSpeed.
  float speedWiden = 12.f;
  float widenFromSpeed = 8.f;
  float widenFullSpeed = 40.f;
  // Metres the view dips per m/s of falling speed when the car lands, and the most it dips.
  float landingThump = 0.045f;
  float maxThump = 0.6f;

  // What is added to fieldOfView now, and how far the view is dipped now.
  float widening() const { return widen_; }
  float thump() const { return dip_; }

  View view() const { return view_; }
  // Stores the choice too.
  void SetView(View v);

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  void Reflect(Reflector& r) override;

 private:
  // The target's place last frame, and its falling speed then: its motion is its body's
  // velocity, or without a moving body read from where it goes (a replay's recorded poses).
  bool tracked_ = false;
  glm::vec3 last_{0};
  float fall_ = 0;
  float speed_ = 0;
  float flat_ = 0;  // the target's speed over the ground last frame, m/s
  float widen_ = 0;
  float dip_ = 0, dipRate_ = 0;
  View view_ = View::ChaseNear;
};

}  // namespace gl

#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "career/LevelGate.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

// Shows a newcomer the way along a career course: a marker floats over the next gate (over
// the finish arch once every gate is behind), the level HUD counts the gates driven through
// ("2/5"), and a gate the player passed by keeps a mark of its own. It only guides: the
// finish completes the level whichever gates were missed.
class GateGuide : public gl::Component {
 public:
  // The course whose gates are followed; unset, the level GameManager is playing.
  gl::Ref<gl::GameObject> course;
  gl::Ref<gl::GameObject> marker;
  gl::Ref<gl::Text> gateCount;
  // Shown in the caption's place for noticeSeconds of game time as a gate is passed by, so the
  // player hears of it even with the gate out of sight.
  gl::Ref<gl::GameObject> gateCaption;
  gl::Ref<gl::GameObject> missedNotice;
  float noticeSeconds = 2.f;
  // Over the car, seen face on, pointing the way to the next gate (up: ahead, sideways:
  // turn that way, down: behind) whenever that lies more than arrowAngle (degrees) off the
  // car's heading: the marker alone is no help once it is out of sight.
  gl::Ref<gl::GameObject> arrow;
  float arrowHeight = 3.f;  // m above the car's origin
  float arrowAngle = 35.f;
  float markerHeight = 6.f;         // m above the foot of the next gate
  float finishMarkerHeight = 9.5f;  // m above the foot of the finish arch
  // A crossing of a gate's line further than this (m) from the gate is another stretch of the
  // course running past, not the gate being passed.
  float reach = 40.f;

  int total() const { return int(gates_.size()); }
  int cleared() const { return cleared_; }
  // Index of the next gate; total() once every gate is behind.
  int next() const { return next_; }

  void Update() override;
  void Reflect(gl::Reflector& r) override;

 private:
  void Gather();
  void Pass(const glm::vec3& from, const glm::vec3& to);
  void ShowTheWay();
  void PointArrow(gl::GameObject* target);
  void ShowCount();
  void Missed(LevelGate& gate);
  gl::Routine ShowMissed();

  bool gathered_ = false;
  std::vector<gl::Ref<LevelGate>> gates_;
  gl::Ref<gl::GameObject> finish_;
  gl::Ref<gl::GameObject> car_;
  glm::vec3 last_{0};
  bool hasLast_ = false;
  int next_ = 0;
  int cleared_ = 0;
  float bob_ = 0;
  int notices_ = 0;  // the latest notice shown; an older one's end leaves it up
};

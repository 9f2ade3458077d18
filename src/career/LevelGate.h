#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

// One gate of a career course: two posts with a banner across, its local +z pointing along
// the course. Gates only guide the player; the finish never asks which were driven through.
class LevelGate : public gl::Component {
 public:
  enum class State { Ahead, Cleared, Missed };

  // Half the clear opening between the posts (m): a car whose centre crosses the gate's line
  // within it has driven through.
  float halfWidth = 7.f;
  // How the gate looks ahead of the player, once driven through, and once passed by.
  gl::AssetRef aheadMaterial;
  gl::AssetRef clearedMaterial;
  gl::AssetRef missedMaterial;

  State state() const { return state_; }
  void SetState(State s);

  void Reflect(gl::Reflector& r) override;

 private:
  State state_ = State::Ahead;
};

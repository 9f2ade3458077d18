#pragma once
#include "platform/core/Component.h"
#include "platform/core/Instance.h"
#include "platform/physics/Collider.h"

// The level's finish: the player's car entering its trigger completes the level once per run.
class Level_Complete_Collider : public gl::Component {
 public:
  static inline const gl::Instance<Level_Complete_Collider> instance;

  ~Level_Complete_Collider() override;
  void Start() override;
  void OnTriggerEnter(gl::Collider& other) override;
};

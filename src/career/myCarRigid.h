#pragma once
#include "platform/core/Component.h"
#include "platform/core/Instance.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

// A prop body that settles for a moment, is held still around the start, and is let go two
// seconds after the race's start control has ever been used ("AIiskinematic" = 1, which is
// never cleared, so in later runs it goes free again 2 s into the scene).
class myCarRigid : public gl::Component {
 public:
  static inline const gl::Instance<myCarRigid> instance;

  ~myCarRigid() override;
  void Start() override;
  void Update() override;
  void AI();
  void Reflect(gl::Reflector& r) override;

 private:
  gl::Routine Hold();
  gl::Routine Release();
  void SetHeld(bool held);
};

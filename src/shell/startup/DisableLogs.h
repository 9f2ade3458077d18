#pragma once
#include "platform/core/Component.h"
#include "platform/core/Instance.h"
#include "platform/core/Reflect.h"

// The run's log switch: with `disable` set, every log line of the run is dropped from the
// moment it is created. It survives scene loads; a later copy takes over as `Instance`.
class DisableLogs : public gl::Component {
 public:
  static inline const gl::Instance<DisableLogs> Instance;

  bool disable = false;

  void Awake() override;
  void OnDestroy() override;
  void Reflect(gl::Reflector& r) override { r.Field("disable", disable); }
};

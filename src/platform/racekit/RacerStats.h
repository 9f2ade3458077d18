#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/serialize/Reflect.h"

namespace gl {

class PathCircuit;

// One per racer: who it is and how far round the path it has come.
class RacerStats : public Component {
 public:
  std::string racerName;
  bool finished = false;
  bool knockedOut = false;
  float distance = 0;  // along the path, metres from the start line
  int laps = 0;        // times the start line was crossed forward after the first

  // Laps plus the distance into the current one.
  float totalDistance() const;

  void Start() override;
  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  PathCircuit* path();
  Ref<PathCircuit> path_;
};

}  // namespace gl

#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/serialize/Reflect.h"

namespace gl {

// One per racer: who it is and how far it has come. The race controller and the standings
// read it; it lives on the racer's root object.
class RacerStats : public Component {
 public:
  std::string displayName;
  bool finished = false;
  bool knockedOut = false;
  int laps = 0;
  // World units along the path since the start of the race, laps included.
  float distance = 0;
  // Position counted from 1, as the standings last ranked it.
  int rank = 0;

  // Still in the race: neither finished nor knocked out.
  bool racing() const { return !finished && !knockedOut; }

  void Reflect(Reflector& r) override;
};

}  // namespace gl

#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace gl {

// A trigger volume on the track that racers take as they pass: in a checkpoint race a
// checkpoint adds its time to the racer's clock, in a speed-trap race a speed trap takes the
// racer's speed. Each one counts once per lap and racer.
class RaceCheckpoint : public Component {
 public:
  enum class Kind { Checkpoint, SpeedTrap };
  Kind kind = Kind::Checkpoint;
  // Seconds added to the racer's clock in a checkpoint race.
  float timeToAdd = 10.f;

  void Reflect(Reflector& r) override;
};

}  // namespace gl

GL_ENUM_NAMES(gl::RaceCheckpoint::Kind, "Checkpoint", "SpeedTrap")

namespace gl {
inline void RaceCheckpoint::Reflect(Reflector& r) {
  r.Field("kind", kind);
  r.Field("timeToAdd", timeToAdd);
}
}  // namespace gl

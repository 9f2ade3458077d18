#include "platform/racekit/RacerStats.h"

namespace gl {

void RacerStats::Reflect(Reflector& r) {
  r.Field("displayName", displayName);
  r.Field("finished", finished);
  r.Field("knockedOut", knockedOut);
  r.Field("laps", laps);
  r.Field("distance", distance);
  r.Field("rank", rank);
}

}  // namespace gl

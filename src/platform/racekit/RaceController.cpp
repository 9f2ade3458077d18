#include "platform/racekit/RaceController.h"

namespace gl {

RaceController::~RaceController() { Unregister(); }

void RaceController::Unregister() {
  if (instance == this) instance = nullptr;
}

}  // namespace gl

#include "shell/GameTypes.h"

#include "platform/core/PlatformTypes.h"
#include "platform/serialize/TypeRegistry.h"
#include "race/RaceManager.h"
#include "shell/SampleTour.h"

void RegisterGameTypes() {
  gl::RegisterPlatformTypes();
  gl::TypeRegistry::Register<SampleTour>("SampleTour");
  gl::TypeRegistry::Register<RaceManager>("RaceManager");
}

/*
 * Fills the type registry: the platform's types first, then three game components, each under its
 * class name as a string.
 */
#include "shell/GameTypes.h"

#include "platform/core/PlatformTypes.h"
#include "platform/serialize/TypeRegistry.h"
#include "race/RaceManager.h"
#include "shell/SampleTour.h"
#include "shell/soundsManager.h"

void RegisterGameTypes() {
  gl::RegisterPlatformTypes();
  gl::TypeRegistry::Register<SampleTour>("SampleTour");
  gl::TypeRegistry::Register<RaceManager>("RaceManager");
  gl::TypeRegistry::Register<soundsManager>("soundsManager");
}

/*
 * Ties the names "RaceManager" and "ControlsHint" to their component classes in the type registry.
 */
#include "race/RaceTypes.h"

#include "platform/core/TypeRegistry.h"
#include "race/ControlsHint.h"
#include "race/RaceManager.h"

void RegisterRaceTypes() {
  gl::TypeRegistry::Register<RaceManager>("RaceManager");
  gl::TypeRegistry::Register<ControlsHint>("ControlsHint");
}

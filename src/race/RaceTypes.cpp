#include "race/RaceTypes.h"

#include "platform/core/TypeRegistry.h"
#include "race/RaceManager.h"

void RegisterRaceTypes() { gl::TypeRegistry::Register<RaceManager>("RaceManager"); }

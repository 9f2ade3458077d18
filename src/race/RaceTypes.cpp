/*
 * Registers RaceManager with the type registry under the string "RaceManager".
 */
#include "race/RaceTypes.h"

#include "platform/serialize/TypeRegistry.h"
#include "race/RaceManager.h"

void RegisterRaceTypes() { gl::TypeRegistry::Register<RaceManager>("RaceManager"); }

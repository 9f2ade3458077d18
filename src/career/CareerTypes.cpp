#include "career/CareerTypes.h"

#include "career/CarSelection.h"
#include "career/LevelManager.h"
#include "career/ModeSelection.h"
#include "career/PlayerPositionSet.h"
#include "platform/serialize/TypeRegistry.h"

void RegisterCareerTypes() {
  gl::TypeRegistry::Register<ModeSelection>("ModeSelection");
  gl::TypeRegistry::Register<LevelManager>("LevelManager");
  gl::TypeRegistry::Register<CarSelection>("CarSelection");
  gl::TypeRegistry::Register<PlayerPositionSet>("PlayerPositionSet");
}

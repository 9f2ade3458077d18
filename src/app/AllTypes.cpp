/*
 * Brings the registration of every component type behind one function: each module registers
 * through a call of its own, the eight engine modules first and the game's four after them. A new
 * module needs its header and its call here.
 */
#include "app/AllTypes.h"

#include "career/CareerTypes.h"
#include "menu/MenuTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/racekit/RacekitTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/serialize/SerializeTypes.h"
#include "platform/services/ServicesTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicle/VehicleTypes.h"
#include "race/RaceTypes.h"
#include "shell/ShellTypes.h"

void RegisterAllTypes() {
  gl::RegisterSerializeTypes();
  gl::RegisterUiTypes();
  gl::RegisterRenderTypes();
  gl::RegisterAudioTypes();
  gl::RegisterPhysicsTypes();
  gl::RegisterVehicleTypes();
  gl::RegisterServicesTypes();
  gl::RegisterRacekitTypes();
  RegisterRaceTypes();
  RegisterMenuTypes();
  RegisterShellTypes();
  RegisterCareerTypes();
}

#include "shell/ShellTypes.h"

#include "platform/serialize/TypeRegistry.h"
#include "shell/IdSetter.h"
#include "shell/RewardManager.h"
#include "shell/RewaredAdsEvents.h"
#include "shell/SampleTour.h"
#include "shell/ServicesDemo.h"
#include "shell/events_manager.h"
#include "shell/soundsManager.h"

void RegisterShellTypes() {
  gl::TypeRegistry::Register<SampleTour>("SampleTour");
  gl::TypeRegistry::Register<events_manager>("events_manager");
  gl::TypeRegistry::Register<RewardManager>("RewardManager");
  gl::TypeRegistry::Register<IdSetter>("IdSetter");
  gl::TypeRegistry::Register<RewaredAdsEvents>("RewaredAdsEvents");
  gl::TypeRegistry::Register<ServicesDemo>("ServicesDemo");
  gl::TypeRegistry::Register<soundsManager>("soundsManager");
}

#include "shell/ShellTypes.h"

#include "platform/core/TypeRegistry.h"
#include "shell/CameraFlight.h"
#include "shell/CameraShake.h"
#include "shell/DisableLogs.h"
#include "shell/IdSetter.h"
#include "shell/LoadLevel.h"
#include "shell/LoadingFillAmount.h"
#include "shell/LoadingScript.h"
#include "shell/NextScene.h"
#include "shell/OpenLink.h"
#include "shell/RewardManager.h"
#include "shell/RewaredAdsEvents.h"
#include "shell/SampleTour.h"
#include "shell/ServicesDemo.h"
#include "shell/StartGameWithGDPR.h"
#include "shell/events_manager.h"
#include "shell/soundsManager.h"
#include "shell/splashScreen.h"

void RegisterShellTypes() {
  gl::TypeRegistry::Register<SampleTour>("SampleTour");
  gl::TypeRegistry::Register<events_manager>("events_manager");
  gl::TypeRegistry::Register<RewardManager>("RewardManager");
  gl::TypeRegistry::Register<IdSetter>("IdSetter");
  gl::TypeRegistry::Register<RewaredAdsEvents>("RewaredAdsEvents");
  gl::TypeRegistry::Register<ServicesDemo>("ServicesDemo");
  gl::TypeRegistry::Register<soundsManager>("soundsManager");
  gl::TypeRegistry::Register<CameraFlight>("CameraFlight");
  gl::TypeRegistry::Register<CameraShake>("CameraShake");
  gl::TypeRegistry::Register<DisableLogs>("DisableLogs");
  gl::TypeRegistry::Register<LoadLevel>("LoadLevel");
  gl::TypeRegistry::Register<LoadingFillAmount>("LoadingFillAmount");
  gl::TypeRegistry::Register<LoadingScript>("LoadingScript");
  gl::TypeRegistry::Register<NextScene>("NextScene");
  gl::TypeRegistry::Register<StartGameWithGDPR>("StartGameWithGDPR");
  gl::TypeRegistry::Register<splashScreen>("splashScreen");
  gl::TypeRegistry::Register<OpenLink>("OpenLink");
}

/*
 * Fills the type registry with the shell's components, from the sample scenes and shared panel
 * helpers to the startup screens. A single function does it all, one registration per class, and
 * keeps no state of its own. No registration uses the result of another.
 */
#include "shell/ShellTypes.h"

#include "platform/core/TypeRegistry.h"
#include "shell/samples/SampleTour.h"
#include "shell/samples/ServicesDemo.h"
#include "shell/shared/IdSetter.h"
#include "shell/shared/LoadingFillAmount.h"
#include "shell/shared/OpenLink.h"
#include "shell/shared/RewardManager.h"
#include "shell/shared/RewaredAdsEvents.h"
#include "shell/shared/events_manager.h"
#include "shell/shared/soundsManager.h"
#include "shell/startup/CameraFlight.h"
#include "shell/startup/CameraShake.h"
#include "shell/startup/DisableLogs.h"
#include "shell/startup/LoadLevel.h"
#include "shell/startup/LoadingScript.h"
#include "shell/startup/NextScene.h"
#include "shell/startup/StartGameWithGDPR.h"
#include "shell/startup/splashScreen.h"

// Each string repeats its class name letter for letter, odd spellings and lower-case initials
// included, as in "RewaredAdsEvents" and "splashScreen". A component added to the shell needs both
// its header above and a line here, and a renamed class needs its string considered separately,
// since the compiler does not compare the two.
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

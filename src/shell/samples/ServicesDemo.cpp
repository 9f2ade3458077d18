#include "shell/samples/ServicesDemo.h"

#include "platform/services/AdService.h"
#include "platform/services/RemoteConfig.h"
#include "shell/shared/AdPlacements.h"

// Like the garage: fresh remote values and the top banner whenever the screen starts.
void ServicesDemo::Start() {
  FetchRemoteConfig();
  if (gl::AdService::instance) gl::AdService::instance->ShowTopAdaptiveBanner();
}
void ServicesDemo::FetchRemoteConfig() { gl::RemoteConfig::FetchAndActivate(); }
void ServicesDemo::ShowInterstitial() { ShowPlacementInterstitial(); }
void ServicesDemo::ShowGatedInterstitial() { ::ShowGatedInterstitial(remoteKey); }

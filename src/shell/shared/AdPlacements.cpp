/*
 * Asks AdService for interstitials; the gated call checks its key, then goes through the ungated
 * one.
 */
#include "shell/shared/AdPlacements.h"

#include "platform/services/AdService.h"
#include "platform/services/RemoteConfig.h"

bool ShowPlacementInterstitial() {
  if (!gl::AdService::instance) return false;
  gl::AdService::instance->ShowInterstitial();
  return true;
}

bool ShowGatedInterstitial(const std::string& remoteKey) {
  // An empty key returns before the remote configuration is read.
  if (remoteKey.empty() || !gl::RemoteConfig::GetBool(remoteKey)) return false;
  return ShowPlacementInterstitial();
}

#pragma once
#include <string>

// The remote keys that switch the game's gated interstitials on.
namespace remote_keys {
inline constexpr const char* cars_selection_back = "grivato_int_ad_cars_selection_back";
inline constexpr const char* mode = "grivato_int_ad_mode";
inline constexpr const char* fail_retry = "grivato_int_ad_fail_retry";
inline constexpr const char* pause_home = "grivato_int_ad_pause_home";
}  // namespace remote_keys

// An interstitial placement: with a remote key, only when the key reads true; then only when
// AdService exists. Returns at once; the caller's own step (a load, a panel) never waits for
// the advertisement. Returns whether an interstitial was asked for.
bool ShowPlacementInterstitial(const std::string& remoteKey = "");

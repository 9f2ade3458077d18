#pragma once
#include <string>

// The remote keys that switch the game's gated interstitials on.
namespace remote_keys {
inline constexpr const char* cars_selection_back = "grivato_int_ad_cars_selection_back";
inline constexpr const char* mode = "grivato_int_ad_mode";
inline constexpr const char* fail_retry = "grivato_int_ad_fail_retry";
inline constexpr const char* pause_home = "grivato_int_ad_pause_home";
}  // namespace remote_keys

// An ungated interstitial placement: asked for whenever AdService exists. Returns at once; the
// caller's own step (a load, a panel) never waits for the advertisement. Returns whether an
// interstitial was asked for.
bool ShowPlacementInterstitial();
// A placement switched by a remote key: only when the key reads true. An empty key, or one the
// remote configuration has no value for, shows nothing.
bool ShowGatedInterstitial(const std::string& remoteKey);

// The remote configuration read through its real path: the read off the main thread and the
// hand-over frames later.
#include "FuzzSupport.h"
#include "platform/services/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gl::Engine& e = fuzz::SharedEngine();
  fuzz::WriteScratch("remote_config.json", fuzz::Text(data, size));
  gl::RemoteConfig::FetchAndActivate();
  for (int i = 0; i < gl::RemoteConfig::kFetchFrames; ++i) e.Frame(1.0 / 60, 1.0 / 60);
  gl::RemoteConfig::GetBool("grivato_int_ad_mode");
  return 0;
}

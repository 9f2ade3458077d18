// The advertising settings file.
#include "FuzzSupport.h"
#include "platform/services/AdNetwork.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedEngine();
  // The input is written to a scratch file because the loader works from a path.
  gl::AdsConfig::Load(fuzz::WriteScratch("ads.json", fuzz::Text(data, size)));
  return 0;
}

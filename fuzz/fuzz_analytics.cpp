// An earlier run's analytics file, whose last line gives the next session number.
#include "FuzzSupport.h"
#include "platform/services/Analytics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedEngine();
  int last = gl::Analytics::LastSession(fuzz::WriteScratch("fuzz.jsonl", fuzz::Text(data, size)));
  if (last < 0 || last == INT32_MAX) std::abort();  // the next session must be countable
  return 0;
}

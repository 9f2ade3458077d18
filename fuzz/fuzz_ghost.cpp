// A ghost lap file, loaded and sampled across its length.
#include "FuzzSupport.h"
#include "platform/racekit/GhostLap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedEngine();
  auto lap =
      gl::GhostLap::Load(fuzz::WriteScratch("ghost-Fuzz.lap", fuzz::Text(data, size)), "Fuzz");
  if (lap) {
    glm::vec3 p;
    glm::quat q;
    for (float t : {-1.f, 0.f, 0.5f, 10.f, 1e9f}) lap->poses.Sample(t, p, q);
  }
  return 0;
}

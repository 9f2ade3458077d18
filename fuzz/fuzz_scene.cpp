// A scene file loaded as the first scene and run for two frames.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gl::Engine& e = fuzz::SharedEngine();
  std::string file = fuzz::WriteScratch("Fuzz.scene.json", fuzz::Text(data, size));
  if (e.LoadFirstScene(file)) {
    e.Frame(1.0 / 60, 1.0 / 60);
    e.Frame(1.0 / 60, 1.0 / 60);
  }
  return 0;
}

// An input script fed to a small scene with a button, an object and a component to set.
#include "FuzzSupport.h"
#include "platform/host/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gl::Engine& e = fuzz::SharedEngine();
  static bool loaded = e.LoadFirstScene(fuzz::WriteScratch("Script.scene.json", R"({"name": "S",
    "objects": [{"name": "Box", "components": [{"type": "BoxCollider"}]},
                {"name": "Path", "components": [{"type": "PathCircuit"}]}]})"));
  if (!loaded) return 0;
  gl::InputScript s = gl::InputScript::Parse(fuzz::Text(data, size), "fuzz.input.jsonl");
  for (int f = 1; f <= 4; ++f) {
    s.Feed(f * 0.25);
    e.Frame(1.0 / 60, 1.0 / 60);
  }
  return 0;
}

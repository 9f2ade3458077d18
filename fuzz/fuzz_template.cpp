// A template file placed into an empty scene, run a frame and removed again.
#include "FuzzSupport.h"
#include "platform/serialize/SceneIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gl::Engine& e = fuzz::SharedEngine();
  static bool loaded = e.LoadFirstScene(
      fuzz::WriteScratch("Empty.scene.json", R"({"name": "Empty", "objects": []})"));
  if (!loaded) return 0;
  auto j = gl::ParseJsonText(fuzz::Text(data, size), "fuzz.json");
  if (!j) return 0;
  gl::GameObject* g =
      e.InstantiateTemplate(*j, "fuzz.json", glm::vec3(0), glm::quat(1, 0, 0, 0), nullptr);
  e.Frame(1.0 / 60, 1.0 / 60);
  if (g) e.Destroy(g);
  e.Frame(1.0 / 60, 1.0 / 60);
  return 0;
}

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"

namespace gl {

// How object data (scene files, templates, copies) becomes objects. The object world asks
// through this face and the serialize module answers, so the world never depends on the file
// formats that sit above it. One format serves the process, like the registered types; it is
// stateless, so engines that follow one another share it safely.
class SceneFormat {
 public:
  using FindPath = std::function<GameObject*(const std::string&)>;
  // Receives each root built from a scene's list ("objects" or "persistent"), in file order,
  // before any reference is resolved.
  using PlaceRoot = std::function<void(const char* list, std::unique_ptr<GameObject>)>;

  virtual ~SceneFormat() = default;
  // Builds the roots of a parsed scene file, its template instances expanded, then resolves
  // its references with `find` (which sees the roots already placed). Bad items are logged
  // with the file and JSON path and skipped.
  virtual void BuildScene(const Json& scene, const std::string& file, const PlaceRoot& place,
                          const FindPath& find) const = 0;
  // A copy of `original` with every reflected field, named `name`; its references into the
  // original point into the copy, the rest keep their targets. Null when it cannot be built.
  virtual std::unique_ptr<GameObject> Copy(const GameObject& original,
                                           const std::string& name) const = 0;
  // An object built from a template's JSON; references starting with "/" resolve with `find`.
  virtual std::unique_ptr<GameObject> BuildTemplate(const Json& tmpl, const std::string& source,
                                                    const FindPath& find) const = 0;

  // The format in use; null until one is chosen (RegisterSerializeTypes chooses the files').
  static const SceneFormat* Current();
  static void Use(const SceneFormat* format);
};

}  // namespace gl

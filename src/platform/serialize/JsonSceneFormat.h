#pragma once
#include "platform/core/SceneFormat.h"

namespace gl {

// Objects from the engine's JSON scene and template files, with template instances expanded
// as the file is read.
class JsonSceneFormat : public SceneFormat {
 public:
  void BuildScene(const Json& scene, const std::string& file, const PlaceRoot& place,
                  const FindPath& find) const override;
  std::unique_ptr<GameObject> Copy(const GameObject& original,
                                   const std::string& name) const override;
  std::unique_ptr<GameObject> BuildTemplate(const Json& tmpl, const std::string& source,
                                            const FindPath& find) const override;
};

}  // namespace gl

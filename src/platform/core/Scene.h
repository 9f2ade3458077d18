#pragma once
#include <memory>
#include <string>
#include <vector>

namespace gl {

class GameObject;

// The objects of one loaded scene file, or the scene of objects that survive loads.
class Scene {
 public:
  std::string name;
  int buildIndex = -1;
  std::string file;

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  // Finds a root by name, then walks the rest of a slash-separated path.
  GameObject* FindByPath(const std::string& path) const;

 private:
  friend class Engine;
  friend class GameObject;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace gl

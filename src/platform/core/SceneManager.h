#pragma once
#include <memory>
#include <string>
#include <vector>

namespace gl {

class Scene;

// A scene load in progress. progress rises to 0.9 while the file is read and parsed, and
// reaches 1 with isDone once the scene is active. With allowSceneActivation off the load
// waits at 0.9.
class AsyncOperation {
 public:
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  // True when the scene could not be loaded; such an operation never completes.
  bool failed = false;
  std::string sceneName;
};

// The build list and scene loading. Loads are activated at the start of the next frame.
class SceneManager {
 public:
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene& GetActiveScene();
  static int sceneCountInBuildSettings();
  // Scene name at a build number; empty when out of range.
  static std::string SceneNameAt(int buildIndex);
  static int BuildIndexOf(const std::string& name);
};

}  // namespace gl

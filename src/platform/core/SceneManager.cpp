/*
 * Turns scene requests by name or build number into load requests on the current engine, and
 * answers questions about its build list. Loads by number are first resolved to a name and then
 * take the same path as loads by name. An engine must be current for these calls.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace gl {

void SceneManager::LoadScene(const std::string& name) { Engine::Current()->RequestLoad(name, nullptr); }

void SceneManager::LoadScene(int buildIndex) {
  std::string name = SceneNameAt(buildIndex);
  if (name.empty()) {
    Log::Error("Scene with build number " + std::to_string(buildIndex) +
               " cannot be loaded: the build list has " +
               std::to_string(sceneCountInBuildSettings()) + " scenes; the current scene stays");
    return;
  }
  LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  // The name is set before the request, since the engine receives the same operation object that
  // the caller gets back.
  op->sceneName = name;
  Engine::Current()->RequestLoad(name, op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  std::string name = SceneNameAt(buildIndex);
  if (name.empty()) {
    Log::Error("Scene with build number " + std::to_string(buildIndex) +
               " cannot be loaded: the build list has " +
               std::to_string(sceneCountInBuildSettings()) + " scenes; the current scene stays");
    // Nothing is requested here, so the operation keeps isDone false and progress 0; a caller that
    // waits on isDone must also check failed.
    auto op = std::make_shared<AsyncOperation>();
    op->failed = true;
    return op;
  }
  return LoadSceneAsync(name);
}

Scene& SceneManager::GetActiveScene() { return Engine::Current()->activeScene(); }
int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(Engine::Current()->buildList().size());
}
std::string SceneManager::SceneNameAt(int i) {
  auto& b = Engine::Current()->buildList();
  // The empty name doubles as the out-of-range answer that both numbered loads test for. With 3
  // scenes, -1 and 3 give "".
  if (i < 0 || i >= static_cast<int>(b.size())) return "";
  return b[i].name;
}
int SceneManager::BuildIndexOf(const std::string& name) { return Engine::Current()->BuildIndexOf(name); }

}  // namespace gl

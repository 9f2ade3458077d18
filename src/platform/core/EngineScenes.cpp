// The engine's scene list and scene loading: the build list, loads by name or file, the
// asynchronous loads handed over on a fixed frame, and the activation of a loaded scene.
#include <filesystem>
#include <future>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFormat.h"
#include "platform/core/Tasks.h"
#include "platform/core/Transcript.h"

namespace gl {

namespace {
// A scene parsed on a worker, with the lines the parse logged, written when it is handed over.
struct WorkerParse {
  // Empty when the parse gave nothing; ProcessPendingLoads then fails the load.
  std::optional<Json> json;
  std::vector<LogHold::Line> log;
};
}  // namespace

// Layer names are reset before the read, so names from an earlier call do not linger. A scene's
// build index is its position in build_, and a skipped entry uses none: from an empty list, ["A",
// 3, "B"] gives A index 0 and B index 1.
void Engine::LoadBuildList() {
  LayerMask::ResetNames();
  if (auto layers = ParseJsonFile(assetDir_ + "/layers.json")) {
    if (layers->contains("layers") && (*layers)["layers"].is_object())
      for (auto& [k, v] : (*layers)["layers"].items())
        if (v.is_number_integer()) LayerMask::SetName(v.get<int>(), k);
  }
  auto j = ParseJsonFile(assetDir_ + "/build.json");
  if (!j) return;
  if (j->contains("identifier") && (*j)["identifier"].is_string())
    identifier_ = (*j)["identifier"].get<std::string>();
  if (!j->contains("scenes") || !(*j)["scenes"].is_array()) {
    Log::Error(assetDir_ + "/build.json: $.scenes: expected a list of scene names");
    return;
  }
  for (auto& s : (*j)["scenes"]) {
    if (!s.is_string()) {
      Log::Error(assetDir_ + "/build.json: $.scenes: expected scene names as text");
      continue;
    }
    std::string name = s.get<std::string>();
    build_.push_back({name, assetDir_ + "/scenes/" + name + ".scene.json"});
  }
}

// The first match wins, so a name listed twice resolves to its earlier entry.
int Engine::BuildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == name) return static_cast<int>(i);
  return -1;
}

// A build name wins over a file of the same name. buildIndex is written on every path and is -1
// for a file outside the list; an empty result means neither matched.
std::string Engine::ResolveSceneFile(const std::string& nameOrFile, int* buildIndex) const {
  *buildIndex = BuildIndexOf(nameOrFile);
  if (*buildIndex >= 0) return build_[*buildIndex].file;
  if (nameOrFile.size() > 5 && nameOrFile.ends_with(".json") && std::filesystem::exists(nameOrFile))
    return nameOrFile;
  return "";
}

// Checks the shape of a scene file; the objects inside are checked as they are built.
static bool SceneShapeOk(const Json& j, const std::string& file) {
  // The object test comes first because the lookups below need an object, and contains guards
  // j["objects"], since a const lookup cannot add a missing key.
  if (!j.is_object()) {
    Log::Error(file + ": $: expected a scene object {\"name\": ..., \"objects\": [...]}");
    return false;
  }
  if (!j.contains("objects") || !j["objects"].is_array()) {
    Log::Error(file + ": $.objects: expected a list of objects");
    return false;
  }
  for (auto& [k, v] : j.items())
    if (k != "name" && k != "objects" && k != "persistent")
      Log::Error(file + ": $." + k + ": unknown field \"" + k + "\" on a scene");
  return true;
}

// Parses and activates before returning, without the queue RequestLoad uses. active_ must already
// hold a scene, since ActivateScene unloads it.
bool Engine::LoadFirstScene(const std::string& nameOrFile) {
  int idx = -1;
  std::string file = ResolveSceneFile(nameOrFile, &idx);
  if (file.empty()) {
    Log::Error("Scene \"" + nameOrFile + "\" is neither in the build list nor a scene file");
    return false;
  }
  auto j = ParseJsonFile(file);
  if (!j || !SceneShapeOk(*j, file)) return false;
  std::string name = idx >= 0 ? build_[idx].name
                              : (j->contains("name") && (*j)["name"].is_string()
                                     ? (*j)["name"].get<std::string>()
                                     : std::filesystem::path(file).stem().stem().string());
  ActivateScene(name, file, idx, &*j);
  return true;
}

// Only queues the load; the scene changes in ProcessPendingLoads. Without an op the file is parsed
// there, with one it is parsed on a worker.
void Engine::RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op) {
  int idx = -1;
  std::string file = ResolveSceneFile(name, &idx);
  if (file.empty()) {
    Log::Error("Scene \"" + name +
               "\" cannot be loaded: it is not in the build list; the "
               "current scene stays");
    if (op) op->failed = true;
    return;
  }
  PendingLoad p;
  p.name = idx >= 0 ? build_[idx].name : name;
  p.file = file;
  p.buildIndex = idx;
  p.op = op;
  p.requestFrame = time_.frameCount;
  if (op) {
    // Read and parsed on a worker; handed over two frames later whatever the machine's speed,
    // so headless runs stay deterministic.
    auto fut = std::make_shared<std::future<WorkerParse>>(RunTask([file] {
      LogHold hold;
      WorkerParse out;
      out.json = ParseJsonFile(file);
      out.log = hold.Take();
      return out;
    }));
    p.worker = fut;
  }
  pendingLoads_.push_back(std::move(p));
}

// i advances only past entries that stay, because erasing one moves the next into its place.
void Engine::ProcessPendingLoads() {
  for (size_t i = 0; i < pendingLoads_.size();) {
    PendingLoad& p = pendingLoads_[i];
    if (!p.op) {
      // Moved out and erased first, because components woken by ActivateScene may request another
      // load, and growing pendingLoads_ would leave p dangling.
      PendingLoad mine = std::move(p);
      pendingLoads_.erase(pendingLoads_.begin() + i);
      auto j = ParseJsonFile(mine.file);
      if (j && SceneShapeOk(*j, mine.file))
        ActivateScene(mine.name, mine.file, mine.buildIndex, &*j);
      else
        Log::Error("Scene \"" + mine.name + "\" could not be loaded; the current scene stays");
      continue;
    }
    // Run once per frame, a load requested on frame 10 shows 0.45 on frame 11 and is handed over
    // at 0.9 on frame 12, when it can also activate in the same pass.
    int64_t age = time_.frameCount - p.requestFrame;
    if (age >= 1 && p.op->progress < 0.45f) p.op->progress = 0.45f;
    if (age >= 2 && !p.parsed) {
      auto fut = std::static_pointer_cast<std::future<WorkerParse>>(p.worker);
      // Blocks if the worker is still busy, which keeps the hand-over on its fixed frame. A future
      // yields its value only once, so p.parsed being set keeps later passes out of here.
      WorkerParse done = fut->get();
      LogHold::Write(done.log);
      p.parsed = std::make_shared<std::optional<Json>>(std::move(done.json));
      if (!*p.parsed || !SceneShapeOk(**p.parsed, p.file)) {
        Log::Error("Scene \"" + p.name + "\" could not be loaded; the current scene stays");
        p.op->failed = true;
        pendingLoads_.erase(pendingLoads_.begin() + i);
        continue;
      }
      p.op->progress = 0.9f;
    }
    if (p.parsed && p.op->allowSceneActivation) {
      PendingLoad mine = std::move(p);
      pendingLoads_.erase(pendingLoads_.begin() + i);
      ActivateScene(mine.name, mine.file, mine.buildIndex, &**mine.parsed);
      // Set after activation, so code run by Awake still sees the operation unfinished.
      mine.op->progress = 1.f;
      mine.op->isDone = true;
      continue;
    }
    ++i;
  }
}

// Ends because DestroyNow erases each root from roots_. Objects in persistent_ are not touched.
void Engine::UnloadActive() {
  while (!active_->roots_.empty()) DestroyNow(active_->roots_.back().get());
}

// Subsystems hear of the unload while the old objects still exist, and of the activation once the
// new ones have been woken. parsed must have passed SceneShapeOk.
void Engine::ActivateScene(const std::string& name, const std::string& file, int buildIndex,
                           const Json* parsed) {
  for (auto* s : subsystems_) s->SceneUnloading();
  UnloadActive();
  auto scene = std::make_unique<Scene>();
  scene->name = name;
  scene->file = file;
  scene->buildIndex = buildIndex;
  active_ = std::move(scene);

  std::vector<GameObject*> fresh;
  const SceneFormat* format = SceneFormat::Current();
  if (!format) {
    Log::Error(file + ": no scene format is registered; the scene is empty");
  } else {
    format->BuildScene(
        *parsed, file,
        [&](const char* list, std::unique_ptr<GameObject> obj) {
          // Roots from the persistent list outlive the next load, as UnloadActive empties only
          // active_.
          Scene& into = std::string_view(list) == "persistent" ? persistent_ : *active_;
          obj->setScene(&into);
          // fresh keeps only this load's roots, so persistent objects from earlier scenes are not
          // entered again. The pointer is taken before obj is moved away.
          fresh.push_back(obj.get());
          into.roots_.push_back(std::move(obj));
        },
        [this](const std::string& p) { return FindPath(p); });
  }

  // Every object joins the world before any component wakes, so finds made while waking
  // see the whole scene.
  std::function<void(GameObject*, bool)> enter = [&](GameObject* g, bool parentActive) {
    g->inWorld_ = true;
    g->activeInHierarchy_ = parentActive && g->activeSelf_;
    for (auto& c : g->components_) AddToUpdateList(c.get());
    for (auto& ch : g->children_) enter(ch.get(), g->activeInHierarchy_);
  };
  for (GameObject* g : fresh) enter(g, true);
  for (GameObject* g : fresh) Awaken(g);
  Transcript::Emit("scene", {{"name", name}, {"build", buildIndex}});
  for (auto* s : subsystems_) s->SceneActivated();
}

}  // namespace gl

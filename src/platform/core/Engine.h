#pragma once
#include <array>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Json.h"
#include "platform/core/Prefs.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace gl {

struct EngineOptions {
  std::string dataDir;   // empty: the store lives in memory only
  std::string assetDir;  // empty: the assets the build was configured with
  uint64_t seed = 0;
  bool headless = true;
  bool autopilot = false;
  // The autopilot's difficulty by name ("Easy", "Meduim", "Hard"); empty: the car's own.
  std::string autopilotLevel;
  // Keeps this engine's transcript in memory from its first event (tests read it back).
  bool captureTranscript = false;
};

// A part of the engine that joins the frame at fixed points (physics, renderer, services).
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void FixedStep(double /*dt*/) {}
  // After the frame's input is read and new objects have started, before any Update.
  virtual void BeforeUpdate() {}
  virtual void Render() {}
  virtual void EndOfFrame() {}
  // Before the objects of the active scene are destroyed by a scene load.
  virtual void SceneUnloading() {}
  virtual void SceneActivated() {}
};

// The running engine: the world of objects, the frame loop and the services the game calls.
// One exists at a time; the static faces (Time, Input, Prefs, SceneManager, ...) reach it.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  // Runs one frame: dt of game time before scaling, realDt of real time. feedInput runs once
  // the frame's time is set and before input is read, so fed actions belong to this frame.
  void Frame(double dt, double realDt, const std::function<void()>& feedInput = {});
  // Loads a scene now, as the first scene of a run; false when it cannot be loaded.
  bool LoadFirstScene(const std::string& nameOrFile);

  // World.
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return persistent_; }
  GameObject* CreateGameObject(const std::string& name, GameObject* parent = nullptr);
  // Copies an object with every reflected field; the copy is named original + "(Clone)".
  GameObject* Instantiate(GameObject* original, GameObject* parent = nullptr);
  GameObject* Instantiate(GameObject* original, const glm::vec3& pos, const glm::quat& rot,
                          GameObject* parent = nullptr);
  GameObject* InstantiateTemplate(const Json& tmpl, const std::string& source, const glm::vec3& pos,
                                  const glm::quat& rot, GameObject* parent = nullptr);
  // Deferred to the end of the frame (or after delay seconds of game time).
  void Destroy(GameObject* obj, float delay = 0);
  void Destroy(Component* c);
  void DontDestroyOnLoad(GameObject* obj);
  void ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive = true);
  // Every component, in creation order. The slot of one destroyed during this frame (a scene
  // load at its start) holds null until the frame ends.
  const std::vector<Component*>& components() const { return updateList_; }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) {
    for (Component* c : updateList_)
      if (c && c->alive() && (includeInactive || c->gameObject()->activeInHierarchy()))
        if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  // Of the given components, those FindObjectsOfType would return, in its order: alive, on
  // active objects of the active scene and then the surviving one, parent before children.
  // A type that keeps a list of its live instances gets that answer without a walk of the
  // whole scene.
  std::vector<Component*> InHierarchyOrder(const std::vector<Component*>& among);
  // In hierarchy order: parent before children, siblings in order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    auto collect = [&](const Scene& s) {
      for (auto& r : s.roots()) {
        auto v = r->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), v.begin(), v.end());
      }
    };
    collect(*active_);
    collect(persistent_);
    return out;
  }
  // Resolves "Root/Child" against the active scene, then the survivors.
  GameObject* FindPath(const std::string& path) const;

  // Scene loading.
  struct BuildEntry {
    std::string name;
    std::string file;
  };
  const std::vector<BuildEntry>& buildList() const { return build_; }
  const std::string& identifier() const { return identifier_; }
  int BuildIndexOf(const std::string& name) const;
  void RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op);
  std::string ResolveSceneFile(const std::string& nameOrFile, int* buildIndex) const;

  // Services.
  TimeState& time() { return time_; }
  InputState& input() { return input_; }
  PrefsStore& prefs() { return *prefs_; }
  const EngineOptions& options() const { return options_; }
  const std::string& assetDir() const { return assetDir_; }
  void AddSubsystem(Subsystem* s);
  void RemoveSubsystem(Subsystem* s);
  // A service the engine owns, created and joined to the frame on first use; it lives until
  // the engine ends, after every object is gone.
  template <class T>
  T& Service() {
    for (auto& s : ownedSubsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return *t;
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    AddSubsystem(owned.get());
    ownedSubsystems_.push_back(std::move(owned));
    return ref;
  }
  // Engine-wide state of a module that has no object to hold it (the screen size, the audio
  // listener, the drivers on the track): made on first use and ended with the engine, so
  // nothing one run sets is seen by the next engine. T is default-constructible.
  template <class T>
  T& State() {
    auto it = states_.find(std::type_index(typeid(T)));
    if (it == states_.end()) {
      // Made before it is filed: T's constructor may itself ask for another state.
      std::shared_ptr<void> made = std::make_shared<T>();
      it = states_.emplace(std::type_index(typeid(T)), std::move(made)).first;
    }
    return *static_cast<T*>(it->second.get());
  }
  void SetFocus(bool focused);
  bool focused() const { return focused_; }
  void RequestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  int qualityLevel = 3;
  bool lastQualityExpensive = true;

  // Routines and delayed calls (used through Component).
  RoutineHandle StartRoutine(Component* owner, Routine r);
  void StopRoutine(uint64_t id);
  void StopRoutinesOf(const Component* owner);
  bool RoutineRunning(uint64_t id) const;
  size_t routineCount() const;
  void AddInvoke(Component* owner, std::string key, std::function<void()> fn, double delay,
                 double rate);
  void CancelInvokes(const Component* owner, const std::string* key);
  bool HasInvokes(const Component* owner) const;

  // Lifecycle (used through GameObject and Component).
  void ObjectActiveChanged(GameObject* obj);
  void ComponentAttached(Component* c);
  void ComponentEnabledChanged(Component* c);
  // Gives every component of a subtree that has just entered the world its creation step.
  void BringToLife(GameObject* root);
  // Adds a root to the active scene and brings it to life.
  void AdoptRoot(std::unique_ptr<GameObject> root, Scene* scene = nullptr);

 private:
  // Slack (s) when game time is compared with the moment something is due, so a due time
  // that the sum of frame times reaches only up to rounding still counts as reached.
  static constexpr double kTimeSlack = 1e-6;
  // The end-of-frame commit, told in the transcript so that a run killed at any moment leaves
  // a record of which values the store must hold.
  void CommitPrefs();
  struct RoutineEntry {
    uint64_t id;
    std::coroutine_handle<Routine::promise_type> handle;
    Component* owner;
    std::shared_ptr<LifeToken> ownerLife;
    bool running = false;
    bool stopped = false;
  };
  struct InvokeEntry {
    Component* owner;
    std::shared_ptr<LifeToken> ownerLife;
    std::string key;
    std::function<void()> fn;
    double at;
    double rate;
    int64_t frame;
    bool cancelled = false;
  };
  struct PendingLoad {
    std::string name;
    std::string file;
    int buildIndex = -1;
    std::shared_ptr<AsyncOperation> op;  // null for a plain load
    std::shared_ptr<std::optional<Json>> parsed;
    std::shared_ptr<void> worker;
    int64_t requestFrame = 0;
  };

  void LoadBuildList();
  void ActivateScene(const std::string& name, const std::string& file, int buildIndex,
                     const Json* parsed);
  void UnloadActive();
  void Awaken(GameObject* obj);
  void SetHierarchyActive(GameObject* obj, bool active);
  void DisableSubtree(GameObject* obj);
  void RunStartQueue();
  void ResumeRoutines(bool endOfFrame);
  bool WaitOver(const RoutineEntry& e) const;
  void Resume(RoutineEntry& e);
  void FireInvokes();
  void FlushDestroys();
  void DestroyNow(GameObject* obj);
  void DestroyComponentNow(Component* c);
  void AddToUpdateList(Component* c);
  void RemoveFromUpdateList(Component* c);
  void RunHook(Component::Hook hook);
  void CompactLists();
  void ProcessPendingLoads();

  EngineOptions options_;
  // Declared first so it ends last, after every object and subsystem that may still read it.
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
  std::string assetDir_;
  std::string identifier_;
  std::vector<BuildEntry> build_;
  std::unique_ptr<Scene> active_;
  Scene persistent_;
  TimeState time_;
  InputState input_;
  std::unique_ptr<PrefsStore> prefs_;
  std::vector<Subsystem*> subsystems_;
  std::vector<std::unique_ptr<Subsystem>> ownedSubsystems_;
  std::vector<Component*> updateList_;
  bool updateListHoles_ = false;
  // Per hook, in creation order, the components not yet found to leave it empty: a scene
  // holds thousands of components and only a few dozen step.
  std::array<std::vector<Component*>, Component::kHookCount> hookLists_;
  std::array<bool, Component::kHookCount> hookListHoles_{};
  std::vector<Ref<Component>> startQueue_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  uint64_t nextRoutineId_ = 1;
  std::vector<InvokeEntry> invokes_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  struct TimedDestroy {
    Ref<GameObject> obj;
    double at;
  };
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<PendingLoad> pendingLoads_;
  double fixedAccumulator_ = 0;
  bool focused_ = true;
  bool quit_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace gl

#include "platform/core/Engine.h"

#include <algorithm>
#include <filesystem>
#include <future>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transcript.h"
#include "platform/serialize/SceneIO.h"
#include "platform/serialize/TemplateExpand.h"

namespace gl {
namespace {
Engine* g_current = nullptr;
// Orders end-of-frame waits: a routine that waits for the end of the frame during the
// end-of-frame pass waits for the next frame's end.
uint64_t g_waitSeq = 0;
constexpr double kTimeSlack = 1e-6;
constexpr int kMaxFixedSteps = 16;
// A scene parsed on a worker, with the lines the parse logged, written when it is handed over.
struct WorkerParse {
  std::optional<Json> json;
  std::vector<LogHold::Line> log;
};
}  // namespace

Engine* Engine::Current() { return g_current; }

// Awaitables of the routine promise: each records what the routine waits for.
using Promise = Routine::promise_type;
static Wait MakeWait(Wait::Kind kind) {
  Wait w;
  w.kind = kind;
  w.frame = g_current ? g_current->time().frameCount : 0;
  w.seq = ++g_waitSeq;
  return w;
}
Promise::Suspend Promise::await_transform(WaitForSeconds s) {
  wait = MakeWait(Wait::Kind::Seconds);
  wait.until = g_current->time().time + s.seconds;
  return {};
}
Promise::Suspend Promise::await_transform(WaitForSecondsRealtime s) {
  wait = MakeWait(Wait::Kind::Realtime);
  wait.until = g_current->time().realtime + s.seconds;
  return {};
}
Promise::Suspend Promise::await_transform(NextFrame) {
  wait = MakeWait(Wait::Kind::NextFrame);
  return {};
}
Promise::Suspend Promise::await_transform(WaitForEndOfFrame) {
  wait = MakeWait(Wait::Kind::EndOfFrame);
  return {};
}
Promise::Suspend Promise::await_transform(WaitUntil u) {
  wait = MakeWait(Wait::Kind::Until);
  wait.condition = std::move(u.condition);
  return {};
}
Promise::Suspend Promise::await_transform(WaitWhile u) {
  wait = MakeWait(Wait::Kind::Until);
  auto c = std::move(u.condition);
  wait.condition = [c] { return !c(); };
  return {};
}
Promise::Suspend Promise::await_transform(const std::shared_ptr<AsyncOperation>& op) {
  wait = MakeWait(Wait::Kind::Operation);
  wait.op = op;
  return {};
}
Promise::Suspend Promise::await_transform(RoutineHandle h) {
  wait = MakeWait(Wait::Kind::Routine);
  wait.routine = h.id;
  return {};
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  previous_ = g_current;
  g_current = this;
  if (options_.captureTranscript) Transcript::SetCapture(true);
  assetDir_ = options_.assetDir.empty() ? std::string(GRITLINE_ASSET_DIR) : options_.assetDir;
  active_ = std::make_unique<Scene>();
  persistent_.name = "DontDestroyOnLoad";
  Random::InitState(options_.seed);
  LoadBuildList();
  if (!options_.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
  }
  prefs_ = std::make_unique<PrefsStore>(options_.dataDir);
}

Engine::~Engine() {
  for (auto* s : subsystems_) s->SceneUnloading();
  UnloadActive();
  while (!persistent_.roots_.empty()) DestroyNow(persistent_.roots_.back().get());
  for (auto& e : routines_)
    if (e->handle) e->handle.destroy();
  routines_.clear();
  CommitPrefs();
  while (!ownedSubsystems_.empty()) {
    RemoveSubsystem(ownedSubsystems_.back().get());
    ownedSubsystems_.pop_back();
  }
  g_current = previous_;
}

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

int Engine::BuildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string Engine::ResolveSceneFile(const std::string& nameOrFile, int* buildIndex) const {
  *buildIndex = BuildIndexOf(nameOrFile);
  if (*buildIndex >= 0) return build_[*buildIndex].file;
  if (nameOrFile.size() > 5 && nameOrFile.ends_with(".json") &&
      std::filesystem::exists(nameOrFile))
    return nameOrFile;
  return "";
}

// Checks the shape of a scene file; the objects inside are checked as they are built.
static bool SceneShapeOk(const Json& j, const std::string& file) {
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

void Engine::RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op) {
  int idx = -1;
  std::string file = ResolveSceneFile(name, &idx);
  if (file.empty()) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: it is not in the build list; the "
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
    auto fut = std::make_shared<std::future<WorkerParse>>(std::async(std::launch::async, [file] {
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

void Engine::ProcessPendingLoads() {
  for (size_t i = 0; i < pendingLoads_.size();) {
    PendingLoad& p = pendingLoads_[i];
    if (!p.op) {
      PendingLoad mine = std::move(p);
      pendingLoads_.erase(pendingLoads_.begin() + i);
      auto j = ParseJsonFile(mine.file);
      if (j && SceneShapeOk(*j, mine.file))
        ActivateScene(mine.name, mine.file, mine.buildIndex, &*j);
      else
        Log::Error("Scene \"" + mine.name + "\" could not be loaded; the current scene stays");
      continue;
    }
    int64_t age = time_.frameCount - p.requestFrame;
    if (age >= 1 && p.op->progress < 0.45f) p.op->progress = 0.45f;
    if (age >= 2 && !p.parsed) {
      auto fut = std::static_pointer_cast<std::future<WorkerParse>>(p.worker);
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
      mine.op->progress = 1.f;
      mine.op->isDone = true;
      continue;
    }
    ++i;
  }
}

void Engine::UnloadActive() {
  while (!active_->roots_.empty()) DestroyNow(active_->roots_.back().get());
}

void Engine::ActivateScene(const std::string& name, const std::string& file, int buildIndex,
                           const Json* parsed) {
  for (auto* s : subsystems_) s->SceneUnloading();
  UnloadActive();
  auto scene = std::make_unique<Scene>();
  scene->name = name;
  scene->file = file;
  scene->buildIndex = buildIndex;
  active_ = std::move(scene);

  ReadContext ctx;
  ctx.file = file;
  Json expanded;
  bool hasInstances = false;
  for (const char* key : {"objects", "persistent"})
    if (parsed->contains(key) && (*parsed)[key].is_array())
      for (auto& obj : (*parsed)[key]) hasInstances = hasInstances || HasTemplateInstances(obj);
  if (hasInstances) {
    expanded = *parsed;
    ExpandSceneTemplates(expanded, ctx);
    parsed = &expanded;
  }
  std::vector<GameObject*> fresh;
  auto build = [&](const char* key, Scene& into) {
    if (!parsed->contains(key)) return;
    const Json& list = (*parsed)[key];
    if (!list.is_array()) return;
    for (size_t i = 0; i < list.size(); ++i) {
      auto obj = BuildObject(list[i], ctx, std::string("$.") + key + "[" + std::to_string(i) + "]");
      if (!obj) continue;
      obj->setScene(&into);
      fresh.push_back(obj.get());
      into.roots_.push_back(std::move(obj));
    }
  };
  build("objects", *active_);
  build("persistent", persistent_);
  ResolveReferences(ctx, nullptr, [this](const std::string& p) { return FindPath(p); });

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

void Engine::Awaken(GameObject* g) {
  if (!g->activeInHierarchy_ || !g->alive()) return;
  for (size_t i = 0; i < g->components_.size(); ++i) {
    if (!g->activeInHierarchy_) return;
    Component* c = g->components_[i].get();
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->enableCalled_ && g->activeInHierarchy_ && c->alive()) {
      c->enableCalled_ = true;
      c->OnEnable();
      if (!c->started_) startQueue_.emplace_back(c);
    }
  }
  for (size_t i = 0; i < g->children_.size(); ++i) Awaken(g->children_[i].get());
}

void Engine::BringToLife(GameObject* root) {
  std::function<void(GameObject*, bool)> enter = [&](GameObject* g, bool parentActive) {
    g->inWorld_ = true;
    g->activeInHierarchy_ = parentActive && g->activeSelf_;
    for (auto& c : g->components_)
      if (c->updateSlot_ == static_cast<size_t>(-1)) AddToUpdateList(c.get());
    for (auto& ch : g->children_) enter(ch.get(), g->activeInHierarchy_);
  };
  enter(root, root->parent_ ? root->parent_->activeInHierarchy_ : true);
  Awaken(root);
}

void Engine::AdoptRoot(std::unique_ptr<GameObject> root, Scene* scene) {
  Scene* s = scene ? scene : active_.get();
  GameObject* raw = root.get();
  raw->parent_ = nullptr;
  raw->setScene(s);
  s->roots_.push_back(std::move(root));
  BringToLife(raw);
}

GameObject* Engine::CreateGameObject(const std::string& name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(name);
  GameObject* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    raw->setScene(parent->scene_);
    parent->children_.push_back(std::move(obj));
    BringToLife(raw);
  } else {
    AdoptRoot(std::move(obj));
  }
  return raw;
}

static void CopyPoses(const GameObject& from, GameObject& to) {
  to.transform().localPosition = from.transform().localPosition;
  to.transform().localRotation = from.transform().localRotation;
  to.transform().localScale = from.transform().localScale;
  size_t n = std::min(from.children().size(), to.children().size());
  for (size_t i = 0; i < n; ++i) CopyPoses(*from.children()[i], *to.children()[i]);
}

static void Place(Engine& e, std::unique_ptr<GameObject> obj, GameObject* parent) {
  GameObject* raw = obj.get();
  if (parent) {
    // Attached through the scene roots so the parent's own list takes ownership.
    e.AdoptRoot(std::move(obj), parent->scene());
    raw->transform().SetParent(&parent->transform(), false);
  } else {
    e.AdoptRoot(std::move(obj));
  }
}

GameObject* Engine::Instantiate(GameObject* original, GameObject* parent) {
  if (!original || !original->alive()) {
    Log::Error("Instantiate: the original object is missing");
    return nullptr;
  }
  WriteContext w;
  w.scopeRoot = original;
  w.indexPaths = true;
  w.exact = true;
  std::vector<RefBase> externals;
  w.externals = &externals;
  Json j = DumpObject(*original, w);
  j["name"] = original->name + "(Clone)";
  ReadContext r;
  r.file = "Instantiate(" + original->path() + ")";
  r.externals = &externals;
  auto obj = BuildObject(j, r, "$");
  if (!obj) return nullptr;
  ResolveReferences(r, obj.get(), nullptr);
  CopyPoses(*original, *obj);
  GameObject* raw = obj.get();
  Place(*this, std::move(obj), parent);
  return raw;
}

GameObject* Engine::Instantiate(GameObject* original, const glm::vec3& pos, const glm::quat& rot,
                                GameObject* parent) {
  GameObject* g = Instantiate(original, parent);
  if (g) g->transform().SetPositionAndRotation(pos, rot);
  return g;
}

GameObject* Engine::InstantiateTemplate(const Json& tmpl, const std::string& source,
                                        const glm::vec3& pos, const glm::quat& rot,
                                        GameObject* parent) {
  ReadContext r;
  r.file = source;
  const Json* use = &tmpl;
  Json expanded;
  if (HasTemplateInstances(tmpl)) {
    expanded = tmpl;
    if (!ExpandObject(expanded, "", RefFrame::Template, r, "$")) return nullptr;
    use = &expanded;
  }
  auto obj = BuildObject(*use, r, "$");
  if (!obj) return nullptr;
  ResolveReferences(r, obj.get(), [this](const std::string& p) { return FindPath(p); });
  obj->name += "(Clone)";
  GameObject* raw = obj.get();
  Place(*this, std::move(obj), parent);
  raw->transform().SetPositionAndRotation(pos, rot);
  return raw;
}

void Engine::Destroy(GameObject* obj, float delay) {
  if (!obj || !obj->alive()) return;
  if (delay > 0) {
    timedDestroys_.push_back({obj, time_.time + delay});
    return;
  }
  if (obj->destroyQueued_) return;
  obj->destroyQueued_ = true;
  destroyQueue_.emplace_back(obj);
}

void Engine::Destroy(Component* c) {
  if (!c || !c->alive() || c->destroyQueued_) return;
  c->destroyQueued_ = true;
  componentDestroyQueue_.emplace_back(c);
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (!obj || !obj->alive()) return;
  obj = obj->root();
  if (obj->scene_ == &persistent_) return;
  auto& roots = obj->scene_->roots_;
  auto it = std::find_if(roots.begin(), roots.end(), [obj](auto& p) { return p.get() == obj; });
  if (it == roots.end()) return;
  auto self = std::move(*it);
  roots.erase(it);
  self->setScene(&persistent_);
  persistent_.roots_.push_back(std::move(self));
}

void Engine::ForEachObject(const std::function<void(GameObject*)>& fn, bool includeInactive) {
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    if (!g->alive() || (!includeInactive && !g->activeInHierarchy_)) return;
    fn(g);
    for (size_t i = 0; i < g->children_.size(); ++i) walk(g->children_[i].get());
  };
  for (size_t i = 0; i < active_->roots_.size(); ++i) walk(active_->roots_[i].get());
  for (size_t i = 0; i < persistent_.roots_.size(); ++i) walk(persistent_.roots_[i].get());
}

GameObject* Engine::FindPath(const std::string& path) const {
  if (GameObject* g = active_->FindByPath(path)) return g;
  return persistent_.FindByPath(path);
}

void Engine::ObjectActiveChanged(GameObject* obj) {
  bool parentActive = obj->parent_ ? obj->parent_->activeInHierarchy_ : true;
  SetHierarchyActive(obj, parentActive);
}

void Engine::SetHierarchyActive(GameObject* g, bool parentActive) {
  bool now = parentActive && g->activeSelf_;
  if (now == g->activeInHierarchy_) return;
  g->activeInHierarchy_ = now;
  if (now) {
    // Flags first, so every component that wakes sees the whole subtree shown.
    std::function<void(GameObject*)> show = [&](GameObject* o) {
      for (auto& ch : o->children_) {
        ch->activeInHierarchy_ = ch->activeSelf_;
        if (ch->activeSelf_) show(ch.get());
      }
    };
    show(g);
    Awaken(g);
    return;
  }
  for (size_t i = 0; i < g->components_.size(); ++i) {
    Component* c = g->components_[i].get();
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
    StopRoutinesOf(c);
  }
  for (size_t i = 0; i < g->children_.size(); ++i) SetHierarchyActive(g->children_[i].get(), false);
}

void Engine::ComponentAttached(Component* c) {
  AddToUpdateList(c);
  GameObject* g = c->owner_;
  if (!g->activeInHierarchy_) return;
  c->awoken_ = true;
  c->Awake();
  if (c->enabled_ && g->activeInHierarchy_ && c->alive()) {
    c->enableCalled_ = true;
    c->OnEnable();
    startQueue_.emplace_back(c);
  }
}

void Engine::ComponentEnabledChanged(Component* c) {
  GameObject* g = c->owner_;
  if (c->enabled_) {
    if (!g->activeInHierarchy_) return;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (!c->enableCalled_ && c->enabled_) {
      c->enableCalled_ = true;
      c->OnEnable();
      if (!c->started_) startQueue_.emplace_back(c);
    }
  } else if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
}

void Engine::DisableSubtree(GameObject* g) {
  for (size_t i = 0; i < g->components_.size(); ++i) {
    Component* c = g->components_[i].get();
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < g->children_.size(); ++i) DisableSubtree(g->children_[i].get());
}

void Engine::DestroyComponentNow(Component* c) {
  if (!c->alive()) return;
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  StopRoutinesOf(c);
  CancelInvokes(c, nullptr);
  RemoveFromUpdateList(c);
  c->markDead();
}

void Engine::DestroyNow(GameObject* g) {
  if (!g->alive()) return;
  if (g->inWorld_) DisableSubtree(g);
  std::function<void(GameObject*)> kill = [&](GameObject* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) DestroyComponentNow(o->components_[i].get());
    for (size_t i = 0; i < o->children_.size(); ++i) kill(o->children_[i].get());
    o->markDead();
  };
  kill(g);
  auto& list = g->parent_ ? g->parent_->children_ : g->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [g](auto& p) { return p.get() == g; });
  if (it != list.end()) list.erase(it);  // frees the subtree
}

std::vector<Component*> Engine::InHierarchyOrder(const std::vector<Component*>& among) {
  // Each component's place as a path of indices from its scene down to its own slot.
  std::vector<std::pair<std::vector<size_t>, Component*>> placed;
  for (Component* c : among) {
    if (!c || !c->alive()) continue;
    GameObject* g = c->owner_;
    if (!g || !g->activeInHierarchy_) continue;
    auto slot = std::find_if(g->components_.begin(), g->components_.end(),
                             [c](auto& p) { return p.get() == c; });
    std::vector<size_t> path{size_t(slot - g->components_.begin())};
    for (; g->parent_; g = g->parent_) {
      auto& kids = g->parent_->children_;
      auto at = std::find_if(kids.begin(), kids.end(), [g](auto& p) { return p.get() == g; });
      path.push_back(size_t(at - kids.begin()));
    }
    Scene* scene = g->scene_;
    if (scene != active_.get() && scene != &persistent_) continue;
    auto& roots = scene->roots_;
    auto at = std::find_if(roots.begin(), roots.end(), [g](auto& p) { return p.get() == g; });
    if (at == roots.end()) continue;
    path.push_back(size_t(at - roots.begin()));
    path.push_back(scene == active_.get() ? 0 : 1);
    std::reverse(path.begin(), path.end());
    placed.emplace_back(std::move(path), c);
  }
  std::sort(placed.begin(), placed.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<Component*> out;
  for (auto& [path, c] : placed) out.push_back(c);
  return out;
}

void Engine::AddToUpdateList(Component* c) {
  c->updateSlot_ = updateList_.size();
  updateList_.push_back(c);
  for (int h = 0; h < Component::kHookCount; ++h) {
    if (c->emptyHooks_ & (1 << h)) continue;
    c->hookSlot_[h] = hookLists_[h].size();
    hookLists_[h].push_back(c);
  }
}

void Engine::RemoveFromUpdateList(Component* c) {
  if (c->updateSlot_ < updateList_.size() && updateList_[c->updateSlot_] == c) {
    updateList_[c->updateSlot_] = nullptr;
    updateListHoles_ = true;
  }
  c->updateSlot_ = static_cast<size_t>(-1);
  for (int h = 0; h < Component::kHookCount; ++h) {
    size_t& slot = c->hookSlot_[h];
    if (slot < hookLists_[h].size() && hookLists_[h][slot] == c) {
      hookLists_[h][slot] = nullptr;
      hookListHoles_[h] = true;
    }
    slot = static_cast<size_t>(-1);
  }
}

void Engine::RunHook(Component::Hook hook) {
  static constexpr void (Component::*kCall[Component::kHookCount])() = {
      &Component::FixedUpdate, &Component::Update, &Component::LateUpdate};
  std::vector<Component*>& list = hookLists_[hook];
  const uint8_t bit = uint8_t(1 << hook);
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
    (c->*kCall[hook])();
    // Read only while the slot still holds it: a component destroyed by its own hook has
    // left the list by then.
    if (list[i] == c && (c->emptyHooks_ & bit)) {
      list[i] = nullptr;
      c->hookSlot_[hook] = static_cast<size_t>(-1);
      hookListHoles_[hook] = true;
    }
  }
}

void Engine::FlushDestroys() {
  for (size_t i = 0; i < timedDestroys_.size();) {
    if (!timedDestroys_[i].obj) {
      timedDestroys_.erase(timedDestroys_.begin() + i);
    } else if (time_.time + kTimeSlack >= timedDestroys_[i].at) {
      Destroy(timedDestroys_[i].obj.get());
      timedDestroys_.erase(timedDestroys_.begin() + i);
    } else {
      ++i;
    }
  }
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& r : comps)
      if (Component* c = r.get()) {
        GameObject* g = c->owner_;
        DestroyComponentNow(c);
        auto& list = g->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
      }
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : objs)
      if (GameObject* g = r.get()) DestroyNow(g);
  }
}

void Engine::CompactLists() {
  if (updateListHoles_) {
    size_t w = 0;
    for (size_t i = 0; i < updateList_.size(); ++i)
      if (updateList_[i]) {
        updateList_[w] = updateList_[i];
        updateList_[w]->updateSlot_ = w;
        ++w;
      }
    updateList_.resize(w);
    updateListHoles_ = false;
  }
  for (int h = 0; h < Component::kHookCount; ++h) {
    if (!hookListHoles_[h]) continue;
    std::vector<Component*>& list = hookLists_[h];
    size_t w = 0;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]) {
        list[w] = list[i];
        list[w]->hookSlot_[h] = w;
        ++w;
      }
    list.resize(w);
    hookListHoles_[h] = false;
  }
  std::erase_if(routines_, [](auto& e) { return !e->handle; });
  std::erase_if(invokes_, [](auto& e) { return e.cancelled; });
}

void Engine::RunStartQueue() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].get();
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

RoutineHandle Engine::StartRoutine(Component* owner, Routine r) {
  auto h = r.release();
  if (!h) return {};
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutineId_++;
  e->handle = h;
  e->owner = owner;
  e->ownerLife = owner->life();
  RoutineEntry* raw = e.get();
  routines_.push_back(std::move(e));
  Resume(*raw);
  return {raw->id};
}

void Engine::Resume(RoutineEntry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.handle.done() || e.stopped) {
    e.handle.destroy();
    e.handle = nullptr;
  }
}

void Engine::StopRoutine(uint64_t id) {
  for (auto& e : routines_)
    if (e->id == id && e->handle) {
      if (e->running) {
        e->stopped = true;
      } else {
        e->handle.destroy();
        e->handle = nullptr;
      }
    }
}

void Engine::StopRoutinesOf(const Component* owner) {
  for (auto& e : routines_)
    if (e->owner == owner && e->handle) {
      if (e->running) {
        e->stopped = true;
      } else {
        e->handle.destroy();
        e->handle = nullptr;
      }
    }
}

bool Engine::RoutineRunning(uint64_t id) const {
  for (auto& e : routines_)
    if (e->id == id) return e->handle && !e->stopped;
  return false;
}

size_t Engine::routineCount() const {
  size_t n = 0;
  for (auto& e : routines_) n += e->handle && !e->stopped;
  return n;
}

bool Engine::WaitOver(const RoutineEntry& e) const {
  const Wait& w = e.handle.promise().wait;
  if (w.frame >= time_.frameCount) return false;
  switch (w.kind) {
    case Wait::Kind::NextFrame: return true;
    case Wait::Kind::Seconds: return time_.time + kTimeSlack >= w.until;
    case Wait::Kind::Realtime: return time_.realtime + kTimeSlack >= w.until;
    case Wait::Kind::Until: return w.condition && w.condition();
    case Wait::Kind::Operation: return !w.op || w.op->isDone;
    case Wait::Kind::Routine: return !RoutineRunning(w.routine);
    case Wait::Kind::EndOfFrame: return true;
  }
  return true;
}

void Engine::ResumeRoutines(bool endOfFrame) {
  uint64_t passStart = g_waitSeq;
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (!e.handle || e.stopped) continue;
    if (!e.ownerLife->alive) {
      e.handle.destroy();
      e.handle = nullptr;
      continue;
    }
    const Wait& w = e.handle.promise().wait;
    bool eof = w.kind == Wait::Kind::EndOfFrame;
    if (eof != endOfFrame) continue;
    if (eof) {
      if (w.seq > passStart) continue;
    } else if (!WaitOver(e)) {
      continue;
    }
    Resume(e);
  }
}

void Engine::AddInvoke(Component* owner, std::string key, std::function<void()> fn, double delay,
                       double rate) {
  invokes_.push_back({owner, owner->life(), std::move(key), std::move(fn), time_.time + delay,
                      rate, time_.frameCount});
}

void Engine::CancelInvokes(const Component* owner, const std::string* key) {
  for (auto& e : invokes_)
    if (e.owner == owner && (!key || e.key == *key)) e.cancelled = true;
}

bool Engine::HasInvokes(const Component* owner) const {
  for (auto& e : invokes_)
    if (e.owner == owner && !e.cancelled) return true;
  return false;
}

void Engine::FireInvokes() {
  size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    InvokeEntry& e = invokes_[i];
    if (e.cancelled) continue;
    if (!e.ownerLife->alive) {
      e.cancelled = true;
      continue;
    }
    if (e.frame >= time_.frameCount || time_.time + kTimeSlack < e.at) continue;
    auto fn = e.fn;
    if (e.rate > 0) {
      e.at += e.rate;
      e.frame = time_.frameCount;
    } else {
      e.cancelled = true;
    }
    fn();
  }
}

void Engine::AddSubsystem(Subsystem* s) { subsystems_.push_back(s); }
void Engine::RemoveSubsystem(Subsystem* s) { std::erase(subsystems_, s); }

void Engine::SetFocus(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  Transcript::Emit("focus", {{"value", focused}});
  size_t n = updateList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    if (!c || !c->isActiveAndEnabled()) continue;
    c->OnApplicationFocus(focused);
    if (updateList_[i] == c) c->OnApplicationPause(!focused);
  }
}

void Engine::Frame(double dt, double realDt, const std::function<void()>& feedInput) {
  time_.unscaledDelta = dt;
  time_.delta = dt * time_.timeScale;
  time_.time += time_.delta;
  time_.unscaledTime += dt;
  time_.realtime += realDt;
  time_.frameCount++;
  if (feedInput) feedInput();
  input_.BeginFrame();

  ProcessPendingLoads();

  fixedAccumulator_ += time_.delta;
  int steps = 0;
  double frameDelta = time_.delta;
  while (fixedAccumulator_ + 1e-9 >= time_.fixedDelta && steps < kMaxFixedSteps) {
    time_.delta = time_.fixedDelta;
    RunHook(Component::kFixedHook);
    for (auto* s : subsystems_) s->FixedStep(time_.fixedDelta);
    fixedAccumulator_ -= time_.fixedDelta;
    ++steps;
  }
  if (steps == kMaxFixedSteps) fixedAccumulator_ = std::min(fixedAccumulator_, time_.fixedDelta);
  time_.delta = frameDelta;

  RunStartQueue();
  RunHook(Component::kUpdateHook);

  ResumeRoutines(false);
  FireInvokes();

  RunHook(Component::kLateHook);

  for (auto* s : subsystems_) s->Render();

  ResumeRoutines(true);
  FlushDestroys();
  CompactLists();
  CommitPrefs();
  for (auto* s : subsystems_) s->EndOfFrame();
}

void Engine::CommitPrefs() {
  // The frame's "prefs" events reach the file before the commit starts and a "store" line
  // after it ends: whatever the moment of a kill, the store holds the values up to the last
  // "store" line, or those plus the next frame's writes, and nothing else.
  bool told = Transcript::Active() && prefs_->pending() > 0;
  if (told) Transcript::Flush();
  bool ok = prefs_->Commit();
  if (!told) return;
  Transcript::Emit("store", {{"ok", ok}});
  Transcript::Flush();
}

}  // namespace gl

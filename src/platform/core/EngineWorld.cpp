// The engine's world of objects: creating, copying and destroying objects and components,
// their active flags, and the per-hook update lists.
#include <algorithm>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFormat.h"

namespace gl {

// Wakes g's components in slot order, each getting Awake and then OnEnable before the next one,
// and then goes down to the children. The caller must have set activeInHierarchy_ on the whole
// subtree. Repeat calls skip what awoken_ and enableCalled_ already mark.
void Engine::Awaken(GameObject* g) {
  if (!g->activeInHierarchy_ || !g->alive()) return;
  // Indexed, with the size read anew, because Awake may add components and reallocate the list.
  for (size_t i = 0; i < g->components_.size(); ++i) {
    if (!g->activeInHierarchy_) return;
    Component* c = g->components_[i].get();
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    // Tested again, since Awake may have disabled or destroyed the component or hidden its object.
    if (c->enabled_ && !c->enableCalled_ && g->activeInHierarchy_ && c->alive()) {
      c->enableCalled_ = true;
      c->OnEnable();
      if (!c->started_) startQueue_.emplace_back(c);
    }
  }
  for (size_t i = 0; i < g->children_.size(); ++i) Awaken(g->children_[i].get());
}

// Expects a subtree already linked to its parent and scene. Flags and list entries are set
// throughout before the first Awake, as in ActivateScene.
void Engine::BringToLife(GameObject* root) {
  std::function<void(GameObject*, bool)> enter = [&](GameObject* g, bool parentActive) {
    g->inWorld_ = true;
    g->activeInHierarchy_ = parentActive && g->activeSelf_;
    // An updateSlot_ of -1 means not listed; the test keeps a component from being listed twice.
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
    // Parent and scene are set before BringToLife, which reads the parent's activeInHierarchy_:
    // under a hidden parent the new object is linked but not woken.
    raw->parent_ = parent;
    raw->setScene(parent->scene_);
    parent->children_.push_back(std::move(obj));
    BringToLife(raw);
  } else {
    AdoptRoot(std::move(obj));
  }
  return raw;
}

// Pairs children by index. With 3 children against 2, the third has no partner and is passed over.
static void CopyPoses(const GameObject& from, GameObject& to) {
  to.transform().localPosition = from.transform().localPosition;
  to.transform().localRotation = from.transform().localRotation;
  to.transform().localScale = from.transform().localScale;
  size_t n = std::min(from.children().size(), to.children().size());
  for (size_t i = 0; i < n; ++i) CopyPoses(*from.children()[i], *to.children()[i]);
}

// With a parent, waking happens inside AdoptRoot, so Awake runs while the object is still a scene
// root.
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
  const SceneFormat* format = SceneFormat::Current();
  if (!format) {
    Log::Error("Instantiate: no scene format is registered to copy " + original->path());
    return nullptr;
  }
  auto obj = format->Copy(*original, original->name + "(Clone)");
  if (!obj) return nullptr;
  // Done before Place so that Awake sees the copied poses.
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
  const SceneFormat* format = SceneFormat::Current();
  if (!format) {
    Log::Error(source + ": no scene format is registered to build it");
    return nullptr;
  }
  auto obj =
      format->BuildTemplate(tmpl, source, [this](const std::string& p) { return FindPath(p); });
  if (!obj) return nullptr;
  obj->name += "(Clone)";
  GameObject* raw = obj.get();
  Place(*this, std::move(obj), parent);
  raw->transform().SetPositionAndRotation(pos, rot);
  return raw;
}

// Only schedules; FlushDestroys does the work. With delay 2.5 at time 10 the entry falls due at
// 12.5. It does not set destroyQueued_, so an immediate Destroy can still overtake it.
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

// Works on the root, so the whole tree around obj moves. Only ownership and scene pointers change;
// no hook is called.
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

// Visits parents before children and the active scene before the persistent one. A dead object, or
// a hidden one unless includeInactive is set, is skipped with its whole subtree.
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

// Stops where the flag does not change, so a child hidden by its own activeSelf_ is left alone
// when its parent is hidden or shown.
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
    // Hiding an object stops its components' routines; ComponentEnabledChanged makes no such call
    // when only the component is disabled.
    StopRoutinesOf(c);
  }
  for (size_t i = 0; i < g->children_.size(); ++i) SetHierarchyActive(g->children_[i].get(), false);
}

// On a hidden object the component is only listed, and Awaken wakes it when the object is shown.
// owner_ must already be set.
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

// Expects enabled_ to hold the new value. enableCalled_ pairs the hooks, so a component that never
// got OnEnable gets no OnDisable.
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

// A pass of its own, so that OnDisable runs across the subtree before DestroyNow starts marking
// objects dead.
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

// Hooks run while the component still counts as alive, and OnDestroy only follows an Awake. The
// update slots are emptied here because the caller frees the component afterwards.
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

// Immediate, unlike Destroy: the erase at the end frees g, so callers must not use the pointer
// afterwards. An object without a parent needs its scene_ set.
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

// The component in slot 2 on the second child of the first active root gets the path {0, 0, 1, 2}:
// scene, root, child, slot. Null, dead and hidden components are left out.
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

// Each list index is stored on the component so that removal needs no search. A set bit in
// emptyHooks_ keeps it off that hook's list: a value of 5 skips hooks 0 and 2.
void Engine::AddToUpdateList(Component* c) {
  c->updateSlot_ = updateList_.size();
  updateList_.push_back(c);
  for (int h = 0; h < Component::kHookCount; ++h) {
    if (c->emptyHooks_ & (1 << h)) continue;
    c->hookSlot_[h] = hookLists_[h].size();
    hookLists_[h].push_back(c);
  }
}

// Leaves a null instead of erasing, so the slots stored on other components stay right until
// CompactLists closes the gaps. Code walking these lists must skip nulls.
void Engine::RemoveFromUpdateList(Component* c) {
  if (c->updateSlot_ < updateList_.size() && updateList_[c->updateSlot_] == c) {
    updateList_[c->updateSlot_] = nullptr;
    updateListHoles_ = true;
  }
  // As a size_t, -1 is the largest value, so a second removal fails the range test and does
  // nothing.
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

// Timed entries are handled first so that those due now go in this same flush. The second loop
// runs until both queues are empty, because OnDisable and OnDestroy may queue more.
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
    // Taken out whole, so anything a hook queues goes to the emptied member and waits for the next
    // round instead of growing the list being walked.
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& r : comps)
      if (Component* c = r.get()) {
        GameObject* g = c->owner_;
        DestroyComponentNow(c);
        auto& list = g->components_;
        // Searched only after the hooks have run, since they may have changed components_. Erasing
        // frees c.
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
      }
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    // The reference is checked again because an earlier entry, such as a parent, may already have
    // taken this object with it.
    for (auto& r : objs)
      if (GameObject* g = r.get()) DestroyNow(g);
  }
}

// Closes gaps and keeps order: [A, null, B] becomes [A, B], with B's stored slot going from 2 to
// 1. Must not run while a list is being walked by index.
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

}  // namespace gl

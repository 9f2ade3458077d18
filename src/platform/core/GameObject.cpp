/*
 * Keeps the object tree and answers lookups in it. A placed object is owned by its parent's
 * children_ or, without a parent, by its scene's roots_; moving it means moving the unique_ptr
 * between those lists and updating the raw parent_ and scene_ pointers. Changes to the active
 * flag, the components or the parent reach the Engine only once inWorld_ is set; before that they
 * just edit data. Name and tag lookups go through the Engine, whose FindPath in turn calls
 * Scene::FindByPath here.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transcript.h"
#include "platform/core/TypeRegistry.h"

namespace gl {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

// Children are released before this object's components, while name and transform_ still exist.
GameObject::~GameObject() {
  markDead();
  children_.clear();
  components_.clear();
}

std::string GameObject::path() const {
  std::string p = name;
  for (const GameObject* g = parent_; g; g = g->parent_) p = g->name + "/" + p;
  return p;
}

GameObject* GameObject::root() {
  GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g;
}

// Reads activeSelf up the chain rather than the cached activeInHierarchy_, which is still the old
// value when reparent asks.
bool ParentChainActive(const GameObject* o) {
  for (; o; o = o->parentObject())
    if (!o->activeSelf()) return false;
  return true;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  // Set before the engine is told, because SetHierarchyActive reads it.
  activeSelf_ = on;
  if (inWorld_) {
    Transcript::Emit("active", {{"path", path()}, {"value", on}});
    Engine::Current()->ObjectActiveChanged(this);
  }
}

// owner_ and the list entry come first because ComponentAttached reads the owner and may run Awake
// at once.
void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  if (inWorld_) Engine::Current()->ComponentAttached(raw);
}

Component* GameObject::AddComponent(const std::string& typeName) {
  const TypeRegistry::Info* info = TypeRegistry::Find(typeName);
  if (!info) {
    Log::Error("AddComponent: unknown component type \"" + typeName + "\" on \"" + path() + "\"");
    return nullptr;
  }
  auto c = info->create();
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->alive() && c->typeName() == typeName) return c.get();
  return nullptr;
}

int GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

// index is the final place: moving A to 2 in [A, B, C] first leaves [B, C], then gives [B, C, A].
// Out-of-range values are clamped. The object needs a parent or a scene.
void GameObject::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int cur = siblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (cur == index) return;
  auto self = std::move(list[cur]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(self));
}

void GameObject::setScene(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->setScene(s);
}

bool GameObject::reparent(GameObject* newParent) {
  if (newParent == parent_) return true;
  // Starts at newParent itself, so an object cannot become its own parent either. A cycle would
  // cut the subtree off from its scene.
  for (GameObject* g = newParent; g; g = g->parent_)
    if (g == this) {
      Log::Error("SetParent: \"" + path() + "\" cannot become a child of its own descendant");
      return false;
    }
  std::vector<std::unique_ptr<GameObject>>* from = parent_ ? &parent_->children_
                                                           : (scene_ ? &scene_->roots_ : nullptr);
  std::unique_ptr<GameObject> self;
  if (from) {
    auto it = std::find_if(from->begin(), from->end(), [this](auto& p) { return p.get() == this; });
    if (it != from->end()) {
      self = std::move(*it);
      from->erase(it);
    }
  }
  // An object that no list owns cannot be moved, and nothing has changed yet.
  if (!self) return false;
  bool wasActive = activeInHierarchy_;
  parent_ = newParent;
  if (newParent) {
    setScene(newParent->scene_);
    newParent->children_.push_back(std::move(self));
  } else {
    Scene* s = scene_ ? scene_ : &Engine::Current()->activeScene();
    setScene(s);
    s->roots_.push_back(std::move(self));
  }
  // The engine is told only when the move changes visibility, as when a shown object lands under a
  // hidden parent.
  if (inWorld_ && wasActive != ParentChainActive(this)) Engine::Current()->ObjectActiveChanged(this);
  return true;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* g = e->FindPath(std::string(nameOrPath));
    return g && g->activeInHierarchy() ? g : nullptr;
  }
  GameObject* found = nullptr;
  e->ForEachObject(
      [&](GameObject* g) {
        // ForEachObject has no early stop, so the test on found keeps the first match.
        if (!found && g->name == nameOrPath) found = g;
      },
      false);
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  GameObject* found = nullptr;
  Engine::Current()->ForEachObject(
      [&](GameObject* g) {
        if (!found && g->tag == t) found = g;
      },
      false);
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  Engine::Current()->ForEachObject(
      [&](GameObject* g) {
        if (g->tag == t) out.push_back(g);
      },
      false);
  return out;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_)
    if (r->alive()) out.push_back(r.get());
  return out;
}

// "Dock/Crane/Hook" picks a root named Dock and asks its transform for Crane/Hook. When that
// fails, later roots of the same name are tried.
GameObject* Scene::FindByPath(const std::string& path) const {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (!r->alive() || r->name != first) continue;
    if (slash == std::string::npos) return r.get();
    Transform* t = r->transform().Find(std::string_view(path).substr(slash + 1));
    if (t) return t->gameObject();
  }
  return nullptr;
}

}  // namespace gl

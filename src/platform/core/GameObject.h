#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Json.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace gl {

class Scene;
class GameObject;
struct ReadContext;
std::unique_ptr<GameObject> BuildObject(const Json& j, ReadContext& ctx, const std::string& at);

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  // Made at run time from other objects (a batch's merged meshes): never written out nor copied,
  // as a copy makes its own from the objects it was made from.
  bool runtimeOnly = false;
  // Kept off the screen while set: neither drawn nor touched, with its active flag and
  // everything under it left as they are (the on-screen pedals of a desktop nobody has touched).
  // A run-time state, never written out.
  bool offScreen = false;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool CompareTag(std::string_view t) const { return tag == t; }

  Scene* scene() const { return scene_; }
  // True once the object's scene has brought it to life.
  bool inWorld() const { return inWorld_; }
  GameObject* parentObject() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // "Root/Child/Grandchild".
  std::string path() const;
  GameObject* root();

  template <class T>
  T* AddComponent() {
    auto c = Component::Make<T>();
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // By registered type name; null (and an error line) for an unknown type.
  Component* AddComponent(const std::string& typeName);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (c->alive() && !c->destroyQueued_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first: this object, then its children in order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  Component* GetComponentByName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Finds an active object by name, or by path when the name holds a '/'.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Transform;
  friend class Engine;
  friend class Scene;
  friend std::unique_ptr<GameObject> BuildObject(const Json&, ReadContext&, const std::string&);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c);
  bool reparent(GameObject* newParent);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setScene(Scene* s);

  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool inWorld_ = false;  // true once the object's scene has brought it to life
  bool destroyQueued_ = false;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Hides every root of a subtree: true when o and all its ancestors are active.
bool ParentChainActive(const GameObject* o);

}  // namespace gl

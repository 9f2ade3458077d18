#pragma once
#include <memory>
#include <string>

namespace gl {

// Shared by an engine object and every reference to it, so a reference to a destroyed
// object reads as null instead of dangling.
struct LifeToken {
  bool alive = true;
};

// Base of GameObject and Component: a name and a life token.
class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  virtual ~Object() { life_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeToken>& life() const { return life_; }
  bool alive() const { return life_->alive; }
  void markDead() { life_->alive = false; }

 private:
  std::shared_ptr<LifeToken> life_;
};

// A reference to an engine object that becomes null when the object is destroyed.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Object* o) { reset(o); }
  void reset(Object* o = nullptr) {
    ptr_ = o;
    life_ = o ? o->life() : nullptr;
  }
  Object* object() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  explicit operator bool() const { return object() != nullptr; }

 private:
  Object* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref : public RefBase {
 public:
  using element_type = T;
  Ref() = default;
  Ref(T* o) : RefBase(o) {}  // NOLINT: references are assigned from pointers everywhere
  Ref& operator=(T* o) {
    reset(o);
    return *this;
  }
  T* get() const { return static_cast<T*>(object()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }  // NOLINT
};

}  // namespace gl

/*
 * Lets components be created from a type name alone. A type has to go through Register before
 * either Find can return its Info, whose create function then makes a new instance per call.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"

namespace gl {

// Component types by the names scene files use.
class TypeRegistry {
 public:
  struct Info {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
  };
  template <class T>
  static void Register(const std::string& name) {
    // The lambda fixes T here, so create needs no type later.
    Add(Info{name, std::type_index(typeid(T)), [] { return Component::Make<T>(); }});
  }
  static const Info* Find(const std::string& name);
  static const Info* Find(std::type_index type);
  static std::vector<std::string> Names();

 private:
  static void Add(Info info);
};

}  // namespace gl

/*
 * Keeps component types in two tables, name to Info and C++ type to name. Lookup by type passes
 * through the name, so Add fills both together.
 */
#include "platform/core/TypeRegistry.h"

#include <map>
#include <unordered_map>

namespace gl {
namespace {
struct Tables {
  std::map<std::string, TypeRegistry::Info> byName;
  std::unordered_map<std::type_index, std::string> nameByType;
};
Tables& T() {
  // Built on first use, so it is ready even for calls made during static initialization.
  static Tables t;
  return t;
}
}  // namespace

void TypeRegistry::Add(Info info) {
  // Comes first because the next line moves info away.
  T().nameByType.insert_or_assign(info.type, info.name);
  T().byName.insert_or_assign(info.name, std::move(info));
}
const TypeRegistry::Info* TypeRegistry::Find(const std::string& name) {
  auto it = T().byName.find(name);
  return it == T().byName.end() ? nullptr : &it->second;
}
const TypeRegistry::Info* TypeRegistry::Find(std::type_index type) {
  auto it = T().nameByType.find(type);
  return it == T().nameByType.end() ? nullptr : Find(it->second);
}
std::vector<std::string> TypeRegistry::Names() {
  std::vector<std::string> n;
  for (auto& [k, v] : T().byName) n.push_back(k);
  return n;
}

}  // namespace gl

#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/serialize/Reflect.h"

namespace gl {

class Engine;

// Deeper than any scene, template or setting the game writes; the readers recurse per level.
constexpr int kMaxJsonDepth = 96;
// The deepest nesting of lists and objects in a JSON text, counted without parsing it.
int JsonNestingDepth(const std::string& text);
// That depth and the number of keys of all its objects, in one pass without parsing.
struct JsonShape {
  int depth = 0;
  size_t keys = 0;
};
JsonShape ScanJsonShape(const std::string& text);
// Reads a JSON file; on failure (bad syntax, a number out of range, nesting deeper than
// kMaxJsonDepth) logs "FILE: what was wrong" and returns nothing.
std::optional<Json> ParseJsonFile(const std::string& path);
std::optional<Json> ParseJsonText(const std::string& text, const std::string& name);

// Builds an object tree from its JSON. Bad items are logged and skipped; references are
// collected in ctx for ResolveReferences once the whole tree exists.
std::unique_ptr<GameObject> BuildObject(const Json& j, ReadContext& ctx, const std::string& at);

// Resolves the references collected while building. `scopeRoot` set: paths are relative to
// it (templates and copies), except a path with a leading "/", which `findAbsolute` resolves
// in the scene as it resolves every "Root/Child" path when `scopeRoot` is null.
void ResolveReferences(ReadContext& ctx, GameObject* scopeRoot,
                       const std::function<GameObject*(const std::string&)>& findAbsolute);

Json DumpObject(const GameObject& obj, WriteContext& ctx);
// The active scene and the survivors in the scene format.
Json DumpWorld(Engine& engine);

}  // namespace gl

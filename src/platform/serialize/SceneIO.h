#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Reflect.h"

namespace gl {

class Engine;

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

#pragma once
#include <string>

#include "platform/core/Json.h"

namespace gl {

class Component;
class Engine;

// A component's reflected fields as the scene files write them, by the game's names.
Json ReadFields(Component& component);

// Sets one field from a scene-file value through the same reflection the files load with, so
// references, enums, colours and limits behave as they would in a file. False, with the reason
// in the log, when the value is refused; the field then keeps what it had.
bool ApplyField(Engine& engine, Component& component, const std::string& field, const Json& value);

}  // namespace gl

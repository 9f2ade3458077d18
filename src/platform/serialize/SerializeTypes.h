#pragma once

namespace gl {
// Registers the template instance with the type registry and makes the scene files the way the
// engine builds objects from data; calling it again changes nothing.
void RegisterSerializeTypes();
}  // namespace gl

#pragma once

namespace gl {
// Registers the template instance with the type registry; calling it again changes nothing.
void RegisterCoreTypes();
}  // namespace gl

#pragma once

namespace gl {
// Registers the advertising components with the type registry; calling it again changes nothing.
void RegisterServicesTypes();
}  // namespace gl

#pragma once

namespace gl {
// Registers the UI widgets with the type registry; calling it again changes nothing.
void RegisterUiTypes();
}  // namespace gl

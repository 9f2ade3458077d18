#pragma once

namespace gl {
// Registers the renderer's components with the type registry; calling it again changes nothing.
void RegisterRenderTypes();
}  // namespace gl

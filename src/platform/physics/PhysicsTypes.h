#pragma once

namespace gl {
// Registers the bodies and colliders with the type registry; calling it again changes nothing.
void RegisterPhysicsTypes();
}  // namespace gl

#pragma once

namespace gl {
// Registers the engine's own component types with the type registry. Idempotent.
void RegisterPlatformTypes();
// Later engine modules (physics, rendering, racing kit) add theirs here.
void AddPlatformRegistrar(void (*fn)());
}  // namespace gl

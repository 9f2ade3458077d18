#pragma once

namespace gl {
// Registers the racing kit's components with the type registry; calling it again changes nothing.
void RegisterRacekitTypes();
}  // namespace gl

#pragma once

namespace gl {
// Registers the vehicle controller with the type registry; calling it again changes nothing.
void RegisterVehicleTypes();
}  // namespace gl

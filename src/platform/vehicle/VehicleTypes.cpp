#include "platform/vehicle/VehicleTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/vehicle/VehicleController.h"

namespace gl {

void RegisterVehicleTypes() { TypeRegistry::Register<VehicleController>("VehicleController"); }

}  // namespace gl

/*
 * Enters the vehicle controller, the wheel effects and the wheel visuals in the type registry,
 * each under its class name as a string.
 */
#include "platform/vehicle/VehicleTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelEffects.h"
#include "platform/vehicle/WheelVisuals.h"

namespace gl {

void RegisterVehicleTypes() {
  TypeRegistry::Register<VehicleController>("VehicleController");
  TypeRegistry::Register<WheelEffects>("WheelEffects");
  TypeRegistry::Register<WheelVisuals>("WheelVisuals");
}

}  // namespace gl

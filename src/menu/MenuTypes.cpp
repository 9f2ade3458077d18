/*
 * Registers MenuManager and GarageCamera by name so the type registry can find them.
 */
#include "menu/MenuTypes.h"

#include "menu/GarageCamera.h"
#include "menu/MenuManager.h"
#include "platform/core/TypeRegistry.h"

void RegisterMenuTypes() {
  gl::TypeRegistry::Register<MenuManager>("MenuManager");
  gl::TypeRegistry::Register<GarageCamera>("GarageCamera");
}

/*
 * Registers MenuManager under the type name that serialized data can use.
 */
#include "menu/MenuTypes.h"

#include "menu/MenuManager.h"
#include "platform/serialize/TypeRegistry.h"

void RegisterMenuTypes() { gl::TypeRegistry::Register<MenuManager>("MenuManager"); }

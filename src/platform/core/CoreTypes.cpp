/*
 * Enters TemplateInstance in the type registry under the name its data uses.
 */
#include "platform/core/CoreTypes.h"

#include "platform/serialize/TemplateInstance.h"
#include "platform/serialize/TypeRegistry.h"

namespace gl {

void RegisterCoreTypes() { TypeRegistry::Register<TemplateInstance>("TemplateInstance"); }

}  // namespace gl

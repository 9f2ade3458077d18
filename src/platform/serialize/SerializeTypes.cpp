/*
 * Hands SceneFormat the address of a function-local static, so the format outlives the call and
 * repeated calls pass the same pointer.
 */
#include "platform/serialize/SerializeTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/serialize/JsonSceneFormat.h"
#include "platform/serialize/TemplateInstance.h"

namespace gl {

void RegisterSerializeTypes() {
  TypeRegistry::Register<TemplateInstance>("TemplateInstance");
  static const JsonSceneFormat format;
  SceneFormat::Use(&format);
}

}  // namespace gl

/*
 * Enters the renderer's component types in the type registry, each under a fixed name.
 */
#include "platform/render/RenderTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MovingBatch.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SnowFall.h"
#include "platform/render/StaticBatch.h"
#include "platform/render/TyreMarks.h"

namespace gl {

void RegisterRenderTypes() {
  // The name is written out rather than taken from the class, so renaming a class leaves its
  // registered name as it was. A new component needs a line here and its header above.
  TypeRegistry::Register<Camera>("Camera");
  TypeRegistry::Register<MeshFilter>("MeshFilter");
  TypeRegistry::Register<MeshRenderer>("MeshRenderer");
  TypeRegistry::Register<StaticBatch>("StaticBatch");
  TypeRegistry::Register<MovingBatch>("MovingBatch");
  TypeRegistry::Register<Light>("Light");
  TypeRegistry::Register<RenderSettings>("RenderSettings");
  TypeRegistry::Register<ParticleEmitter>("ParticleEmitter");
  TypeRegistry::Register<ContactShadow>("ContactShadow");
  TypeRegistry::Register<SnowFall>("SnowFall");
  TypeRegistry::Register<TyreMarks>("TyreMarks");
}

}  // namespace gl

/*
 * Enters the rigid body and the five concrete colliders in the type registry, each under the same
 * text as its class name; the Collider base is left out, being abstract and so impossible to
 * create.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"

namespace gl {

void RegisterPhysicsTypes() {
  TypeRegistry::Register<Rigidbody>("Rigidbody");
  TypeRegistry::Register<BoxCollider>("BoxCollider");
  TypeRegistry::Register<SphereCollider>("SphereCollider");
  TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
  TypeRegistry::Register<MeshCollider>("MeshCollider");
  TypeRegistry::Register<TerrainCollider>("TerrainCollider");
}

}  // namespace gl

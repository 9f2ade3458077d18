#include "platform/render/StaticBatch.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/MeshRenderer.h"

namespace gl {

void StaticBatch::Start() {
  merged_ = batches_ = 0;
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>())
    if (!c->gameObject()->GetComponentInParent<Rigidbody>()) c->fixedInPlace = true;
  std::vector<MeshRenderer*> renderers;
  GatherChildRenderers(gameObject(), renderers);
  const glm::mat4 toLocal = glm::inverse(transform().localToWorldMatrix());
  const float cell = cellSize > 0 ? cellSize : 1e9f;
  struct Batch {
    std::shared_ptr<Material> material;
    bool castShadows;
    std::shared_ptr<Mesh> mesh;
  };
  using Key = std::tuple<const Material*, bool, int, int>;
  std::map<Key, Batch> batches;
  std::vector<MeshRenderer*> done;
  for (MeshRenderer* r : renderers) {
    Material* mat = MergeableMaterial(*r);
    if (!mat) continue;
    const Mesh& src = *r->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
    glm::mat4 world = r->transform().localToWorldMatrix();
    glm::vec3 centre = glm::vec3(world * glm::vec4((src.boundsMin + src.boundsMax) * 0.5f, 1));
    Key key{mat, r->castShadows, int(std::floor(centre.x / cell)),
            int(std::floor(centre.z / cell))};
    Batch& b = batches[key];
    if (!b.mesh) {
      b.material = r->sharedMaterials()[0];
      b.castShadows = r->castShadows;
      b.mesh = std::make_shared<Mesh>();
      b.mesh->name = "batch " + mat->name;
    }
    AppendTransformed(*b.mesh, src, toLocal * world);
    done.push_back(r);
  }
  for (MeshRenderer* r : done) r->setEnabled(false);
  Engine* e = Engine::Current();
  for (auto& [key, b] : batches) {
    b.mesh->RecalculateBounds();
    GameObject* g = e->CreateGameObject(b.mesh->name, gameObject());
    g->AddComponent<MeshFilter>()->setSharedMesh(b.mesh);
    auto* r = g->AddComponent<MeshRenderer>();
    r->castShadows = b.castShadows;
    r->setSharedMaterials({b.material});
  }
  merged_ = static_cast<int>(done.size());
  batches_ = static_cast<int>(batches.size());
  Log::Info("StaticBatch on " + gameObject()->path() + ": " + std::to_string(merged_) +
            " renderers in " + std::to_string(batches_) + " meshes");
}

void StaticBatch::Reflect(Reflector& r) { r.Field("cellSize", cellSize); }

}  // namespace gl

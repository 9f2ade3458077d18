#include "platform/render/StaticBatch.h"

#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <map>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace gl {

namespace {
void Gather(GameObject* g, std::vector<MeshRenderer*>& out) {
  if (!g->activeSelf()) return;
  for (MeshRenderer* r : g->GetComponents<MeshRenderer>())
    if (r->enabled()) out.push_back(r);
  for (auto& ch : g->children()) Gather(ch.get(), out);
}
}  // namespace

void StaticBatch::Start() {
  merged_ = batches_ = 0;
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>())
    if (!c->gameObject()->GetComponentInParent<Rigidbody>()) c->fixedInPlace = true;
  std::vector<MeshRenderer*> renderers;
  for (auto& ch : gameObject()->children()) Gather(ch.get(), renderers);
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
    auto* f = r->gameObject()->GetComponent<MeshFilter>();
    const auto& mats = r->sharedMaterials();
    // One material and an opaque one: several slots, or blending, need their own draws.
    if (!f || mats.size() != 1 || !mats[0] || mats[0]->transparent() || mats[0]->shaderKind() == ShaderKind::Sky)
      continue;
    std::shared_ptr<Mesh> src = f->sharedMesh();
    if (!src || src->indices.empty()) continue;
    glm::mat4 world = r->transform().localToWorldMatrix();
    glm::mat4 m = toLocal * world;
    glm::mat3 n = glm::inverseTranspose(glm::mat3(m));
    glm::vec3 centre = glm::vec3(world * glm::vec4((src->boundsMin + src->boundsMax) * 0.5f, 1));
    Key key{mats[0].get(), r->castShadows, int(std::floor(centre.x / cell)), int(std::floor(centre.z / cell))};
    Batch& b = batches[key];
    if (!b.mesh) {
      b.material = mats[0];
      b.castShadows = r->castShadows;
      b.mesh = std::make_shared<Mesh>();
      b.mesh->name = "batch " + mats[0]->name;
    }
    Mesh& dst = *b.mesh;
    auto base = static_cast<uint32_t>(dst.vertices.size());
    for (const Vertex& v : src->vertices) {
      glm::vec3 normal = n * v.normal;
      float len = glm::length(normal);
      dst.vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1)), len > 1e-9f ? normal / len : normal, v.uv});
    }
    for (uint32_t i : src->indices) dst.indices.push_back(base + i);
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
  Log::Info("StaticBatch on " + gameObject()->path() + ": " + std::to_string(merged_) + " renderers in " +
            std::to_string(batches_) + " meshes");
}

void StaticBatch::Reflect(Reflector& r) { r.Field("cellSize", cellSize); }

}  // namespace gl

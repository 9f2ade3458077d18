/*
 * Merges the parts below an object into one mesh per material and adds the results as runtime-only
 * children. Start first collects the geometry without touching the scene; only when at least two
 * parts qualify does it flag them as drawn in a batch and create the children. Shadows go into a
 * mesh of their own.
 */
#include "platform/render/MovingBatch.h"

#include <map>

#include "platform/core/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/MeshRenderer.h"

namespace gl {

void MovingBatch::Start() {
  merged_ = batches_ = 0;
  std::vector<MeshRenderer*> renderers;
  GatherChildRenderers(gameObject(), renderers);
  // Multiplied with a part's world matrix, this gives the part's place relative to this object.
  const glm::mat4 toLocal = glm::inverse(transform().localToWorldMatrix());
  struct Batch {
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;
  };
  // In the order the materials are first met, so every run builds the same objects.
  std::vector<Batch> batches;
  // Keyed by the material object itself, so two equal but separate materials make two batches.
  std::map<const Material*, size_t> slot;
  auto shadow = std::make_shared<Mesh>();
  shadow->name = "merged shadow";
  std::vector<MeshRenderer*> done;
  for (MeshRenderer* r : renderers) {
    if (r->drawnInBatch || r->shadowsOnly) continue;
    Material* mat = MergeableMaterial(*r);
    if (!mat) continue;
    const Mesh& src = *r->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
    glm::mat4 m = toLocal * r->transform().localToWorldMatrix();
    // The index stored is the one the new batch is about to take, so the push below must follow at
    // once.
    auto [it, added] = slot.try_emplace(mat, batches.size());
    if (added) {
      auto mesh = std::make_shared<Mesh>();
      mesh->name = "merged " + mat->name;
      batches.push_back({r->sharedMaterials()[0], mesh});
    }
    AppendTransformed(*batches[it->second].mesh, src, m);
    if (r->castShadows) AppendTransformed(*shadow, src, m);
    done.push_back(r);
  }
  // One part alone gains nothing from merging.
  if (done.size() < 2) return;
  for (MeshRenderer* r : done) r->drawnInBatch = true;
  Engine* e = Engine::Current();
  auto add = [&](const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat) {
    mesh->RecalculateBounds();
    GameObject* g = e->CreateGameObject(mesh->name, gameObject());
    g->runtimeOnly = true;
    g->layer = gameObject()->layer;
    g->AddComponent<MeshFilter>()->setSharedMesh(mesh);
    auto* r = g->AddComponent<MeshRenderer>();
    r->setSharedMaterials({mat});
    return r;
  };
  for (const Batch& b : batches) add(b.mesh, b.material)->castShadows = false;
  // Two merged parts guarantee that batches[0] exists.
  if (!shadow->indices.empty()) add(shadow, batches[0].material)->shadowsOnly = true;
  merged_ = static_cast<int>(done.size());
  // Five parts in two materials, at least one casting a shadow, give merged 5 and batches 3.
  batches_ = static_cast<int>(batches.size()) + (shadow->indices.empty() ? 0 : 1);
}

}  // namespace gl

/*
 * Collects the renderers below an object, tells which can be merged and by what material, and
 * copies transformed geometry into a common mesh.
 */
#include "platform/render/MeshMerge.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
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

// Starts at the children, so `g`'s own renderers and active flag are not considered; an inactive
// child drops its whole branch.
void GatherChildRenderers(GameObject* g, std::vector<MeshRenderer*>& out) {
  for (auto& ch : g->children()) Gather(ch.get(), out);
}

Material* MergeableMaterial(MeshRenderer& r) {
  auto* f = r.gameObject()->GetComponent<MeshFilter>();
  const auto& mats = r.sharedMaterials();
  if (!f || mats.size() != 1 || !mats[0] || mats[0]->transparent() ||
      mats[0]->shaderKind() == ShaderKind::Sky)
    return nullptr;
  std::shared_ptr<Mesh> src = f->sharedMesh();
  if (!src || src->indices.empty()) return nullptr;
  return mats[0].get();
}

// The inverse transpose keeps normals perpendicular under uneven scaling, but changes their
// length, hence the renormalising. Indices shift by the vertices already in `dst`. Its bounds and
// `parts` are untouched, so the caller must update them after appending.
void AppendTransformed(Mesh& dst, const Mesh& src, const glm::mat4& m) {
  glm::mat3 n = glm::inverseTranspose(glm::mat3(m));
  auto base = static_cast<uint32_t>(dst.vertices.size());
  for (const Vertex& v : src.vertices) {
    glm::vec3 normal = n * v.normal;
    float len = glm::length(normal);
    dst.vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1)),
                            len > 1e-9f ? normal / len : normal, v.uv, v.occlusion, v.color});
  }
  for (uint32_t i : src.indices) dst.indices.push_back(base + i);
}

}  // namespace gl

#include "platform/render/StaticBatch.h"

#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <map>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticPart.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/MeshRenderer.h"

namespace gl {

namespace {

// A square of the grid whose squares are `grid` cells across, and its place on it.
using Cell = std::tuple<int, int, int>;

Cell CellOf(glm::vec3 p, float cell, int grid) {
  float size = cell * float(grid);
  return {grid, int(std::floor(p.x / size)), int(std::floor(p.z / size))};
}

// A shape wider than a cell is cut into about this many pieces across: enough for culling to
// leave out what is behind the camera, few enough that the pieces in view stay a few draws.
constexpr float kPiecesAcross = 4;
// A prop lower or narrower than this (grass, shrubs, rails, posts, a spectator) casts only into
// the near shadow map: in the far one, a texel is 7 to 14 cm, its shadow would be a few texels
// and its triangles cost the shadow pass as much as a tree's.
constexpr float kFarCasterSize = 1.f;

// src carried by m, its triangles shared out to the meshes that `into` picks for each one;
// corners shared inside src stay shared inside each piece.
template <class Into>
void SplitTriangles(const Mesh& src, const glm::mat4& m, Into into) {
  glm::mat3 n = glm::inverseTranspose(glm::mat3(m));
  std::vector<Vertex> carried;
  carried.reserve(src.vertices.size());
  for (const Vertex& v : src.vertices) {
    glm::vec3 normal = n * v.normal;
    float len = glm::length(normal);
    carried.push_back({glm::vec3(m * glm::vec4(v.position, 1)), len > 1e-9f ? normal / len : normal,
                       v.uv, v.occlusion, v.color});
  }
  std::map<Mesh*, std::vector<int64_t>> remaps;
  for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
    const uint32_t* tri = &src.indices[t];
    if (tri[0] >= carried.size() || tri[1] >= carried.size() || tri[2] >= carried.size()) continue;
    glm::vec3 centre =
        (carried[tri[0]].position + carried[tri[1]].position + carried[tri[2]].position) / 3.f;
    for (Mesh* dst : into(centre)) {
      auto& remap = remaps[dst];
      if (remap.empty()) remap.assign(carried.size(), -1);
      for (int k = 0; k < 3; ++k) {
        int64_t& at = remap[tri[k]];
        if (at < 0) {
          at = int64_t(dst->vertices.size());
          dst->vertices.push_back(carried[tri[k]]);
        }
        dst->indices.push_back(uint32_t(at));
      }
    }
  }
}

}  // namespace

void StaticBatch::Start() {
  merged_ = batches_ = 0;
  for (StaticPart* part : gameObject()->GetComponentsInChildren<StaticPart>())
    part->MarkFixedInPlace();
  std::vector<MeshRenderer*> renderers;
  GatherChildRenderers(gameObject(), renderers);
  const glm::mat4 fromLocal = transform().localToWorldMatrix(), toLocal = glm::inverse(fromLocal);
  const float cell = cellSize > 0 ? cellSize : 1e9f;
  struct Batch {
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;
  };
  // Batches are ordered by the order their material is first met in the hierarchy, never by its
  // address: the order names the batch objects in dumps and picks which batch carries a cell's
  // shadow, and both must be the same on every run of the same scene.
  using Key = std::pair<int, Cell>;
  std::map<Key, Batch> batches;
  std::map<const Material*, int> materialOrder;
  // The shadow pass draws no colour, so every caster of a cell goes into one mesh, whatever
  // its material: a draw a cell instead of one for each material in it.
  std::map<Cell, std::shared_ptr<Mesh>> shadows;
  std::map<Cell, std::shared_ptr<Mesh>> farShadows;
  auto batchFor = [&](MeshRenderer& r, Material* mat, Cell c) -> Mesh& {
    int order = materialOrder.emplace(mat, int(materialOrder.size())).first->second;
    Batch& b = batches[Key{order, c}];
    if (!b.mesh) {
      b.material = r.sharedMaterials()[0];
      b.mesh = std::make_shared<Mesh>();
      b.mesh->name = "batch " + mat->name;
    }
    return *b.mesh;
  };
  auto shadowIn = [&](std::map<Cell, std::shared_ptr<Mesh>>& into, Cell c,
                      const char* name) -> Mesh& {
    auto& s = into[c];
    if (!s) {
      s = std::make_shared<Mesh>();
      s->name = name;
    }
    return *s;
  };
  auto shadowFor = [&](Cell c) -> Mesh& { return shadowIn(shadows, c, "batch shadow"); };
  auto farShadowFor = [&](Cell c) -> Mesh& { return shadowIn(farShadows, c, "batch far shadow"); };
  std::vector<MeshRenderer*> done;
  for (MeshRenderer* r : renderers) {
    Material* mat = MergeableMaterial(*r);
    if (!mat) continue;
    const Mesh& src = *r->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
    glm::mat4 world = r->transform().localToWorldMatrix();
    glm::vec3 half = (src.boundsMax - src.boundsMin) * 0.5f;
    glm::mat3 m3(world);
    glm::vec3 extent =
        glm::abs(m3[0]) * half.x + glm::abs(m3[1]) * half.y + glm::abs(m3[2]) * half.z;
    float width = std::max(extent.x, extent.z) * 2;
    if (width > cell) {
      // A shape wider than a cell (the ground, the road) is cut by its triangles along a
      // coarser grid, so the parts out of view are culled rather than drawn with the rest.
      int grid = std::max(1, int(std::ceil(width / kPiecesAcross / cell)));
      std::vector<Mesh*> into;
      SplitTriangles(src, toLocal * world, [&](glm::vec3 localCentre) {
        Cell c = CellOf(glm::vec3(fromLocal * glm::vec4(localCentre, 1)), cell, grid);
        into.assign({&batchFor(*r, mat, c)});
        if (r->castShadows) into.insert(into.end(), {&shadowFor(c), &farShadowFor(c)});
        return into;
      });
    } else {
      glm::vec3 centre = glm::vec3(world * glm::vec4((src.boundsMin + src.boundsMax) * 0.5f, 1));
      Cell c = CellOf(centre, cell, 1);
      AppendTransformed(batchFor(*r, mat, c), src, toLocal * world);
      if (r->castShadows) {
        AppendTransformed(shadowFor(c), src, toLocal * world);
        // Made even when nothing goes in, so a cell of small props casts none far away.
        Mesh& far = farShadowFor(c);
        if (extent.y * 2 >= kFarCasterSize && width >= kFarCasterSize)
          AppendTransformed(far, src, toLocal * world);
      }
    }
    done.push_back(r);
  }
  for (MeshRenderer* r : done) r->setEnabled(false);
  Engine* e = Engine::Current();
  for (auto& [key, b] : batches) {
    b.mesh->RecalculateBounds();
    GameObject* g = e->CreateGameObject(b.mesh->name, gameObject());
    g->AddComponent<MeshFilter>()->setSharedMesh(b.mesh);
    auto* r = g->AddComponent<MeshRenderer>();
    r->setSharedMaterials({b.material});
    // The first batch of each cell casts the cell's whole shadow; the others cast none.
    auto s = shadows.find(key.second);
    r->castShadows = s != shadows.end() && s->second;
    if (r->castShadows) {
      s->second->RecalculateBounds();
      r->shadowMesh = std::move(s->second);
      if (auto far = farShadows.find(key.second); far != farShadows.end() && far->second) {
        far->second->RecalculateBounds();
        r->farShadowMesh = std::move(far->second);
      }
    }
  }
  merged_ = static_cast<int>(done.size());
  batches_ = static_cast<int>(batches.size());
  Log::Info("StaticBatch on " + gameObject()->path() + ": " + std::to_string(merged_) +
            " renderers in " + std::to_string(batches_) + " meshes");
}

void StaticBatch::Reflect(Reflector& r) { r.Field("cellSize", cellSize); }

}  // namespace gl

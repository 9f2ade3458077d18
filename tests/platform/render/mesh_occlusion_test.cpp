#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/MeshMerge.h"

namespace gl {
namespace {

// The lowest and highest occlusion of a mesh's vertices whose normal is close to `facing`.
std::pair<float, float> OcclusionFacing(const Mesh& m, glm::vec3 facing) {
  float lo = 2, hi = -1;
  for (const Vertex& v : m.vertices)
    if (glm::dot(v.normal, facing) > 0.9f) {
      lo = std::min(lo, v.occlusion);
      hi = std::max(hi, v.occlusion);
    }
  return {lo, hi};
}

// The solid built-in shapes come with a simple occlusion: a face that looks down is darker
// than one that looks up, and a side darker at its foot than at its top. The plane and the
// wheel bring none. Merged into a batch, a part keeps its own.
TEST(MeshOcclusion, BuiltInSolidsAreDarkerBelowAndKeepItWhenMerged) {
  for (const char* name : {"box", "cylinder", "wedge", "bevel"}) {
    auto m = Mesh::BuiltIn(name);
    auto [downLo, downHi] = OcclusionFacing(*m, {0, -1, 0});
    auto [upLo, upHi] = OcclusionFacing(*m, {0, 1, 0});
    EXPECT_LT(downHi + 0.2f, upLo) << name;
    float sideFoot = 2, sideTop = -1;
    for (const Vertex& v : m->vertices)
      if (std::abs(v.normal.y) < 0.1f) {
        if (v.position.y < m->boundsMin.y + 0.01f) sideFoot = std::min(sideFoot, v.occlusion);
        if (v.position.y > m->boundsMax.y - 0.01f) sideTop = std::max(sideTop, v.occlusion);
      }
    EXPECT_LT(sideFoot + 0.3f, sideTop) << name;
  }
  for (const char* name : {"plane", "wheel"})
    for (const Vertex& v : Mesh::BuiltIn(name)->vertices) ASSERT_EQ(v.occlusion, 1.f) << name;

  Mesh merged;
  auto box = Mesh::BuiltIn("box");
  AppendTransformed(merged, *box, glm::translate(glm::mat4(1), glm::vec3(5, 2, 0)));
  ASSERT_EQ(merged.vertices.size(), box->vertices.size());
  for (size_t i = 0; i < box->vertices.size(); ++i)
    EXPECT_EQ(merged.vertices[i].occlusion, box->vertices[i].occlusion);
}

}  // namespace
}  // namespace gl

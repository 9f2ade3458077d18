#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace gl {

class GameObject;
class Material;
class Mesh;
class MeshRenderer;

// What the batches share: finding the renderers they may merge and copying a mesh into another.

// The enabled mesh renderers of g's active children and below (not g's own).
void GatherChildRenderers(GameObject* g, std::vector<MeshRenderer*>& out);
// The renderer's one opaque material, or null when it cannot join a merged mesh: several slots,
// blending or the sky need draws of their own, and so does a shape without triangles.
Material* MergeableMaterial(MeshRenderer& r);
// Appends src to dst with its positions carried by m and its normals turned with them.
void AppendTransformed(Mesh& dst, const Mesh& src, const glm::mat4& m);

}  // namespace gl

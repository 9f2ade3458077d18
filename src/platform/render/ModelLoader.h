#pragma once
#include <memory>
#include <string>

#include "platform/render/Mesh.h"

namespace gl {

// A mesh from a glTF 2.0 model under assets/ (`models/Gate` finds models/Gate.gltf with its
// buffers, or models/Gate.glb; a name with its extension is read as it is). `part` picks a node
// (with its children, in the node's own space) or else a mesh by name; empty takes the whole
// default scene. Each glTF material met becomes one part of the mesh, in the order met, so the
// renderer's material slots follow the model's materials. Normals stay as authored: shared
// corners shade smooth, split ones hard. Null, with one log line naming the file and what was
// wrong, for a missing or broken model. Loaded meshes are shared while anyone holds them.
std::shared_ptr<Mesh> LoadModelMesh(const std::string& assetPath, const std::string& part);

}  // namespace gl

/*
 * Turns a glTF file, or one named node or mesh of it, into a single Mesh with one part per glTF
 * material. LoadModelMesh looks in a cache of weak pointers and falls back to Load, which finds
 * the file, lets tinygltf parse it and walks the chosen nodes with a Builder. The Builder carries
 * each primitive into model space and collects its triangles in a Group per material; Finish then
 * joins the groups, so it has to come after every AddNode and AddMesh. A failure inside the
 * Builder stops the walk and leaves its reason in error(), which Load logs before returning null.
 */
#include "platform/render/ModelLoader.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <optional>

#include "platform/core/AssetFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

// The loader's images are never wanted: a model brings shape, normals, UVs and vertex colours,
// and its materials come from the game's own material assets. The image code (and its second
// copy of stb_image) stays out.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace gl {

namespace {

// The size test comes first because the subtraction would wrap round for a string shorter than the
// ending.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Returning true tells tinygltf the image was dealt with, so a model that refers to textures still
// loads without their pixels.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
  return true;
}

// The buffers beside a .gltf are read as every other asset is, through SDL's file layer, so a
// packed asset archive serves them too.
bool BufferExists(const std::string& path, void*) { return ReadWholeFile(path).has_value(); }
std::string SamePath(const std::string& path, void*) { return path; }
// The reason is appended to err, which tinygltf hands back to Load for its log line.
bool ReadBuffer(std::vector<unsigned char>* out, std::string* err, const std::string& path, void*) {
  std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) {
    if (err) *err += "the file " + path + " cannot be read\n";
    return false;
  }
  out->assign(bytes->begin(), bytes->end());
  return true;
}
bool WriteNothing(std::string* err, const std::string& path, const std::vector<unsigned char>&,
                  void*) {
  if (err) *err += "models are never written (" + path + ")\n";
  return false;
}

// One accessor read as floats, `comps` to an element; normalised integers come back 0..1.
// Empty, with `why` set, when the accessor does not fit its buffer or has an unusable type.
std::vector<float> ReadFloats(const tinygltf::Model& m, int index, int comps, std::string& why) {
  std::vector<float> out;
  // The index comes straight from the file, and a missing attribute is -1, so both ends are
  // checked before it is used.
  if (index < 0 || size_t(index) >= m.accessors.size()) {
    why = "accessor " + std::to_string(index) + " does not exist";
    return out;
  }
  const tinygltf::Accessor& a = m.accessors[size_t(index)];
  if (tinygltf::GetNumComponentsInType(uint32_t(a.type)) != comps) {
    why = "accessor " + std::to_string(index) + " has " +
          std::to_string(tinygltf::GetNumComponentsInType(uint32_t(a.type))) +
          " components, expected " + std::to_string(comps);
    return out;
  }
  if (a.sparse.isSparse || a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size()) {
    why = "accessor " + std::to_string(index) + " has no plain buffer view";
    return out;
  }
  const tinygltf::BufferView& view = m.bufferViews[size_t(a.bufferView)];
  if (view.buffer < 0 || size_t(view.buffer) >= m.buffers.size()) {
    why = "buffer view " + std::to_string(a.bufferView) + " names no buffer";
    return out;
  }
  const std::vector<unsigned char>& data = m.buffers[size_t(view.buffer)].data;
  const int size = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
  if (size <= 0 || (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT &&
                    a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                    a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)) {
    why = "accessor " + std::to_string(index) + " has an unusable component type";
    return out;
  }
  // A byteStride of 0 means tightly packed elements. Interleaved data gives a larger one: a float
  // position takes 12 bytes but may repeat every 32.
  const size_t elem = size_t(size) * size_t(comps);
  const size_t stride = view.byteStride ? view.byteStride : elem;
  const size_t start = view.byteOffset + a.byteOffset;
  // The last element needs just its own bytes, not a full stride: 4 positions of 12 bytes at
  // stride 32 end at 3 * 32 + 12 = 108, not 128. The count test keeps count - 1 from wrapping. The
  // range must fit both the buffer and the view.
  if (a.count > 0 && (start + (a.count - 1) * stride + elem > data.size() ||
                      a.byteOffset + (a.count - 1) * stride + elem > view.byteLength)) {
    why = "accessor " + std::to_string(index) + " runs past the end of its buffer";
    return out;
  }
  // An accessor with no elements gives an empty result with `why` left untouched; AddPrimitive
  // tells the two cases apart by that.
  out.resize(a.count * size_t(comps));
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = data.data() + start + i * stride;
    for (int c = 0; c < comps; ++c) {
      float& v = out[i * size_t(comps) + size_t(c)];
      if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
        // Copied by memcpy since nothing guarantees that the address in the byte buffer is aligned
        // for a float.
        std::memcpy(&v, p + size_t(c) * 4, 4);
      } else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
        // Full scale maps to exactly 1: byte 255 gives 1.0 and byte 51 gives 0.2.
        v = float(p[c]) / 255.f;
      } else {
        uint16_t u;
        std::memcpy(&u, p + size_t(c) * 2, 2);
        v = float(u) / 65535.f;
      }
    }
  }
  return out;
}

// The caller must have checked that index lies within the accessors, as AddPrimitive does. Failure
// is nullopt rather than an empty list, because an empty list is itself a valid result here.
// Indices of one, two or four bytes are all widened to 32 bits; their values are checked against
// the vertex count by the caller.
std::optional<std::vector<uint32_t>> ReadIndices(const tinygltf::Model& m, int index,
                                                 std::string& why) {
  const tinygltf::Accessor& a = m.accessors[size_t(index)];
  if (a.type != TINYGLTF_TYPE_SCALAR || a.sparse.isSparse || a.bufferView < 0 ||
      size_t(a.bufferView) >= m.bufferViews.size()) {
    why = "index accessor " + std::to_string(index) + " is not a plain list of scalars";
    return std::nullopt;
  }
  const tinygltf::BufferView& view = m.bufferViews[size_t(a.bufferView)];
  if (view.buffer < 0 || size_t(view.buffer) >= m.buffers.size()) {
    why = "buffer view " + std::to_string(a.bufferView) + " names no buffer";
    return std::nullopt;
  }
  const std::vector<unsigned char>& data = m.buffers[size_t(view.buffer)].data;
  const int size = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
  if (size != 1 && size != 2 && size != 4) {
    why = "index accessor " + std::to_string(index) + " has an unusable component type";
    return std::nullopt;
  }
  const size_t stride = view.byteStride ? view.byteStride : size_t(size);
  const size_t start = view.byteOffset + a.byteOffset;
  if (a.count > 0 && start + (a.count - 1) * stride + size_t(size) > data.size()) {
    why = "index accessor " + std::to_string(index) + " runs past the end of its buffer";
    return std::nullopt;
  }
  std::vector<uint32_t> out(a.count);
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = data.data() + start + i * stride;
    if (size == 1) {
      out[i] = p[0];
    } else if (size == 2) {
      uint16_t u;
      std::memcpy(&u, p, 2);
      out[i] = u;
    } else {
      std::memcpy(&out[i], p, 4);
    }
  }
  return out;
}

// The node's transform relative to its parent: its matrix when it has one, otherwise translation *
// rotation * scale, so a point is scaled first and moved last. Parts the file leaves out count as
// identity.
glm::mat4 NodeMatrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    glm::mat4 m;
    // Both glTF and glm store matrices by column, so elements 12 to 14 land in m[3], the
    // translation.
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = float(n.matrix[size_t(i)]);
    return m;
  }
  glm::mat4 m(1.f);
  if (n.translation.size() == 3)
    m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
  // glTF writes a quaternion as x, y, z, w, while this glm constructor takes w first.
  if (n.rotation.size() == 4)
    m *= glm::mat4_cast(glm::quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]),
                                  float(n.rotation[2])));
  if (n.scale.size() == 3) m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
  return m;
}

// Triangles gathered for one material, in model space.
struct Group {
  int material;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
};

// Gathers triangles from any number of meshes and nodes. It keeps a reference to the model, which
// must outlive it. After a false return the groups may hold part of the model, so the result
// should be dropped rather than finished.
class Builder {
 public:
  explicit Builder(const tinygltf::Model& m) : model_(m) {}

  // `at` takes the mesh's own coordinates to model space. The primitive's number goes into the
  // label so an error message can point to it.
  bool AddMesh(int meshIndex, const glm::mat4& at) {
    if (meshIndex < 0 || size_t(meshIndex) >= model_.meshes.size())
      return Fail("mesh index out of range");
    const tinygltf::Mesh& mesh = model_.meshes[size_t(meshIndex)];
    for (size_t p = 0; p < mesh.primitives.size(); ++p)
      if (!AddPrimitive(mesh.primitives[p], at, mesh.name + " primitive " + std::to_string(p)))
        return false;
    return true;
  }

  // Depth first: the node's own mesh goes in before its children, which fixes the order in which
  // materials are met and so the order of the parts. `at` builds up from parent to child. A mesh
  // used by several nodes is added once for each, with that node's transform.
  bool AddNode(int nodeIndex, const glm::mat4& parent, int depth) {
    // A node tree that loops back on itself would never end.
    if (nodeIndex < 0 || size_t(nodeIndex) >= model_.nodes.size() || depth > 64)
      return Fail("node " + std::to_string(nodeIndex) + " is out of range or nested too deep");
    const tinygltf::Node& n = model_.nodes[size_t(nodeIndex)];
    glm::mat4 at = parent * NodeMatrix(n);
    if (n.mesh >= 0 && !AddMesh(n.mesh, at)) return false;
    for (int child : n.children)
      if (!AddNode(child, at, depth + 1)) return false;
    return true;
  }

  std::shared_ptr<Mesh> Finish(const std::string& name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    for (Group& g : groups_) {
      // Group indices count from the group's own first vertex, so they are shifted by what is
      // already in the mesh: after a first group of 24 vertices, index 0 of the second becomes 24.
      // Both offsets must be taken before this group is appended.
      auto base = uint32_t(mesh->vertices.size());
      SubMesh part{uint32_t(mesh->indices.size()), uint32_t(g.indices.size())};
      mesh->vertices.insert(mesh->vertices.end(), g.vertices.begin(), g.vertices.end());
      for (uint32_t i : g.indices) mesh->indices.push_back(base + i);
      mesh->parts.push_back(part);
    }
    mesh->RecalculateBounds();
    return mesh;
  }

  const std::string& error() const { return error_; }

 private:
  // Returns false so that callers can write `return Fail(...)` and pass the failure straight up.
  bool Fail(const std::string& why) {
    error_ = why;
    return false;
  }

  // Everything is read and checked before the group is touched, so a rejected primitive adds no
  // vertices of its own. Then the vertices are moved to model space and the triangles appended
  // with indices relative to the group.
  bool AddPrimitive(const tinygltf::Primitive& prim, const glm::mat4& at, const std::string& what) {
    // A mode of -1 means the file named none, and glTF's default is triangles.
    if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES)
      return Fail(what + " is not made of triangles");
    auto attr = [&](const char* key) {
      auto it = prim.attributes.find(key);
      return it == prim.attributes.end() ? -1 : it->second;
    };
    std::string why;
    if (attr("POSITION") < 0) return Fail(what + " has no POSITION");
    std::vector<float> pos = ReadFloats(model_, attr("POSITION"), 3, why);
    if (pos.empty()) return Fail(what + ": " + (why.empty() ? "no vertices" : why));
    const size_t count = pos.size() / 3;
    // Three outcomes: an empty vector when the primitive lacks the attribute, the values when
    // there is one for each vertex, and nullopt, with the error set, when it is unreadable or of
    // another length. The length test is what lets the vertex loop index these arrays without
    // further checks.
    auto optional = [&](const char* key, int comps) -> std::optional<std::vector<float>> {
      if (attr(key) < 0) return std::vector<float>{};
      std::vector<float> v = ReadFloats(model_, attr(key), comps, why);
      if (v.size() != count * size_t(comps)) {
        Fail(what + ": " + key + " " + (why.empty() ? "does not match POSITION's count" : why));
        return std::nullopt;
      }
      return v;
    };
    auto normal = optional("NORMAL", 3);
    auto uv = optional("TEXCOORD_0", 2);
    if (!normal || !uv) return false;
    // Colours come with or without alpha.
    std::optional<std::vector<float>> color = std::vector<float>{};
    int colorComps = 4;
    if (int c = attr("COLOR_0"); c >= 0 && size_t(c) < model_.accessors.size()) {
      colorComps = model_.accessors[size_t(c)].type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
      color = optional("COLOR_0", colorComps);
      if (!color) return false;
    }
    std::vector<uint32_t> indices;
    if (prim.indices >= 0) {
      if (size_t(prim.indices) >= model_.accessors.size())
        return Fail(what + ": index accessor out of range");
      auto read = ReadIndices(model_, prim.indices, why);
      if (!read) return Fail(what + ": " + why);
      indices = std::move(*read);
    } else {
      // Without an index list, glTF takes the vertices in order, three to a triangle.
      for (size_t i = 0; i < count; ++i) indices.push_back(uint32_t(i));
    }
    if (indices.size() % 3 != 0) return Fail(what + ": index count is not a multiple of 3");
    // Checked here because the flat-normal path below uses these values to read g.vertices
    // directly.
    for (uint32_t i : indices)
      if (i >= count) return Fail(what + ": index " + std::to_string(i) + " out of range");

    // The reference stays valid until GroupFor next adds a group, so it must not be kept across
    // another call.
    Group& g = GroupFor(prim.material);
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
    // the normal (1, 1, 0) turns into (0.5, 1, 0) before it is brought back to unit length.
    const glm::mat3 turn = glm::inverseTranspose(glm::mat3(at));
    // A mirroring transform turns the triangles inside out; their corners swap back.
    const bool mirrored = glm::determinant(glm::mat3(at)) < 0;
    // The group may already hold other primitives of this material, so this one's indices start
    // from here.
    auto base = uint32_t(g.vertices.size());
    for (size_t i = 0; i < count; ++i) {
      Vertex v;
      v.position = glm::vec3(at * glm::vec4(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2], 1));
      if (!normal->empty()) {
        glm::vec3 n =
            turn * glm::vec3((*normal)[i * 3], (*normal)[i * 3 + 1], (*normal)[i * 3 + 2]);
        float len = glm::length(n);
        // A normal too short to normalise becomes straight up instead of dividing by nearly zero.
        v.normal = len > 1e-9f ? n / len : glm::vec3(0, 1, 0);
      }
      if (!uv->empty()) v.uv = glm::vec2((*uv)[i * 2], (*uv)[i * 2 + 1]);
      if (!color->empty()) {
        const float* c = &(*color)[i * size_t(colorComps)];
        v.color = glm::vec4(c[0], c[1], c[2], colorComps == 4 ? c[3] : 1.f);
      }
      g.vertices.push_back(v);
    }
    for (size_t t = 0; t < indices.size(); t += 3) {
      uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
      // Done before the flat normal is computed, so that normal agrees with the final winding.
      if (mirrored) std::swap(b, c);
      if (normal->empty()) {
        // Without authored normals each triangle faces the way its corners wind.
        Vertex va = g.vertices[base + a], vb = g.vertices[base + b], vc = g.vertices[base + c];
        glm::vec3 n = glm::cross(vb.position - va.position, vc.position - va.position);
        float len = glm::length(n);
        va.normal = vb.normal = vc.normal = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
        for (const Vertex& v : {va, vb, vc}) {
          g.indices.push_back(uint32_t(g.vertices.size()));
          g.vertices.push_back(v);
        }
      } else {
        g.indices.insert(g.indices.end(), {base + a, base + b, base + c});
      }
    }
    return true;
  }

  // Groups stay in the order their materials are first met, which becomes the order of the mesh's
  // parts. Primitives without a material carry -1 and share a group too.
  Group& GroupFor(int material) {
    for (Group& g : groups_)
      if (g.material == material) return g;
    groups_.push_back({material, {}, {}});
    return groups_.back();
  }

  const tinygltf::Model& model_;
  std::vector<Group> groups_;
  std::string error_;
};

std::shared_ptr<Mesh> Load(const std::string& assetPath, const std::string& part) {
  std::string file = assetPath;
  std::optional<std::string> bytes;
  // A name with an extension is tried as it stands; otherwise .gltf wins over .glb when both
  // exist.
  if (EndsWith(file, ".gltf") || EndsWith(file, ".glb")) {
    bytes = Resources::ReadAssetFile(file);
  } else if ((bytes = Resources::ReadAssetFile(assetPath + ".gltf"))) {
    file = assetPath + ".gltf";
  } else if ((bytes = Resources::ReadAssetFile(assetPath + ".glb"))) {
    file = assetPath + ".glb";
  }
  if (!bytes) {
    Log::Error("Model " + assetPath + " not found (.gltf or .glb under assets/)");
    return nullptr;
  }
  std::string full = Resources::AssetPath(file);
  // The folder with its slash, against which tinygltf resolves buffer names:
  // assets/models/Gate.gltf gives assets/models/. With no slash, npos + 1 wraps to 0 and the
  // folder is empty.
  std::string dir = full.substr(0, full.find_last_of('/') + 1);
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(SkipImage, nullptr);
  // The callbacks are matched by position, so their order must follow tinygltf's FsCallbacks.
  loader.SetFsCallbacks({BufferExists, SamePath, ReadBuffer, WriteNothing, nullptr});
  tinygltf::Model model;
  std::string err, warn;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
  // The content decides, not the extension: a binary glTF opens with these four bytes.
  bool binary = bytes->size() >= 4 && bytes->compare(0, 4, "glTF") == 0;
  bool ok =
      binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, data, unsigned(bytes->size()), dir)
             : loader.LoadASCIIFromString(&model, &err, &warn, bytes->data(),
                                          unsigned(bytes->size()), dir);
  if (!ok) {
    // Tidied so that tinygltf's several lines of errors fit into a single log line.
    std::string why = err.empty() ? warn : err;
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    for (char& c : why)
      if (c == '\n') c = ';';
    // An embedded buffer that fails to decode is quoted whole; the start says enough.
    if (why.size() > 160) why = why.substr(0, 160) + "...";
    Log::Error("Model " + file + " is not a readable glTF 2.0 file: " + why);
    return nullptr;
  }
  Builder b(model);
  bool built = false;
  if (part.empty()) {
    // A file that names no default scene falls back to its first one.
    int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (size_t(scene) < model.scenes.size()) {
      built = true;
      for (int n : model.scenes[size_t(scene)].nodes)
        if (!(built = b.AddNode(n, glm::mat4(1.f), 0))) break;
    } else {
      // A file of bare meshes and no scene: all of them, as they are.
      built = true;
      for (size_t m = 0; m < model.meshes.size() && built; ++m)
        built = b.AddMesh(int(m), glm::mat4(1.f));
    }
  } else {
    // A node takes precedence over a mesh of the same name, and the first match in file order
    // wins.
    auto node = std::find_if(model.nodes.begin(), model.nodes.end(),
                             [&](const tinygltf::Node& n) { return n.name == part; });
    auto mesh = std::find_if(model.meshes.begin(), model.meshes.end(),
                             [&](const tinygltf::Mesh& m) { return m.name == part; });
    if (node != model.nodes.end()) {
      // The node's own place in the file is dropped: the object that shows it places it.
      const tinygltf::Node& n = *node;
      // A node without a mesh may still have children with shapes. Those keep their own
      // transforms, relative to this node.
      built = n.mesh < 0 || b.AddMesh(n.mesh, glm::mat4(1.f));
      for (int child : n.children)
        if (built) built = b.AddNode(child, glm::mat4(1.f), 1);
    } else if (mesh != model.meshes.end()) {
      built = b.AddMesh(int(mesh - model.meshes.begin()), glm::mat4(1.f));
    } else {
      Log::Error("Model " + file + " has no node or mesh named \"" + part + "\"");
      return nullptr;
    }
  }
  if (!built) {
    Log::Error("Model " + file + (part.empty() ? "" : " (" + part + ")") + ": " + b.error());
    return nullptr;
  }
  auto result = b.Finish(part.empty() ? file : file + "#" + part);
  // An empty scene, or a node with no shapes below it, builds without error and is caught here.
  if (result->indices.empty()) {
    Log::Error("Model " + file + (part.empty() ? "" : " (" + part + ")") + " has no triangles");
    return nullptr;
  }
  return result;
}

}  // namespace

std::shared_ptr<Mesh> LoadModelMesh(const std::string& assetPath, const std::string& part) {
  // Weak pointers let a mesh go once its last user drops it; the entry then stays expired until a
  // later load replaces it. lock() gives an owning pointer, so the mesh cannot vanish between the
  // test and the return. Failures are not stored, so asking again reads the file and logs again.
  static std::map<std::string, std::weak_ptr<Mesh>> cache;
  std::string key = Resources::AssetPath(assetPath) + "#" + part;
  if (auto it = cache.find(key); it != cache.end())
    if (auto m = it->second.lock()) return m;
  auto m = Load(assetPath, part);
  if (m) cache[key] = m;
  return m;
}

}  // namespace gl

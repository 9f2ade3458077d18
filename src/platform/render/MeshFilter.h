#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/render/Mesh.h"

namespace gl {

// The shape an object's renderer draws: a built-in shape by name ("box", "cylinder", "sphere",
// "plane"), a "road" ribbon along points, "terrain" from a heightmap texture or a collider, or a
// modelled mesh from a glTF file.
class MeshFilter : public Component {
 public:
  std::string mesh = "box";
  // A glTF model under assets/ (e.g. models/Gate); when set it is drawn in place of `mesh`.
  // `part` names one node or mesh in it; empty takes the whole model.
  AssetRef model;
  std::string part;
  // A lighter level of detail: the node or mesh `lodPart` of the same model, drawn (and cast in
  // the shadow) in its place once the camera is more than `lodDistance` metres from the shape's
  // centre (at High; the quality level scales it). 0 keeps the full mesh at any distance.
  std::string lodPart;
  float lodDistance = 0;
  // road: the centre line, in the object's own space; with `pathSource` set, the positions of
  // that object's children (a circuit's waypoints) are used instead, in this object's space.
  std::vector<glm::vec3> points;
  Ref<GameObject> pathSource;
  float width = 8;
  bool closed = true;
  // road and terrain: with `groundSource` naming an object with a TerrainCollider, the road is
  // draped over that ground and the terrain copies its heights, both raised by groundOffset.
  Ref<GameObject> groundSource;
  float groundOffset = 0;
  // terrain
  AssetRef heightmap;
  glm::vec3 size{200, 6, 200};
  int resolution = 48;
  int seed = 1;

  // Built on first use; null for an unknown mesh name (logged once).
  std::shared_ptr<Mesh> sharedMesh();
  // The far mesh, loaded on first use; null without one (or when it cannot load, logged once),
  // and the full mesh is drawn at every distance.
  std::shared_ptr<Mesh> lodMesh();
  void setSharedMesh(std::shared_ptr<Mesh> m) { built_ = std::move(m); }
  // Drops the built shape so the next draw rebuilds it from the fields.
  void Rebuild() {
    built_.reset();
    lod_.reset();
    failed_ = lodFailed_ = false;
  }
  void Reflect(Reflector& r) override;

 private:
  std::shared_ptr<Mesh> built_, lod_;
  bool failed_ = false, lodFailed_ = false;
};

}  // namespace gl

#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/render/Material.h"

namespace gl {

class Mesh;

// Draws the object's MeshFilter with one material per slot (a shape with one part uses the
// first). The file names material assets; at run time the slots hold shared materials until
// `materials()` gives this renderer copies of its own.
class MeshRenderer : public Component {
 public:
  bool castShadows = true;
  bool receiveShadows = true;
  // Set at run time and never saved. drawnInBatch: a MovingBatch draws this shape inside its
  // merged mesh, so the renderer skips it (a copy of the object, not flagged, draws itself until
  // its own batch merges it). shadowsOnly: the shape casts its shadow and is never seen.
  bool drawnInBatch = false;
  bool shadowsOnly = false;
  // Set at run time and never saved: the shape cast in the shadow pass in place of the drawn
  // one (a StaticBatch gives one renderer of each cell the shadow of every caster in it).
  std::shared_ptr<Mesh> shadowMesh;
  // Set at run time and never saved: what it casts into the far shadow map instead, where a
  // small prop's shadow covers a texel or two (a batch's cell casts only its big shapes there;
  // empty casts nothing). Null: the same as the near map.
  std::shared_ptr<Mesh> farShadowMesh;

  const std::vector<std::shared_ptr<Material>>& sharedMaterials();
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> m);
  // This renderer's own copies, made on the first call; changing them changes no one else.
  const std::vector<std::shared_ptr<Material>>& materials();
  void setMaterials(std::vector<std::shared_ptr<Material>> m) { setSharedMaterials(std::move(m)); }
  // The first slot (null without materials).
  std::shared_ptr<Material> sharedMaterial();
  std::shared_ptr<Material> material();
  void setMaterial(std::shared_ptr<Material> m);

  void Reflect(Reflector& r) override;

 private:
  void Resolve();
  std::vector<AssetRef> materialAssets_;
  std::vector<std::shared_ptr<Material>> slots_;
  bool resolved_ = false;
  bool instanced_ = false;
};

}  // namespace gl

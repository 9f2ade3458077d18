#pragma once
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/render/Material.h"

namespace gl {

// The look of a scene: its sky material, ambient light and distance fog. One per scene; the
// static faces read the first active one, or defaults without any. Colours are as authored
// (gamma-encoded); the renderer turns them into linear light.
class RenderSettings : public Component {
 public:
  AssetRef skyboxMaterial;
  // Ambient light is ambientLight from all around, plus a hemisphere: ambientSkyColor on faces
  // that look straight up, ambientGroundColor (the ground's bounce) on faces that look down,
  // blended between. Black sky and ground leave the one flat colour.
  Color ambientLight{0.45f, 0.47f, 0.52f, 1.f};
  Color ambientSkyColor{0, 0, 0, 1};
  Color ambientGroundColor{0, 0, 0, 1};
  bool fog = true;
  Color fogColor{0.74f, 0.80f, 0.86f, 1.f};
  // Fog takes the procedural sky's horizon colour when the camera draws the sky, so distant
  // ground melts into it with no seam; fogColor is for views without one.
  bool fogColorFromSky = true;
  float fogStartDistance = 80;
  float fogEndDistance = 450;
  // Height fog: at and below fogHeight (world metres) the fog is 1 + fogHeightDensity times as
  // thick, thinning to the plain fog over fogHeightFalloff metres above it; 0 density: none.
  float fogHeight = 0;
  float fogHeightDensity = 0;
  float fogHeightFalloff = 20;

  // The scene's sky material (shared, so a property set on it shows at once); null when
  // the scene has none.
  static std::shared_ptr<Material> skybox();
  static void setSkybox(std::shared_ptr<Material> m);
  static RenderSettings* current();

  std::shared_ptr<Material> skyMaterial();
  void Reflect(Reflector& r) override;

 private:
  std::shared_ptr<Material> sky_;
  bool resolved_ = false;
};

}  // namespace gl

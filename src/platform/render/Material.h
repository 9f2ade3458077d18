#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Json.h"
#include "platform/render/Texture.h"

namespace gl {

// How a material is drawn. Materials name their shader; these are the ones the renderer knows.
enum class ShaderKind { Standard, Transparent, Unlit, Sky };

// Surface settings shared by every renderer that uses them. Assets under assets/materials/ are
// loaded once and shared; a renderer's `materials()` gives it copies of its own to change.
class Material {
 public:
  Material() = default;
  explicit Material(const std::string& shaderName) { setShader(shaderName); }

  std::string name;
  // The asset it was loaded from ("materials/Dirt"); empty for one made in code.
  std::string assetPath;
  Color color = Color::White();
  std::shared_ptr<Texture> mainTexture;
  float mainTextureScale = 1;  // uv repeats
  // Ground that blends its layers by data: each texel of the splat weighs, over the world's xz
  // plane, road (red), verge (green), grass (blue) and snow (alpha) over the material's own
  // colour, the bare dirt. The colours "_RoadColor", "_VergeColor", "_GrassColor" and
  // "_SnowColor" are the layers'; the floats "_SplatX", "_SplatZ" (metres, the splat's corner)
  // and "_SplatSizeX", "_SplatSizeZ" (metres it covers) place it. A splat replaces mainTexture.
  std::shared_ptr<Texture> splatTexture;
  // Grey round a middle value, tiled every 1 / "_DetailScale" metres over the splat's colour on
  // the levels that light per pixel, so the ground is never flat up close.
  std::shared_ptr<Texture> detailTexture;

  // "Standard", "Transparent/Diffuse", "Unlit" (also "Unlit/Color", "Unlit/Texture"),
  // "Skybox/Procedural". An unknown name logs and falls back to Standard.
  const std::string& shaderName() const { return shaderName_; }
  void setShader(const std::string& shaderName);
  ShaderKind shaderKind() const { return kind_; }
  static bool ShaderExists(const std::string& shaderName);

  float GetFloat(const std::string& prop, float fallback = 0) const;
  void SetFloat(const std::string& prop, float v) { floats_[prop] = v; }
  bool HasProperty(const std::string& prop) const;
  Color GetColor(const std::string& prop, Color fallback = Color::White()) const;
  void SetColor(const std::string& prop, const Color& c);
  const std::map<std::string, float>& floats() const { return floats_; }
  // Whether the surface mirrors the sky and catches the sun: any of the floats "_Metallic" (0
  // a plastic or paint, 1 bare metal whose reflection takes its colour), "_Glossiness" (0
  // matte, 1 a mirror) or "_ClearCoat" (a glossy varnish over the base, as on car paint) set.
  bool glossy() const {
    return GetFloat("_Metallic") > 0 || GetFloat("_Glossiness") > 0 || GetFloat("_ClearCoat") > 0;
  }

  // Drawn after the opaque ones, back to front, blended by alpha.
  bool transparent() const {
    return kind_ == ShaderKind::Transparent || (kind_ == ShaderKind::Unlit && color.a < 0.999f);
  }

  // "materials/Dirt" under assets/, shared; null with a log line when it cannot be read.
  static std::shared_ptr<Material> Load(const std::string& assetPath);
  // {"shader": ..., "color": "#rrggbbaa", "mainTexture": {"asset": ...} or an inline texture
  //  description, "mainTextureScale": 4, "floats": {...}, "colors": {...}}.
  static std::shared_ptr<Material> FromJson(const Json& j, const std::string& source);
  static void ClearCache();

 private:
  std::string shaderName_ = "Standard";
  ShaderKind kind_ = ShaderKind::Standard;
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
};

}  // namespace gl

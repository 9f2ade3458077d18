/*
 * Turns JSON descriptions into materials and answers lookups of their shader and named properties.
 * Load checks a cache, reads and parses the asset's file, lets FromJson fill in a material, then
 * gives it its short name and path and caches it. FromJson called directly skips the cache, so its
 * result is not shared. The cache belongs to the current engine, which must exist before Load is
 * called.
 */
#include "platform/render/Material.h"

#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

namespace gl {
namespace {

struct ShaderName {
  const char* name;
  ShaderKind kind;
};
constexpr ShaderName kShaders[] = {
    {"Standard", ShaderKind::Standard},
    {"Diffuse", ShaderKind::Standard},
    {"Transparent/Diffuse", ShaderKind::Transparent},
    {"Unlit", ShaderKind::Unlit},
    {"Unlit/Color", ShaderKind::Unlit},
    {"Unlit/Texture", ShaderKind::Unlit},
    {"Skybox/Procedural", ShaderKind::Sky},
};

// Loaded by path, kept per engine: a later engine reads the files afresh.
struct MaterialCache {
  // Weak pointers, so the cache keeps no material alive: once its last user drops it, the next
  // Load reads the file again and replaces the expired entry.
  std::map<std::string, std::weak_ptr<Material>> byPath;
};
std::map<std::string, std::weak_ptr<Material>>& Cache() {
  return Engine::Current()->State<MaterialCache>().byPath;
}

}  // namespace

bool Material::ShaderExists(const std::string& n) {
  for (auto& s : kShaders)
    if (n == s.name) return true;
  return false;
}

// An unknown name changes neither the name nor the kind, so the two stay in step and a fresh
// material remains Standard.
void Material::setShader(const std::string& n) {
  for (auto& s : kShaders)
    if (n == s.name) {
      shaderName_ = n;
      kind_ = s.kind;
      return;
    }
  Log::Warning("Shader \"" + n + "\" does not exist; material " + name + " stays " + shaderName_);
}

float Material::GetFloat(const std::string& p, float fallback) const {
  auto it = floats_.find(p);
  return it == floats_.end() ? fallback : it->second;
}
// The two built-in names count as present even when no texture is set, because they stand for
// fields, not map entries.
bool Material::HasProperty(const std::string& p) const {
  return floats_.count(p) || colors_.count(p) || p == "_Color" || p == "_MainTex";
}
Color Material::GetColor(const std::string& p, Color fallback) const {
  if (p == "_Color") return color;
  auto it = colors_.find(p);
  return it == colors_.end() ? fallback : it->second;
}
void Material::SetColor(const std::string& p, const Color& c) {
  if (p == "_Color")
    color = c;
  else
    colors_[p] = c;
}

// Without an engine there is no cache to reach, hence the test. Materials already handed out live
// on with their holders.
void Material::ClearCache() {
  if (Engine::Current()) Cache().clear();
}

// Only a non-object gives null; a bad field is reported under its JSON path and the rest is still
// read.
std::shared_ptr<Material> Material::FromJson(const Json& j, const std::string& source) {
  if (!j.is_object()) {
    Log::Error("Material " + source + ": expected an object, got " + JsonTypeName(j));
    return nullptr;
  }
  ReadContext ctx;
  ctx.file = source;
  auto m = std::make_shared<Material>();
  m->name = source;
  if (j.contains("shader")) {
    if (!j["shader"].is_string())
      ctx.Error("$.shader", "expected a shader name");
    else
      m->setShader(j["shader"].get<std::string>());
  }
  if (j.contains("color")) ReadValue(j["color"], m->color, ctx, "$.color");
  if (j.contains("mainTextureScale"))
    ReadValue(j["mainTextureScale"], m->mainTextureScale, ctx, "$.mainTextureScale");
  // An object with an "asset" key is loaded by path; any other value is taken as an inline
  // description, labelled for messages like "materials/Dirt.json $.mainTexture".
  auto texture = [&](const char* key) -> std::shared_ptr<Texture> {
    if (!j.contains(key)) return nullptr;
    const Json& t = j[key];
    std::string at = std::string("$.") + key;
    if (t.is_object() && t.contains("asset")) {
      AssetRef ref;
      return ReadValue(t, ref, ctx, at) ? Texture::Load(ref.path) : nullptr;
    }
    return Texture::FromDescription(t, source + " " + at);
  };
  m->mainTexture = texture("mainTexture");
  m->splatTexture = texture("splatTexture");
  // Past its edge the splat's last texels carry on, rather than the far side's wrapping round.
  if (m->splatTexture) m->splatTexture->repeat = false;
  m->detailTexture = texture("detailTexture");
  if (j.contains("floats")) {
    if (!j["floats"].is_object()) {
      ctx.Error("$.floats", "expected an object of numbers");
    } else {
      for (auto& [k, v] : j["floats"].items()) {
        float f = 0;
        // An unreadable number is left out, so GetFloat later returns its caller's fallback
        // instead of 0.
        if (ReadValue(v, f, ctx, "$.floats." + k)) m->floats_[k] = f;
      }
    }
  }
  if (j.contains("colors")) {
    if (!j["colors"].is_object()) {
      ctx.Error("$.colors", "expected an object of colours");
    } else {
      for (auto& [k, v] : j["colors"].items()) {
        Color c;
        if (ReadValue(v, c, ctx, "$.colors." + k)) m->colors_[k] = c;
      }
    }
  }
  return m;
}

std::shared_ptr<Material> Material::Load(const std::string& assetPath) {
  if (assetPath.empty()) return nullptr;
  std::string key = Resources::AssetPath(assetPath);
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end())
    if (auto m = it->second.lock()) return m;
  auto text = Resources::ReadAssetFile(assetPath + ".json");
  if (!text) {
    Log::Error("Material " + assetPath + ".json not found under assets/");
    return nullptr;
  }
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
  Json j = Json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    Log::Error("Material " + assetPath + ".json is not valid JSON");
    return nullptr;
  }
  auto m = FromJson(j, assetPath + ".json");
  if (!m) return nullptr;
  // "materials/Dirt" becomes "Dirt". Without a slash, rfind gives npos, and adding 1 wraps to 0,
  // which keeps the whole path.
  m->name = assetPath.substr(assetPath.rfind('/') + 1);
  m->assetPath = assetPath;
  cache[key] = m;
  return m;
}

}  // namespace gl

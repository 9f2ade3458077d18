/*
 * Turns the fields a scene stores for meshes, materials and the sky into the shared objects that
 * drawing uses, when they are first asked for rather than when the scene is read. Each getter
 * keeps its result behind a flag, and reading the fields again through Reflect ends with the step
 * that makes renderers and settings resolve afresh. The sun and the active settings are not kept:
 * both are searched for among the engine's components at each call, and the first active one wins.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/HeightField.h"
#include "platform/core/Log.h"
#include "platform/core/PathSource.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelLoader.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderSettings.h"

namespace gl {

std::shared_ptr<Mesh> MeshFilter::sharedMesh() {
  // A failure is remembered as well as a success, so a bad mesh returns null from here on without
  // being loaded and logged again at each call.
  if (built_ || failed_) return built_;
  if (!model.empty()) {
    // The loader has said what was wrong; the object shows nothing rather than a stand-in.
    built_ = LoadModelMesh(model.path, part);
    failed_ = !built_;
    return built_;
  }
  // Only "road" and "terrain" use the ground. With ground null a road keeps the heights of its
  // points and a terrain is made from its own heightmap and seed.
  GameObject* groundObj = groundSource.get();
  const HeightField* ground = groundObj ? groundObj->GetComponent<HeightField>() : nullptr;
  if (groundObj && !ground)
    Log::Warning("MeshFilter on " + gameObject()->path() + ": groundSource " + groundObj->path() +
                 " has no TerrainCollider; the mesh keeps its own heights");
  if (mesh == "road") {
    // Works on a copy, so the points field still holds what was authored when the scene is
    // written.
    std::vector<glm::vec3> pts = points;
    if (GameObject* src = pathSource.get()) {
      pts.clear();
      // A source's own line (a circuit's smoothed loop) is what its drivers follow; bare
      // children are joined straight.
      std::vector<glm::vec3> line;
      if (auto* source = src->GetComponent<PathSource>()) line = source->RoadLine();
      if (!line.empty()) {
        // The source's line is in world space and the mesh in this object's space, so each point
        // is carried over.
        for (const glm::vec3& p : line) pts.push_back(transform().InverseTransformPoint(p));
      } else {
        for (auto& ch : src->children())
          pts.push_back(transform().InverseTransformPoint(ch->transform().position()));
      }
    }
    // Draped over ground, a road gets a vertex every couple of metres across, so a hill's
    // crown does not poke through the middle of it.
    built_ =
        Mesh::Ribbon(pts, width, closed, ground ? std::max(1, int(std::ceil(width / 2.f))) : 1);
    if (ground) {
      for (Vertex& v : built_->vertices) {
        // Heights are sampled in world space, so each vertex goes out to the world, takes the
        // ground's height there plus the offset, and comes back.
        glm::vec3 w = transform().TransformPoint(v.position);
        w.y = ground->SampleHeight(w) + groundOffset;
        v.position = transform().InverseTransformPoint(w);
      }
      // The vertices have moved up or down, so the bounds must follow them.
      built_->RecalculateBounds();
    }
  } else if (mesh == "terrain" && ground && ground->fieldResolution() >= 2 &&
             ground->fieldHeights().size() ==
                 size_t(ground->fieldResolution()) * size_t(ground->fieldResolution())) {
    // The test above keeps this branch in range: a resolution of at least 2 means res - 1 is never
    // zero, and a square count of heights covers every index read below.
    int res = ground->fieldResolution();
    const std::vector<float>& heights = ground->fieldHeights();
    const glm::vec3 extent = ground->fieldSize();
    glm::vec3 origin = ground->fieldOrigin();
    std::vector<glm::vec3> pts;
    pts.reserve(heights.size());
    for (int z = 0; z < res; ++z)
      for (int x = 0; x < res; ++x) {
        // Stored heights are fractions of extent.y. With res 5 and an extent of 100 by 20 by 100,
        // x = 1 lies 25 from the origin, and a height of 0.5 lifts the point by 10 plus
        // groundOffset.
        glm::vec3 w = origin + glm::vec3(extent.x * float(x) / float(res - 1),
                                         heights[size_t(z) * res + x] * extent.y + groundOffset,
                                         extent.z * float(z) / float(res - 1));
        pts.push_back(transform().InverseTransformPoint(w));
      }
    built_ = Mesh::HeightGrid(pts, res);
  } else if (mesh == "terrain") {
    // Also reached when a ground is given but its height field is too small or has the wrong
    // count. Without a heightmap the pointer passed on is null.
    std::shared_ptr<Texture> hm = heightmap.empty() ? nullptr : Texture::Load(heightmap.path);
    built_ = Mesh::Terrain(hm.get(), size, resolution, static_cast<uint32_t>(seed));
  } else {
    built_ = Mesh::BuiltIn(mesh);
  }
  if (!built_) {
    failed_ = true;
    Log::Error("MeshFilter on " + gameObject()->path() + ": unknown mesh \"" + mesh +
               "\" (box, cylinder, sphere, plane, road, terrain)");
  }
  return built_;
}

std::shared_ptr<Mesh> MeshFilter::lodMesh() {
  // Null means there is no light mesh to swap to. Having no lodDistance or lodPart is not recorded
  // as a failure, so setting them later still takes effect on the next call.
  if (lod_ || lodFailed_ || lodDistance <= 0 || lodPart.empty()) return lod_;
  if (model.empty()) {
    lodFailed_ = true;
    Log::Warning("MeshFilter on " + gameObject()->path() + ": lodPart \"" + lodPart +
                 "\" needs a model; the full mesh is drawn at every distance");
    return nullptr;
  }
  lod_ = LoadModelMesh(model.path, lodPart);
  lodFailed_ = !lod_;
  return lod_;
}

void MeshFilter::Reflect(Reflector& r) {
  r.Field("mesh", mesh);
  // Written only when set, so the dumps of scenes of built-in shapes stay as they were.
  if (r.mode() != Reflector::Mode::Write || !model.empty()) {
    r.Field("model", model);
    r.Field("part", part);
  }
  // Either value being set writes both, so a half-filled pair survives a dump.
  if (r.mode() != Reflector::Mode::Write || lodDistance > 0 || !lodPart.empty()) {
    r.Field("lodPart", lodPart);
    r.Field("lodDistance", lodDistance);
  }
  r.Field("points", points);
  r.Field("pathSource", pathSource);
  r.Field("width", width);
  r.Field("closed", closed);
  r.Field("groundSource", groundSource);
  r.Field("groundOffset", groundOffset);
  r.Field("heightmap", heightmap);
  r.Field("size", size);
  r.Field("resolution", resolution);
  r.Field("seed", seed);
  // Comes last, once every field the mesh is made from holds its new value.
  if (r.mode() == Reflector::Mode::Read) Rebuild();
}

// Fills one slot for each entry of materialAssets_, in the same order. The accessors call it
// first, and only the first call after a read does the loading.
void MeshRenderer::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  slots_.clear();
  for (auto& a : materialAssets_) {
    auto m = Material::Load(a.path);
    // A missing asset keeps its slot, drawn in a loud magenta so it is noticed on screen.
    if (!m) {
      m = std::make_shared<Material>();
      m->name = a.path + " (missing)";
      m->color = {1, 0, 1, 1};
    }
    slots_.push_back(m);
  }
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::sharedMaterials() {
  Resolve();
  return slots_;
}

// Counts as resolved, or the next getter would load the old assets over these slots. A null slot
// is allowed and is stored as an empty path.
void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  resolved_ = true;
  instanced_ = false;
  slots_ = std::move(m);
  materialAssets_.clear();
  for (auto& s : slots_) materialAssets_.push_back({s ? s->assetPath : std::string()});
}

// Gives this renderer its own copies on the first call, so changing them leaves other users of the
// materials alone. The copies replace the slots, so sharedMaterials() returns them too from then
// on.
const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  Resolve();
  if (!instanced_) {
    instanced_ = true;
    for (auto& s : slots_)
      if (s) {
        // Copied slot by slot: a material used in two slots becomes two separate copies.
        auto copy = std::make_shared<Material>(*s);
        copy->name = s->name + " (Instance)";
        s = copy;
      }
  }
  return slots_;
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() {
  Resolve();
  return slots_.empty() ? nullptr : slots_[0];
}
std::shared_ptr<Material> MeshRenderer::material() {
  auto& m = materials();
  return m.empty() ? nullptr : m[0];
}
void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
  // Must come before the slot is set, since a later Resolve would clear the slots and lose the new
  // material.
  Resolve();
  if (slots_.empty())
    slots_.push_back(std::move(m));
  else
    slots_[0] = std::move(m);
  // The new material still belongs to the caller as well, so the next materials() copies before
  // handing it out. Slots that were copies already are copied once more.
  instanced_ = false;
}

void MeshRenderer::Reflect(Reflector& r) {
  // Writes name the assets the slots came from; run-time copies are not files.
  if (r.mode() != Reflector::Mode::Read && resolved_) {
    // Done only once resolved; before that the list still holds the names that were read, and the
    // empty slots would wipe them.
    materialAssets_.clear();
    for (auto& s : slots_) {
      std::string n = s ? s->assetPath : std::string();
      materialAssets_.push_back({n});
    }
  }
  r.Field("materials", materialAssets_);
  r.Field("castShadows", castShadows);
  r.Field("receiveShadows", receiveShadows);
  if (r.mode() == Reflector::Mode::Read) {
    resolved_ = false;
    instanced_ = false;
  }
}

// Null without an engine or an active light. Between two active lights, the order of the engine's
// components decides.
Light* Light::sun() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  for (Component* c : e->components())
    if (auto* l = dynamic_cast<Light*>(c))
      if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

void Light::Reflect(Reflector& r) {
  r.Field("color", color);
  r.Field("intensity", intensity);
  r.Field("shadows", shadows);
  r.Field("shadowStrength", shadowStrength);
}

namespace {
// The sky set while no RenderSettings is in the scene; it ends with its engine.
struct LooseSkyState {
  std::shared_ptr<Material> sky;
};
// Needs a current engine. Returns a reference so that setSkybox can assign through it.
std::shared_ptr<Material>& LooseSky() { return Engine::Current()->State<LooseSkyState>().sky; }
}  // namespace

RenderSettings* RenderSettings::current() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  for (Component* c : e->components())
    if (auto* s = dynamic_cast<RenderSettings*>(c))
      if (s->isActiveAndEnabled()) return s;
  return nullptr;
}

// The flag is set before the load, so a sky that comes back null is not tried again at each call.
std::shared_ptr<Material> RenderSettings::skyMaterial() {
  if (!resolved_) {
    resolved_ = true;
    if (!skyboxMaterial.empty()) sky_ = Material::Load(skyboxMaterial.path);
  }
  return sky_;
}

std::shared_ptr<Material> RenderSettings::skybox() {
  // An active RenderSettings decides even when its sky is null; the loose sky is not a fallback
  // for it.
  if (RenderSettings* s = current()) return s->skyMaterial();
  return LooseSky();
}

void RenderSettings::setSkybox(std::shared_ptr<Material> m) {
  if (RenderSettings* s = current()) {
    // Marked resolved so that skyMaterial() does not load over the new sky. The path follows the
    // material, so a later write names the same asset, or none for null.
    s->resolved_ = true;
    s->sky_ = m;
    s->skyboxMaterial.path = m ? m->assetPath : std::string();
    return;
  }
  LooseSky() = std::move(m);
}

void RenderSettings::Reflect(Reflector& r) {
  r.Field("skyboxMaterial", skyboxMaterial);
  r.Field("ambientLight", ambientLight);
  r.Field("ambientSkyColor", ambientSkyColor);
  r.Field("ambientGroundColor", ambientGroundColor);
  r.Field("fog", fog);
  r.Field("fogColor", fogColor);
  r.Field("fogColorFromSky", fogColorFromSky);
  r.Field("fogStartDistance", fogStartDistance);
  r.Field("fogEndDistance", fogEndDistance);
  r.Field("fogHeight", fogHeight);
  r.Field("fogHeightDensity", fogHeightDensity);
  r.Field("fogHeightFalloff", fogHeightFalloff);
  // A path just read is then loaded by the next skyMaterial().
  if (r.mode() == Reflector::Mode::Read) resolved_ = false;
}

// Each row follows the member order of QualityProfile, so the two must change together. By the
// last column, a model with a lodDistance of 60 swaps to its light mesh at 21 on the lowest level
// and at 90 on the highest.
QualityProfile QualityProfileFor(int level) {
  static constexpr QualityProfile kLevels[] = {
      {0.5f, 0.4f, 0, 0, false, 0.35f},    // Very Low
      {0.67f, 0.5f, 0, 0, false, 0.5f},    // Low
      {0.85f, 0.55f, 0, 0, false, 0.75f},  // Medium
      {1.f, 0.75f, 1024, 0, true, 1.f},    // High
      {1.f, 0.75f, 2048, 2, true, 1.25f},  // Very High
      {1.f, 1.f, 2048, 4, true, 1.5f},     // Ultra
  };
  // Levels out of range take the nearest row: -1 gives the first and 9 the last. The 5 is the last
  // row's index and must grow with the table.
  return kLevels[std::clamp(level, 0, 5)];
}

}  // namespace gl

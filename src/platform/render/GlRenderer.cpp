#include "platform/render/GlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/norm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Billboard.h"
#include "platform/render/Camera.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SnowFall.h"
#include "platform/render/TyreMarks.h"

namespace gl {
namespace {

// Every file the renderer and the UI compile from, read at start so a missing one shows at once.
const std::vector<std::string> kShaderFiles = {
    "lit.vert",      "lit.frag",        "depth.vert", "depth.frag",          "sky.vert",
    "sky.frag",      "sky_behind.vert", "image.frag", "present.vert",        "particle.vert",
    "particle.frag", "ui.vert",         "ui.frag",    "contact_shadow.vert", "contact_shadow.frag",
    "snow.vert",     "snow.frag"};

// Things lit per pixel on the levels that can afford it: no more than this many metres from
// their centre to a side (a car, a rock, a crate), and within this many metres of the eye.
// Past that a curve spans too few pixels for the difference from per-vertex light to show.
constexpr float kCloseUpExtent = 8, kCloseUpDistance = 80;

// Metres from the centre to a side, across the ground, past which a mesh is a broad layer of
// ground (the outskirts' plane) rather than a thing standing on it. Splat terrain always is.
constexpr float kBroadExtent = 100;

// Fog worked out at a triangle's corners comes within a percent or two of per-pixel fog when
// its edges are no longer than this share of the fog's depth (end less start).
constexpr float kFogEdgeShare = 0.05f;

// Texture units beside the main texture (0) and the shadow map (1).
constexpr int kSplatUnit = 2, kDetailUnit = 3;

// The sky is worked out on a picture this many times smaller than the screen.
const int kSkyDivisor = 4;

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The procedural sky's gradient, as authored.
struct SkyColors {
  Color top, horizon, ground;
};
SkyColors SkyColorsOf(const Material* sky, const Camera& cam) {
  SkyColors c{{0.29f, 0.53f, 0.85f, 1}, {0.81f, 0.88f, 0.94f, 1}, {0.43f, 0.36f, 0.28f, 1}};
  if (!sky) {
    c.top = cam.backgroundColor;
    return c;
  }
  c.top = sky->GetColor("_SkyTint", c.top);
  c.horizon = sky->GetColor("_HorizonColor", c.horizon);
  c.ground = sky->GetColor("_GroundColor", c.ground);
  return c;
}
// An authored (gamma-encoded) colour as linear light, as the shaders' color.glsl decodes it.
glm::vec3 Linear(const Color& c) {
  return glm::pow(glm::max(Rgb(c), glm::vec3(0)), glm::vec3(2.2f));
}

// Triangles of the view sent between flushes on a software renderer: measured at 1280x720,
// a flush every 3000 took 2 to 3 ms off a frame against one flush for the whole pass; much
// smaller batches spend it again on the threads' hand-overs.
constexpr int kFlushTriangles = 3000;

// A tiling value-noise texture for the clouds: eight lattice cells across 64 texels.
std::vector<uint8_t> CloudNoise() {
  // Each lattice cell spans 64 / 8 = 8 texels.
  const int n = 64, cells = 8;
  std::vector<float> lattice(cells * cells);
  // A fixed seed gives the same clouds on each run. It must not be zero, because the shifts and
  // xors below would then yield zero for ever.
  uint32_t h = 0x9e3779b9u;
  for (float& v : lattice) {
    h ^= h << 13;
    h ^= h >> 17;
    h ^= h << 5;
    v = float(h & 0xffff) / 65535.f;
  }
  std::vector<uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Texel 12 lies at 12 * 8 / 64 = 1.5, which is halfway (tx = 0.5) between lattice columns 1
      // and 2.
      float fx = float(x) * cells / n, fy = float(y) * cells / n;
      int ix = int(fx), iy = int(fy);
      float tx = fx - ix, ty = fy - iy;
      // Eases the blend so that its slope is zero at the lattice points and no creases show
      // between cells: 0.25 becomes 0.0625 * 2.5 = 0.156.
      tx = tx * tx * (3 - 2 * tx);
      ty = ty * ty * (3 - 2 * ty);
      // Indices wrap, so the last cell blends from column 7 back to column 0. This is what lets
      // the texture repeat without a seam.
      auto at = [&](int i, int j) { return lattice[(j % cells) * cells + (i % cells)]; };
      float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
      float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
      uint8_t v = uint8_t(std::clamp(a + (b - a) * ty, 0.f, 1.f) * 255.f);
      uint8_t* p = &px[(y * n + x) * 4];
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  return px;
}

// The six planes of a view-projection (or light) matrix, pointing inwards.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
  // GLM stores columns, so after the transpose t[0] to t[3] are the rows of m. Adding each of the
  // first three rows to the last and subtracting it gives the planes for a clip range of -w to w
  // on all three axes; a projection with a 0 to w depth range would need another near plane.
  glm::mat4 t = glm::transpose(m);
  std::array<glm::vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // With a normal of length one, the dot product plus w is a distance in world units.
  for (auto& v : p) v /= glm::length(glm::vec3(v));
  return p;
}

// r is how far the box reaches along the plane's normal: an extent of (1, 2, 3) against the normal
// (0, 1, 0) gives 2, so a centre 2.5 behind the plane is outside and one 1.5 behind is kept. A box
// near a corner can be outside the frustum yet behind no single plane; it is then drawn for
// nothing, but a box that shows is not dropped.
bool BoxOutside(const std::array<glm::vec4, 6>& planes, glm::vec3 centre, glm::vec3 extent) {
  for (const glm::vec4& p : planes) {
    float r = glm::dot(extent, glm::abs(glm::vec3(p)));
    if (glm::dot(glm::vec3(p), centre) + p.w < -r) return true;
  }
  return false;
}

}  // namespace

GlRenderer::Surface GlRenderer::SurfaceOf(const Material& m) {
  if (m.splatTexture) return Surface::Terrain;
  return m.mainTexture ? Surface::Textured : Surface::Plain;
}

GlRenderer::Lit GlRenderer::MakeLit(Surface surface, Shadowing shadowing, Shading shading,
                                    bool pixelFog, bool glossy) {
  std::vector<std::string> defines;
  bool fine = shading != Shading::Vertex;
  if (surface == Surface::Textured) defines.push_back("TEXTURED");
  // The cheap levels read the splat alone: one fetch a pixel, as a plain texture costs.
  if (surface == Surface::Terrain) defines.push_back("TERRAIN");
  if (surface == Surface::Terrain && fine) defines.push_back("DETAIL");
  if (shadowing != Shadowing::None) defines.push_back("SHADOWS");
  if (shadowing == Shadowing::Paired) defines.push_back("PAIRED_TAPS");
  if (fine && pixelFog) defines.push_back("PIXEL_FOG");
  if (shading == Shading::Pixel) defines.push_back("PIXEL_LIGHT");
  if (glossy) defines.push_back("GLOSSY");
  Lit l{};
  l.program = shaders_.Program("lit.vert", "lit.frag", defines, "Standard");
  GlProgram& g = *l.program;
  if (!g.ok()) return l;
  l.model = g.Loc("uModel");
  l.normalMat = g.Loc("uNormalMat");
  l.viewProj = g.Loc("uViewProj");
  l.shadowMat = g.Loc("uShadowMat");
  l.shadowOffset = g.Loc("uShadowOffset");
  l.shadowTexel = g.Loc("uShadowTexel");
  l.shadowSpread = g.Loc("uShadowSpread");
  l.color = g.Loc("uColor");
  l.texScale = g.Loc("uTexScale");
  l.unlit = g.Loc("uUnlit");
  l.lightDir = g.Loc("uLightDir");
  l.lightColor = g.Loc("uLightColor");
  l.ambient = g.Loc("uAmbient");
  l.ambientSky = g.Loc("uAmbientSky");
  l.ambientGround = g.Loc("uAmbientGround");
  l.camPos = g.Loc("uCamPos");
  l.fog = g.Loc("uFog");
  l.fogColor = g.Loc("uFogColor");
  l.fogHeight = g.Loc("uFogHeight");
  l.tex = g.Loc("uTex");
  l.shadow = g.Loc("uShadow");
  l.shadowStrength = g.Loc("uShadowStrength");
  l.skyTop = g.Loc("uSkyTop");
  l.skyHorizon = g.Loc("uSkyHorizon");
  l.skyGround = g.Loc("uSkyGround");
  l.metallic = g.Loc("uMetallic");
  l.glossiness = g.Loc("uGlossiness");
  l.clearCoat = g.Loc("uClearCoat");
  l.splat = g.Loc("uSplat");
  l.dirt = g.Loc("uDirt");
  l.road = g.Loc("uRoad");
  l.verge = g.Loc("uVerge");
  l.grass = g.Loc("uGrass");
  l.snow = g.Loc("uSnow");
  l.detail = g.Loc("uDetail");
  g.Use();
  glUniform1i(l.tex, 0);
  glUniform1i(l.shadow, 1);
  glUniform1i(g.Loc("uSplatTex"), kSplatUnit);
  glUniform1i(g.Loc("uDetailTex"), kDetailUnit);
  return l;
}

GlRenderer::Lit& GlRenderer::LitFor(Surface surface, Shadowing shadowing, Shading shading,
                                    bool pixelFog, bool glossy) {
  Lit& l = lit_[int(surface)][int(shadowing)][int(shading)][pixelFog ? 1 : 0][glossy ? 1 : 0];
  if (!l.program) l = MakeLit(surface, shadowing, shading, pixelFog, glossy);
  return l;
}

void GlRenderer::BindSurface(const Lit& l, const Material& m, Surface surface, Shading shading) {
  if (surface == Surface::Textured)
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture.get(), true));
  if (surface != Surface::Terrain) return;
  // A splat that covers no ground is drawn as if it lay over a metre, not divided by zero.
  float sx = m.GetFloat("_SplatSizeX", 1), sz = m.GetFloat("_SplatSizeZ", 1);
  glUniform4f(l.splat, m.GetFloat("_SplatX"), m.GetFloat("_SplatZ"), 1.f / std::max(sx, 1e-3f),
              1.f / std::max(sz, 1e-3f));
  const std::pair<GLint, const char*> layers[] = {{l.road, "_RoadColor"},
                                                  {l.verge, "_VergeColor"},
                                                  {l.grass, "_GrassColor"},
                                                  {l.snow, "_SnowColor"}};
  for (auto [loc, name] : layers) {
    glm::vec3 c = Linear(m.GetColor(name, m.color));
    glUniform3fv(loc, 1, &c.x);
  }
  // The material's colour is the dirt layer; the tint uColor multiplies stays white.
  glm::vec3 dirt = Linear(m.color);
  glUniform3fv(l.dirt, 1, &dirt.x);
  glUniform1f(l.texScale, m.GetFloat("_DetailScale", 1));
  glActiveTexture(GL_TEXTURE0 + kSplatUnit);
  glBindTexture(GL_TEXTURE_2D, TextureFor(m.splatTexture.get(), false));
  if (shading != Shading::Vertex) {
    glUniform1f(l.detail, m.detailTexture ? 1.f : 0.f);
    glActiveTexture(GL_TEXTURE0 + kDetailUnit);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.detailTexture.get(), false));
  }
  glActiveTexture(GL_TEXTURE0);
}

GlProgram& GlRenderer::ProgramFor(std::unique_ptr<GlProgram>& p, const char* vs, const char* fs,
                                  const char* name) {
  if (!p) p = shaders_.Program(vs, fs, {}, name);
  return *p;
}

GlRenderer::GlRenderer(const std::string& shaderDir) : shaders_(shaderDir) {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string renderer = name ? name : "";
  software_ = renderer.find("llvmpipe") != std::string::npos ||
              renderer.find("softpipe") != std::string::npos ||
              renderer.find("swrast") != std::string::npos ||
              renderer.find("SWR") != std::string::npos;
  // llvmpipe works out dFdx for each row of a 2x2 block, as the pairing needs; a renderer with
  // one difference for the whole block (softpipe) would mix the rows.
  llvmpipe_ = renderer.find("llvmpipe") != std::string::npos;
  pairedShadowTaps = llvmpipe_;
  if (software_)
    Log::Info("Software renderer (" + renderer + "): the 3D view is drawn smaller and scaled up");
  // Programs are built when first needed (a software renderer spends ~10 ms on each); the
  // fullest build of the lit shader is made now, so a driver that cannot take it shows at once.
  ok_ = shaders_.Load(kShaderFiles) &&
        LitFor(Surface::Textured, pairedShadowTaps ? Shadowing::Paired : Shadowing::Full,
               Shading::Pixel, true, true)
            .program->ok();
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = UploadTexture(1, 1, white, true, false);
  std::vector<uint8_t> noise = CloudNoise();
  noise_ = UploadTexture(64, 64, noise.data(), true, true);
  glGenVertexArrays(1, &emptyVao_);
}

GlRenderer::~GlRenderer() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &noise_);
  glDeleteVertexArrays(1, &emptyVao_);
  if (contactVao_) glDeleteVertexArrays(1, &contactVao_);
  if (contactVbo_) glDeleteBuffers(1, &contactVbo_);
  if (snowVao_) glDeleteVertexArrays(1, &snowVao_);
  if (snowVbo_) glDeleteBuffers(1, &snowVbo_);
  FreeTarget(scene_);
  FreeTarget(resolve_);
  FreeTarget(skyImage_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

GlRenderer::GpuMesh& GlRenderer::MeshFor(const Mesh& m) {
  GpuMesh& g = meshes_[m.id()];
  g.lastUsed = frame_;
  if (g.vao) return g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, m.vertices.size() * sizeof(Vertex), m.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, m.indices.size() * sizeof(uint32_t), m.indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, occlusion)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(m.indices.size());
  return g;
}

GLuint GlRenderer::TextureFor(const Texture* t, bool srgb) {
  if (!t) return white_;
  GpuTexture& g = textures_[t->id() * 2 + (srgb ? 1 : 0)];
  g.lastUsed = frame_;
  if (g.id && g.version == t->version()) return g.id;
  if (g.id) glDeleteTextures(1, &g.id);
  g.id = UploadTexture(t->width(), t->height(), t->pixels().data(), t->repeat, true, srgb);
  g.version = t->version();
  return g.id;
}

// Colour is either a texture or a renderbuffer, and colorIsTexture decides which delete call fits
// the name. The target is reset to empty afterwards, so freeing it twice, or before it was ever
// made, is harmless.
void GlRenderer::FreeTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.colorIsTexture) {
    if (t.color) glDeleteTextures(1, &t.color);
  } else if (t.color) {
    glDeleteRenderbuffers(1, &t.color);
  }
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = Target{};
}

// Rebuilds the target only when its size or sample count changes. Zero samples gives a colour
// texture that a shader can read; more gives a multisampled renderbuffer that must be resolved by
// a blit first. The framebuffer is left bound only when it was just built, so callers bind it
// themselves.
void GlRenderer::EnsureTarget(Target& t, glm::ivec2 size, int samples) {
  if (t.fbo && t.size == size && t.samples == samples) return;
  FreeTarget(t);
  t.size = size;
  t.samples = samples;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  if (samples == 0) {
    // A texture, so the scaled view reaches the screen through a shader rather than a blit.
    t.colorIsTexture = true;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  } else {
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  }
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  // Colour and depth must have the same sample count for the framebuffer to be complete; a count
  // of 0 here means ordinary storage.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  // An incomplete target is only logged, and the frame goes on.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("Render target " + std::to_string(size.x) + "x" + std::to_string(size.y) + " with " +
               std::to_string(samples) + " samples is incomplete");
}

bool GlRenderer::DrawShadowMaps(int size, const Camera& cam, glm::vec3 eye,
                                Light::LightShadows kind) {
  EnsureShadowMap(size);
  glm::vec3 upHint = std::fabs(light_.dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::vec3 fwd = cam.transform().forward();
  // The near map holds a sphere round the first kNearShadow metres of the view, where the
  // player's car is: a sphere, so its texels keep their size as the camera turns and a car's
  // shadow keeps its shape. The far map holds a box round the road ahead.
  float tanV = std::tan(glm::radians(cam.fieldOfView) * 0.5f), tanH = tanV * cam.aspect();
  float k2 = tanV * tanV + tanH * tanH, n = cam.nearClipPlane, f = kNearShadow;
  float along = std::min(f, (f + n) * (1 + k2) * 0.5f);
  float nearRadius = std::sqrt((f - along) * (f - along) + f * f * k2);
  glm::vec3 nearCentre = eye + fwd * along;
  glm::vec3 farCentre =
      eye + glm::normalize(glm::vec3(fwd.x, 0, fwd.z) + glm::vec3(1e-4f)) * (kFarShadow * 0.6f);
  const glm::vec3 centres[2] = {nearCentre, farCentre};
  const float halves[2] = {nearRadius, kFarShadow};
  GLint filter = kind == Light::LightShadows::Soft ? GL_LINEAR : GL_NEAREST;
  // The far map is drawn every other frame and kept, with the matrix it was drawn with, in
  // between: its casters are distant, so a frame's lag cannot be seen, and half its cost goes.
  // A cut, a new sun or a new map size draws it at once.
  bool keepFar = shadowTex_ && shadowSize_ == size && frame_ == farDrawnFrame_ + 1 &&
                 filter == farDrawnFilter_ && light_.dir == farDrawnDir_ &&
                 glm::distance(farCentre, farDrawnCentre_) < kFarShadow * 0.1f;
  const int maps = keepFar ? 1 : 2;
  if (!keepFar) {
    farDrawnFrame_ = frame_;
    farDrawnCentre_ = farCentre;
    farDrawnDir_ = light_.dir;
    farDrawnFilter_ = filter;
  }
  for (int i = 0; i < maps; ++i) {
    glm::mat4 lv = glm::lookAtLH(centres[i] - light_.dir * 150.f, centres[i], upHint);
    // Snapping to whole shadow texels keeps the edges still while the camera moves.
    float texel = 2 * halves[i] / float(size);
    glm::vec4 origin = lv * glm::vec4(0, 0, 0, 1);
    glm::vec2 snap = glm::vec2(std::round(origin.x / texel), std::round(origin.y / texel)) * texel -
                     glm::vec2(origin);
    lv = glm::translate(glm::mat4(1), glm::vec3(snap, 0)) * lv;
    cascadeViewProj_[i] =
        glm::orthoLH_NO(-halves[i], halves[i], -halves[i], halves[i], 1.f, 300.f) * lv;
    // From clip space to this map's half of the atlas: x in [i / 2, (i + 1) / 2], y and depth
    // in [0, 1].
    glm::mat4 toAtlas = glm::translate(glm::mat4(1), glm::vec3(0.25f + 0.5f * i, 0.5f, 0.5f)) *
                        glm::scale(glm::mat4(1), glm::vec3(0.25f, 0.5f, 0.5f));
    frameShadow_[i] = toAtlas * cascadeViewProj_[i];
    // Receivers are looked up a texel and a half off their surface, along its normal: no acne
    // on ground the sun grazes, and far less depth bias to lift shadows off their casters.
    shadowOffsets_[i] = 1.5f * texel;
    shadowSpread_[i] = std::max(1.5f, kShadowSoftness / texel);
  }
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  GlProgram& depth = ProgramFor(depth_, "depth.vert", "depth.frag", "ShadowDepth");
  if (!depth.ok()) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size * 2, size);
  if (keepFar) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, size, size);
  }
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Slope-scaled bias on the casters: steep faces, whose depth changes fast across a texel,
  // are pushed back the most.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.f);
  depth.Use();
  if (depthModel_ < 0) {
    depthModel_ = depth.Loc("uModel");
    depthLightViewProj_ = depth.Loc("uLightViewProj");
  }
  for (int i = 0; i < 2; ++i) shadowPlanes_[i] = FrustumPlanes(cascadeViewProj_[i]);
  for (int i = 0; i < maps; ++i) {
    glViewport(size * i, 0, size, size);
    glUniformMatrix4fv(depthLightViewProj_, 1, GL_FALSE, &cascadeViewProj_[i][0][0]);
    const auto& lightPlanes = shadowPlanes_[i];
    for (const Item* it : casters_) {
      const Mesh& mesh = i == 1 && it->farShadowMesh ? *it->farShadowMesh : *it->shadowMesh;
      if (mesh.indices.empty()) continue;
      glm::vec3 c = glm::vec3(it->model * glm::vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1));
      glm::vec3 h = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
      glm::mat3 m3(it->model);
      glm::vec3 e = glm::abs(m3[0]) * h.x + glm::abs(m3[1]) * h.y + glm::abs(m3[2]) * h.z;
      if (BoxOutside(lightPlanes, c, e)) continue;
      glUniformMatrix4fv(depthModel_, 1, GL_FALSE, &it->model[0][0]);
      GpuMesh& g = MeshFor(mesh);
      glBindVertexArray(g.vao);
      // A part of its own mesh casts only its own triangles; a stand-in shadow casts whole.
      bool part = it->count > 0 && &mesh == it->mesh;
      glDrawElements(GL_TRIANGLES, part ? GLsizei(it->count) : g.count, GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(part ? size_t(it->first) * sizeof(uint32_t) : 0));
      ++stats_.drawCalls;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  return true;
}

bool GlRenderer::OutsideShadowMaps(glm::vec3 centre, glm::vec3 extent) const {
  return BoxOutside(shadowPlanes_[0], centre, extent) &&
         BoxOutside(shadowPlanes_[1], centre, extent);
}

void GlRenderer::EnsureShadowMap(int size) {
  if (shadowTex_ && shadowSize_ == size) return;
  if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  shadowSize_ = size;
  farDrawnFrame_ = -10;  // a new map holds nothing to keep
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  // Two maps side by side, near and far: one texture and one sampler for both.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size * 2, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // No border colour (not in GL ES): the shader fades shadows out before the far map's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // Depth only. glDrawBuffers, as GL ES has no glDrawBuffer.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
}

bool GlRenderer::DrawSkyImage(const Material* sky, const Camera& cam, const glm::mat4& viewProj,
                              glm::vec3 sunDir, glm::ivec2 drawable) {
  GlProgram& prog = ProgramFor(sky_, "sky.vert", "sky.frag", "Skybox/Procedural");
  if (!prog.ok()) return false;
  glm::ivec2 size = glm::max(drawable / kSkyDivisor, glm::ivec2(1));
  EnsureTarget(skyImage_, size, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, skyImage_.fbo);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  prog.Use();
  prog.Set("uInvViewProj", glm::inverse(viewProj));
  SkyColors colors = SkyColorsOf(sky, cam);
  const Color &top = colors.top, &horizon = colors.horizon, &ground = colors.ground;
  float rotation = 0, cloudiness = 0.45f;
  if (sky) {
    rotation = sky->GetFloat("_Rotation", 0);
    cloudiness = sky->GetFloat("_Cloudiness", cloudiness);
  }
  float r = glm::radians(rotation);
  prog.Set("uTop", Rgb(top));
  prog.Set("uHorizon", Rgb(horizon));
  prog.Set("uGround", Rgb(ground));
  prog.Set("uSunDir", sunDir);
  prog.Set("uSunColor", glm::vec3(1.0f, 0.93f, 0.8f));
  prog.Set("uRot", glm::vec2(std::cos(r), std::sin(r)));
  prog.Set("uCloudiness", cloudiness);
  prog.Set("uNoise", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, noise_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_DEPTH_TEST);
  ++stats_.drawCalls;
  return true;
}

void GlRenderer::DrawSkyBehind() {
  GlProgram& prog = ProgramFor(skyBehind_, "sky_behind.vert", "image.frag", "SkyImage");
  if (!prog.ok()) return;
  prog.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, skyImage_.color);
  // On the far plane behind everything drawn so far: only uncovered pixels are shaded.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

void GlRenderer::DrawContactShadows(const glm::mat4& viewProj) {
  if (contactShadows_.empty()) return;
  contactVerts_.clear();
  for (const ContactShadow* cs : contactShadows_) {
    const Transform& t = cs->transform();
    glm::vec3 p = t.position(), x = t.right() * (cs->width * 0.5f),
              z = t.forward() * (cs->length * 0.5f);
    glm::vec3 corner[4] = {p - x - z, p + x - z, p + x + z, p - x + z};
    glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i : {0, 1, 2, 0, 2, 3})
      contactVerts_.insert(contactVerts_.end(), {corner[i].x, corner[i].y, corner[i].z, uv[i].x,
                                                 uv[i].y, std::clamp(cs->strength, 0.f, 1.f)});
  }
  GlProgram& prog =
      ProgramFor(contactShadow_, "contact_shadow.vert", "contact_shadow.frag", "ContactShadow");
  if (!prog.ok()) return;
  prog.Use();
  prog.Set("uViewProj", viewProj);
  if (!contactVao_) MakeFloatVertexArray(contactVao_, contactVbo_, {{0, 3}, {2, 2}, {3, 1}});
  glBindVertexArray(contactVao_);
  glBindBuffer(GL_ARRAY_BUFFER, contactVbo_);
  glBufferData(GL_ARRAY_BUFFER, contactVerts_.size() * sizeof(float), contactVerts_.data(),
               GL_STREAM_DRAW);
  // Over the ground it lies on, never over the car above it: depth tested, pulled a little
  // towards the camera so bumps in the ground do not cut through it, and not written.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2.f, -4.f);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(contactVerts_.size() / 6));
  ++stats_.drawCalls;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlRenderer::DrawSnow(const SnowFall& snow, const Camera& cam, const glm::mat4& viewProj) {
  int flakes = std::clamp(snow.flakes, 0, 20000);
  if (flakes == 0 || snow.area <= 0) return;
  GlProgram& prog = ProgramFor(snow_, "snow.vert", "snow.frag", "SnowFall");
  if (!prog.ok()) return;
  if (!snowVao_) MakeFloatVertexArray(snowVao_, snowVbo_, {{0, 3}, {2, 2}});
  glBindVertexArray(snowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, snowVbo_);
  if (flakes != snowFlakes_) {
    // Seeds from a fixed sequence: the same snow at every run.
    std::vector<float> v;
    v.reserve(size_t(flakes) * 30);
    uint32_t h = 0x2545f491u;
    auto next = [&] {
      h ^= h << 13;
      h ^= h >> 17;
      h ^= h << 5;
      return float(h & 0xffffff) / float(0x1000000);
    };
    const float corner[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < flakes; ++i) {
      float sx = next(), sy = next(), sz = next();
      for (auto& c : corner) v.insert(v.end(), {sx, sy, sz, c[0], c[1]});
    }
    glBufferData(GL_ARRAY_BUFFER, v.size() * sizeof(float), v.data(), GL_STATIC_DRAW);
    snowFlakes_ = flakes;
  }
  prog.Use();
  prog.Set("uViewProj", viewProj);
  prog.Set("uCamPos", cam.transform().position());
  prog.Set("uRight", cam.transform().right());
  prog.Set("uUp", cam.transform().up());
  prog.Set("uTime", float(std::fmod(Time::timeAsDouble(), 3600.0)));
  prog.Set("uArea", snow.area);
  prog.Set("uFall", snow.fallSpeed);
  prog.Set("uSize", snow.size);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_TRIANGLES, 0, flakes * 6);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlRenderer::DrawBillboards(Engine&, const Camera& cam, const glm::mat4& viewProj) {
  billboards_.clear();
  for (const BillboardSource* src : billboardSources_) src->CollectBillboards(billboards_);
  stats_.particles = int(billboards_.size());
  if (billboards_.empty() && markSources_.empty()) return;
  GlProgram& prog = ProgramFor(particle_, "particle.vert", "particle.frag", "Particles");
  if (!prog.ok()) return;
  const Transform& t = cam.transform();
  stats_.drawCalls += particlePass_.Draw(prog, {viewProj, t.position(), t.right(), t.up()},
                                         billboards_, markSources_);
}

// Charges the time since the previous call to pass p. glFinish waits until the GL work is done, so
// the time falls to the pass that caused it; this stalls the pipeline, which is why it happens
// only while profiling.
void GlRenderer::EndPass(Pass p) {
  if (!profilePasses) return;
  glFinish();
  uint64_t now = SDL_GetPerformanceCounter();
  // Zero means the clock has not started: the first call of a frame only notes the time.
  if (passStart_)
    passTimes_[p] += double(now - passStart_) * 1000.0 / double(SDL_GetPerformanceFrequency());
  passStart_ = now;
}

// RenderWorld calls this before it draws, while no reference to a cached entry is held. Something
// evicted and then needed again is simply uploaded anew.
void GlRenderer::Evict() {
  // Anything not drawn for ten seconds at 60 frames a second goes back to the driver.
  const int64_t kIdle = 600;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // An entry unused for exactly 600 frames stays and one at 601 goes. The check runs every 120
    // frames, so an entry can outlive the limit by about that long.
    if (frame_ - it->second.lastUsed > kIdle) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kIdle) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::Collect(Engine& engine, const glm::mat4& viewProj, glm::vec3 eye) {
  items_.clear();
  billboardSources_.clear();
  contactShadows_.clear();
  snowFall_ = nullptr;
  markSources_.clear();
  const auto planes = FrustumPlanes(viewProj);
  const float lodScale = QualityProfileFor(engine.qualityLevel).lodScale;
  for (Component* c : engine.components()) {
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* src = dynamic_cast<const BillboardSource*>(c)) billboardSources_.push_back(src);
    if (auto* cs = dynamic_cast<const ContactShadow*>(c)) contactShadows_.push_back(cs);
    if (auto* s = dynamic_cast<const SnowFall*>(c); s && !snowFall_) snowFall_ = s;
    if (auto* m = dynamic_cast<const TyreMarks*>(c)) markSources_.push_back(m);
    auto* r = dynamic_cast<MeshRenderer*>(c);
    if (!r || r->drawnInBatch) continue;
    auto* f = r->gameObject()->GetComponent<MeshFilter>();
    if (!f) continue;
    auto mesh = f->sharedMesh();
    if (!mesh || mesh->indices.empty()) continue;
    glm::mat4 model = r->transform().localToWorldMatrix();
    glm::vec3 centre = glm::vec3(model * glm::vec4((mesh->boundsMin + mesh->boundsMax) * 0.5f, 1));
    if (f->lodDistance > 0 && glm::distance(centre, eye) > f->lodDistance * lodScale)
      if (auto far = f->lodMesh(); far && !far->indices.empty()) mesh = std::move(far);
    glm::vec3 half = (mesh->boundsMax - mesh->boundsMin) * 0.5f;
    glm::mat3 m3(model);
    glm::vec3 extent =
        glm::abs(m3[0]) * half.x + glm::abs(m3[1]) * half.y + glm::abs(m3[2]) * half.z;
    bool visible = !r->shadowsOnly && !BoxOutside(planes, centre, extent);
    if (!visible && !r->castShadows) continue;
    // Near to far by the centre, with broad meshes (ground, road, batched scenery) pushed back
    // by their size: they lie beneath or behind the small things in front of the camera.
    float dist = glm::distance(centre, eye) + 0.25f * std::sqrt(4 * extent.x * extent.z);
    bool broad = std::max(extent.x, extent.z) >= kBroadExtent;
    bool closeUp = std::max({extent.x, extent.y, extent.z}) < kCloseUpExtent &&
                   glm::distance(centre, eye) < kCloseUpDistance;
    // Per vertex, fog is exact on a mesh wholly short of the fog's start or wholly past its end
    // (0 or 1 at every corner), and close where its triangles are short beside the fog's depth;
    // only the rest pay for it on every pixel.
    auto fogPerPixel = [&](uint32_t indices) {
      if (light_.fog.y <= 0) return false;
      float d = glm::distance(centre, eye), radius = glm::length(extent);
      float start = light_.fog.x, end = start + 1 / light_.fog.y;
      if (d + radius <= start || d - radius >= end) return false;
      // The mean edge of its triangles, were they spread over its box's faces.
      float faces = 8 * (extent.x * extent.y + extent.y * extent.z + extent.z * extent.x);
      float edge = std::sqrt(2 * faces / float(std::max(1u, indices / 3)));
      // Height fog thickens the fog up to 1 + its density times, so its depth shrinks as much.
      return edge > kFogEdgeShare * (end - start) / (1 + light_.fogHeight.z);
    };
    const auto& mats = r->sharedMaterials();
    const Mesh* shadow = r->shadowMesh ? r->shadowMesh.get() : mesh.get();
    if (mesh->parts.empty()) {
      for (auto& m : mats) {
        if (!m || m->shaderKind() == ShaderKind::Sky) continue;
        items_.push_back(
            {mesh.get(), shadow, m.get(), 0, 0, model, dist, r->castShadows && !m->transparent(),
             visible, closeUp, broad || m->splatTexture != nullptr,
             fogPerPixel(uint32_t(mesh->indices.size())), centre, extent, r->farShadowMesh.get()});
      }
    } else if (!mats.empty()) {
      for (size_t p = 0; p < mesh->parts.size(); ++p) {
        const auto& m = mats[std::min(p, mats.size() - 1)];
        const SubMesh& part = mesh->parts[p];
        if (!m || m->shaderKind() == ShaderKind::Sky || part.count == 0) continue;
        items_.push_back({mesh.get(), shadow, m.get(), part.first, part.count, model, dist,
                          r->castShadows && !m->transparent(), visible, closeUp,
                          broad || m->splatTexture != nullptr, fogPerPixel(part.count), centre,
                          extent, r->farShadowMesh.get()});
      }
    }
  }
  // Pointers only once the list has stopped growing.
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  for (const Item& it : items_) {
    if (it.castShadows) casters_.push_back(&it);
    if (!it.visible) continue;
    (it.material->transparent() ? transparent_ : opaque_).push_back(&it);
  }
  // Near to far, so the depth test turns away hidden pixels before they are shaded; plain,
  // textured and ground builds of the shader each draw their share in one run. The ground
  // comes last, the splat terrain before any broad plane of plain ground (the outskirts) that
  // lies under it, so a pixel of ground is shaded once, by the layer on top.
  auto rank = [](const Item* i) {
    int s = int(SurfaceOf(*i->material));
    return i->broad ? (s == int(Surface::Terrain) ? 3 : 4) : s;
  };
  std::sort(opaque_.begin(), opaque_.end(), [&](const Item* a, const Item* b) {
    int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    return a->distance < b->distance;
  });
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const Item* a, const Item* b) { return a->distance > b->distance; });
}

void GlRenderer::BindLitFrame(Lit& l) {
  const glm::mat4& viewProj = frameViewProj_;
  const glm::vec3 eye = frameEye_;
  l.program->Use();
  glUniformMatrix4fv(l.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  glUniformMatrix4fv(l.shadowMat, 2, GL_FALSE, &frameShadow_[0][0][0]);
  glUniform2f(l.shadowOffset, shadowOffsets_[0], shadowOffsets_[1]);
  glm::vec2 texel(0.5f / float(std::max(1, shadowSize_)), 1.f / float(std::max(1, shadowSize_)));
  glUniform2fv(l.shadowTexel, 1, &texel.x);
  glm::vec4 spread(texel * shadowSpread_[0], texel * shadowSpread_[1]);
  glUniform4fv(l.shadowSpread, 1, &spread.x);
  glUniform3fv(l.lightDir, 1, &light_.dir.x);
  glUniform3fv(l.lightColor, 1, &light_.color.x);
  glUniform3fv(l.ambient, 1, &light_.ambient.x);
  glUniform3fv(l.ambientSky, 1, &light_.ambientSky.x);
  glUniform3fv(l.ambientGround, 1, &light_.ambientGround.x);
  glUniform3fv(l.camPos, 1, &eye.x);
  glUniform2fv(l.fog, 1, &light_.fog.x);
  glUniform3fv(l.fogColor, 1, &light_.fogColor.x);
  glUniform3fv(l.fogHeight, 1, &light_.fogHeight.x);
  glUniform1f(l.shadowStrength, light_.shadowStrength);
  glUniform3fv(l.skyTop, 1, &light_.skyTop.x);
  glUniform3fv(l.skyHorizon, 1, &light_.skyHorizon.x);
  glUniform3fv(l.skyGround, 1, &light_.skyGround.x);
}

void GlRenderer::DrawItems(const std::vector<const Item*>& items, bool shadowed, bool pixelLit) {
  Lit* current = nullptr;
  const Material* lastMat = nullptr;
  for (const Item* it : items) {
    const Material& m = *it->material;
    // Glossy surfaces (paint, rims, glass) mirror the sky and catch the sun; the cheap levels
    // shade them matte.
    bool glossy = pixelLit && m.glossy();
    Shading shading = !pixelLit               ? Shading::Vertex
                      : glossy || it->closeUp ? Shading::Pixel
                                              : Shading::Detail;
    Surface surface = SurfaceOf(m);
    // Far ground and scenery beyond both maps get no shadow at all (the far map's fade has
    // brought it to nothing there), so they skip the lookup.
    bool receives = shadowed && !OutsideShadowMaps(it->centre, it->extent);
    Shadowing shadowing = !receives          ? Shadowing::None
                          : pairedShadowTaps ? Shadowing::Paired
                                             : Shadowing::Full;
    // The cheap levels fog every vertex, whatever the mesh.
    bool pixelFog = shading != Shading::Vertex && it->fogPerPixel;
    Lit& l = LitFor(surface, shadowing, shading, pixelFog, glossy);
    if (!l.program->ok()) continue;
    if (&l != current) {
      if (l.boundFrame != frame_) {
        BindLitFrame(l);
        l.boundFrame = frame_;
      } else {
        l.program->Use();
      }
      current = &l;
      lastMat = nullptr;
    }
    glUniformMatrix4fv(l.model, 1, GL_FALSE, &it->model[0][0]);
    glm::mat3 normalMat = glm::mat3(glm::inverseTranspose(it->model));
    glUniformMatrix3fv(l.normalMat, 1, GL_FALSE, &normalMat[0][0]);
    if (&m != lastMat) {
      glm::vec4 c = surface == Surface::Terrain ? glm::vec4(1, 1, 1, m.color.a)
                                                : glm::vec4(Linear(m.color), m.color.a);
      glUniform4fv(l.color, 1, &c.x);
      glUniform1f(l.texScale, m.mainTextureScale);
      glUniform1i(l.unlit, m.shaderKind() == ShaderKind::Unlit ? 1 : 0);
      BindSurface(l, m, surface, shading);
      if (glossy) {
        glUniform1f(l.metallic, std::clamp(m.GetFloat("_Metallic"), 0.f, 1.f));
        glUniform1f(l.glossiness, std::clamp(m.GetFloat("_Glossiness"), 0.f, 1.f));
        glUniform1f(l.clearCoat, std::clamp(m.GetFloat("_ClearCoat"), 0.f, 1.f));
      }
      lastMat = &m;
    }
    GpuMesh& g = MeshFor(*it->mesh);
    glBindVertexArray(g.vao);
    GLsizei count = it->count > 0 ? GLsizei(it->count) : g.count;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(it->first) * sizeof(uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += count / 3;
    // A software renderer's threads start on a pass only when it is flushed: handed the world
    // a few thousand triangles at a time, they draw the near things while this thread is still
    // shading the vertices of the far ones.
    unflushedTriangles_ += count / 3;
    if (software_ && unflushedTriangles_ >= kFlushTriangles) {
      glFlush();
      unflushedTriangles_ = 0;
    }
  }
}

// Until dynamic scaling has drawn a first view, the times noted here leave the scale alone.
void GlRenderer::NoteFrame(double ms) { dynamic_.NoteFrame(ms); }

void GlRenderer::RenderWorld(Engine& engine, glm::ivec2 drawable) {
  ++frame_;
  stats_ = {};
  passTimes_ = {};
  passStart_ = 0;
  if (profilePasses) EndPass(kCollect);  // starts the clock
  passTimes_ = {};
  if (frame_ % 120 == 0) Evict();
  drawable = glm::max(drawable, glm::ivec2(1));
  Camera* cam = Camera::main();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawable.x, drawable.y);
  if (!cam || !ok_) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  QualityProfile q = QualityProfileFor(engine.qualityLevel);
  float scale = software_ ? q.softwareRenderScale : q.renderScale;
  if (dynamicScale) {
    // A new level starts again from its own fixed scale.
    dynamic_.budgetMs = frameBudgetMs;
    scale = dynamic_.Next(std::min(q.softwareRenderScale, q.renderScale), q.renderScale, scale);
  }
  lastScale_ = scale;
  // A smaller view needs no finer shadow texels than it has pixels.
  if (software_ && q.shadowMapSize > 0) q.shadowMapSize = std::max(256, q.shadowMapSize / 2);
  glm::ivec2 size = glm::max(glm::ivec2(glm::vec2(drawable) * scale), glm::ivec2(1));
  bool direct = size == drawable && q.msaaSamples == 0;
  if (!direct) {
    EnsureTarget(scene_, size, q.msaaSamples);
    if (q.msaaSamples > 0 && size != drawable) EnsureTarget(resolve_, size, 0);
  }

  glm::mat4 view = cam->viewMatrix(), proj = cam->projectionMatrix(), viewProj = proj * view;
  glm::vec3 eye = cam->transform().position();
  Light* sun = Light::sun();
  RenderSettings* settings = RenderSettings::current();
  light_.dir =
      sun ? glm::normalize(sun->transform().forward()) : glm::normalize(glm::vec3(0.3f, -1, 0.4f));
  light_.color = sun ? Linear(sun->color) * sun->intensity : Linear({0.9f, 0.9f, 0.9f, 1});
  light_.ambient = Linear(settings ? settings->ambientLight : Color{0.45f, 0.47f, 0.52f, 1});
  light_.ambientSky = settings ? Linear(settings->ambientSkyColor) : glm::vec3(0);
  light_.ambientGround = settings ? Linear(settings->ambientGroundColor) : glm::vec3(0);
  bool fog = settings && settings->fog && settings->fogEndDistance > settings->fogStartDistance;
  light_.fog = fog ? glm::vec2(settings->fogStartDistance,
                               1.f / (settings->fogEndDistance - settings->fogStartDistance))
                   : glm::vec2(1e30f, 0);
  light_.fogHeight =
      fog && settings->fogHeightDensity > 0
          ? glm::vec3(settings->fogHeight, std::max(settings->fogHeightFalloff, 0.01f),
                      settings->fogHeightDensity)
          : glm::vec3(0, 1, 0);
  light_.shadowStrength = sun ? sun->shadowStrength : 0.f;
  std::shared_ptr<Material> skyMat = RenderSettings::skybox();
  SkyColors skyColors = SkyColorsOf(skyMat.get(), *cam);
  // Fog in the sky's own horizon colour, so far ground melts into the sky with no seam.
  bool skyFog = settings && settings->fogColorFromSky && skyMat &&
                cam->clearFlags == Camera::ClearFlags::Skybox;
  light_.fogColor = skyFog     ? Linear(skyColors.horizon)
                    : settings ? Linear(settings->fogColor)
                               : glm::vec3(0);
  light_.skyTop = Linear(skyColors.top);
  light_.skyHorizon = Linear(skyColors.horizon);
  light_.skyGround = Linear(skyColors.ground);

  Collect(engine, viewProj, eye);
  EndPass(kCollect);

  bool shadows = q.shadowMapSize > 0 && sun && sun->shadows != Light::LightShadows::None &&
                 DrawShadowMaps(q.shadowMapSize, *cam, eye, sun->shadows);
  // Flushing hands the finished pass to the driver's threads while this one goes on.
  glFlush();
  EndPass(kShadow);
  bool sky = cam->clearFlags == Camera::ClearFlags::Skybox && skyMat &&
             DrawSkyImage(skyMat.get(), *cam, viewProj, -light_.dir, drawable);

  glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : scene_.fbo);
  glViewport(0, 0, size.x, size.y);
  // The camera's aspect follows the screen; the render scale only changes the pixel count.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  Color bg = cam->backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  GLbitfield clear = GL_DEPTH_BUFFER_BIT;
  // The sky covers every pixel the world leaves, so its colour needs no clear.
  if (cam->clearFlags == Camera::ClearFlags::SolidColor ||
      (cam->clearFlags == Camera::ClearFlags::Skybox && !sky))
    clear |= GL_COLOR_BUFFER_BIT;
  if (cam->clearFlags != Camera::ClearFlags::Nothing) glClear(clear);

  frameViewProj_ = viewProj;
  frameEye_ = eye;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex_ : 0);
  glActiveTexture(GL_TEXTURE0);
  DrawItems(opaque_, shadows, q.pixelLighting);
  glFlush();
  EndPass(kOpaque);
  DrawContactShadows(viewProj);
  if (sky) DrawSkyBehind();
  glDepthFunc(GL_LESS);
  EndPass(kSky);
  if (!transparent_.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(transparent_, shadows, q.pixelLighting);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  EndPass(kTransparent);
  DrawBillboards(engine, *cam, viewProj);
  if (snowFall_ && engine.qualityLevel >= snowFall_->minQuality)
    DrawSnow(*snowFall_, *cam, viewProj);
  glBindVertexArray(0);
  EndPass(kParticles);

  if (!direct) {
    const Target* src = &scene_;
    if (q.msaaSamples > 0) {
      // Multisampled pixels are resolved at their own size first.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
      if (size == drawable) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        src = nullptr;
      } else {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        src = &resolve_;
      }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (src) {
      // Scaled up by a full-screen triangle: a software renderer's scaling blit is far slower.
      glViewport(0, 0, drawable.x, drawable.y);
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      ProgramFor(present_, "present.vert", "image.frag", "Present").Use();
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, src->color);
      glBindVertexArray(emptyVao_);
      glDrawArrays(GL_TRIANGLES, 0, 6);
      glBindVertexArray(0);
      glDepthMask(GL_TRUE);
      glEnable(GL_DEPTH_TEST);
      ++stats_.drawCalls;
    }
  }
  glViewport(0, 0, drawable.x, drawable.y);
  // The view's last passes go to the driver's threads while the UI is laid out and sent.
  if (software_) glFlush();
  EndPass(kResolve);
}

}  // namespace gl

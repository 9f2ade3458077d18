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
#include "platform/render/Billboard.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TyreMarks.h"

namespace gl {
namespace {

// The lit shader in four builds (textured or not, shadowed or not), so no pixel pays for a
// branch or a texture it does not use. Faces are flat, so light and ambient are worked out per
// vertex; a pixel only fetches its texture and its shadow, and fogs by its distance.
const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel, uViewProj, uLightViewProj;
uniform mat3 uNormalMat;
uniform float uTexScale;
uniform int uUnlit;
uniform vec3 uLightDir, uLightColor, uAmbient, uCamPos;
uniform vec2 uFog;  // start, 1 / (end - start); a far start for no fog
out vec2 vUv;
out vec4 vLit;  // rgb: the light that reaches the face (ambient only when shadowed); a: fog
#ifdef SHADOWS
out vec4 vLight;  // xyz: the point in the shadow map; w: how square the sun meets the face
#endif
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(uNormalMat * aNormal);
  float ndl = max(dot(n, -uLightDir), 0.0);
  vec3 ambient = uUnlit == 1 ? vec3(1.0) : uAmbient * (0.75 + 0.25 * n.y);
  if (uUnlit == 1) ndl = 0.0;
  // Fog per vertex: it only grows past the start distance, where faces are small on screen.
  float fog = clamp((distance(w.xyz, uCamPos) - uFog.x) * uFog.y, 0.0, 1.0);
#ifdef SHADOWS
  vLit = vec4(ambient, fog);
  // Orthographic light: no divide, and the slope bias is settled per vertex.
  vec3 l = (uLightViewProj * w).xyz * 0.5 + 0.5;
  vLight = vec4(l.xy, l.z - max(0.0015 * (1.0 - ndl), 0.0006), ndl);
#else
  vLit = vec4(ambient + uLightColor * ndl, fog);
#endif
  vUv = aUv * uTexScale;
  gl_Position = uViewProj * w;
})";

const char* kLitFs = R"(
in vec2 vUv; in vec4 vLit;
#ifdef SHADOWS
in vec4 vLight;
uniform sampler2DShadow uShadow;
uniform float uShadowStrength;
uniform vec3 uLightColor;
#endif
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uFogColor;
out vec4 frag;
void main() {
#ifdef TEXTURED
  vec4 base = texture(uTex, vUv) * uColor;
#else
  vec4 base = uColor;
#endif
#ifdef SHADOWS
  float lit = vLight.w * (1.0 - uShadowStrength * (1.0 - texture(uShadow, vLight.xyz)));
  vec3 light = vLit.rgb + uLightColor * lit;
#else
  vec3 light = vLit.rgb;
#endif
  frag = vec4(mix(base.rgb * light, uFogColor, vLit.a), base.a);
})";

const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel, uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); })";
const char* kDepthFs = R"(#version 330 core
void main() {})";

// The sky is worked out on a picture a few times smaller than the screen: its gradient, clouds
// and sun glow are soft, so one bilinear fetch a pixel shows the same sky for a fraction of the
// cost. The view ray's two ends are linear across the screen; clouds come from a tiling noise
// texture.
const int kSkyDivisor = 4;
const char* kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  // Both ends of the ray are affine in the screen position, so the ray interpolates exactly.
  vec4 n = uInvViewProj * vec4(p, -1.0, 1.0), f = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = f.xyz / f.w - n.xyz / n.w;
  gl_Position = vec4(p, 1.0, 1.0);
})";
const char* kSkyFs = R"(#version 330 core
in vec3 vDir;
uniform sampler2D uNoise;
uniform vec3 uTop, uHorizon, uGround, uSunDir, uSunColor;
uniform vec2 uRot;  // cos and sin of the sky's rotation
uniform float uCloudiness;
out vec4 frag;
void main() {
  vec3 d = normalize(vDir);
  // The sky turns about the vertical axis; the sun turns with it.
  vec3 rd = vec3(uRot.x * d.x - uRot.y * d.z, d.y, uRot.y * d.x + uRot.x * d.z);
  float up = max(d.y, 0.0);
  vec3 c = mix(uHorizon, uTop, sqrt(up));
  vec2 cp = rd.xz / (max(rd.y, 0.0) + 0.12) * 0.2;
  float cl = texture(uNoise, cp).r * 0.6 + texture(uNoise, cp * 2.3).r * 0.4;
  cl = clamp((cl - 1.0 + uCloudiness) / uCloudiness, 0.0, 1.0) * clamp(up * 4.0, 0.0, 1.0);
  c = mix(c, vec3(1.0), cl * 0.8);
  c = mix(c, uGround, clamp(-d.y * 4.0, 0.0, 1.0));
  float s = max(dot(rd, uSunDir), 0.0), s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
  c += uSunColor * (smoothstep(0.9986, 0.9994, s) * 3.0 + s8 * s4 * 0.25);
  frag = vec4(c, 1.0);
})";

// A full-screen triangle on the far plane, drawn after the opaque world with the depth test so
// only the pixels nothing covers fetch the small sky picture.
const char* kSkyImageVs = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
})";

// The scaled 3D view reaches the screen as a screen-sized rectangle of two triangles with a
// plain copy of the texture: on the software renderer a little quicker than one oversized
// triangle, and a scaling blit is no quicker than either.
const char* kPresentVs = R"(#version 330 core
out vec2 vUv;
void main() {
  int i = gl_VertexID;
  vec2 p = vec2(i == 1 || i == 2 || i == 4 ? 1.0 : 0.0, i == 2 || i == 4 || i == 5 ? 1.0 : 0.0);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";
const char* kImageFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uImage;
out vec4 frag;
void main() { frag = vec4(texture(uImage, vUv).rgb, 1.0); })";

const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv; out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); })";
const char* kParticleFs = R"(#version 330 core
in vec2 vUv; in vec4 vColor;
out vec4 frag;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float a = smoothstep(1.0, 0.2, r);
  frag = vColor * a;  // premultiplied
})";

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Triangles of the view sent between flushes on a software renderer: measured at 1280x720,
// a flush every 3000 took 2 to 3 ms off a frame against one flush for the whole pass; much
// smaller batches spend it again on the threads' hand-overs.
constexpr int kFlushTriangles = 3000;

// A tiling value-noise texture for the clouds: eight lattice cells across 64 texels.
std::vector<uint8_t> CloudNoise() {
  const int n = 64, cells = 8;
  std::vector<float> lattice(cells * cells);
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
      float fx = float(x) * cells / n, fy = float(y) * cells / n;
      int ix = int(fx), iy = int(fy);
      float tx = fx - ix, ty = fy - iy;
      tx = tx * tx * (3 - 2 * tx);
      ty = ty * ty * (3 - 2 * ty);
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
  glm::mat4 t = glm::transpose(m);
  std::array<glm::vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (auto& v : p) v /= glm::length(glm::vec3(v));
  return p;
}

bool BoxOutside(const std::array<glm::vec4, 6>& planes, glm::vec3 centre, glm::vec3 extent) {
  for (const glm::vec4& p : planes) {
    float r = glm::dot(extent, glm::abs(glm::vec3(p)));
    if (glm::dot(glm::vec3(p), centre) + p.w < -r) return true;
  }
  return false;
}

}  // namespace

GlRenderer::Lit GlRenderer::MakeLit(bool textured, bool shadowed) {
  std::string defs = "#version 330 core\n";
  if (textured) defs += "#define TEXTURED\n";
  if (shadowed) defs += "#define SHADOWS\n";
  Lit l{};
  l.program =
      std::make_unique<GlProgram>((defs + kLitVs).c_str(), (defs + kLitFs).c_str(), "Standard");
  GlProgram& g = *l.program;
  if (!g.ok()) return l;
  l.model = g.Loc("uModel");
  l.normalMat = g.Loc("uNormalMat");
  l.viewProj = g.Loc("uViewProj");
  l.lightViewProj = g.Loc("uLightViewProj");
  l.color = g.Loc("uColor");
  l.texScale = g.Loc("uTexScale");
  l.unlit = g.Loc("uUnlit");
  l.lightDir = g.Loc("uLightDir");
  l.lightColor = g.Loc("uLightColor");
  l.ambient = g.Loc("uAmbient");
  l.camPos = g.Loc("uCamPos");
  l.fog = g.Loc("uFog");
  l.fogColor = g.Loc("uFogColor");
  l.tex = g.Loc("uTex");
  l.shadow = g.Loc("uShadow");
  l.shadowStrength = g.Loc("uShadowStrength");
  g.Use();
  glUniform1i(l.tex, 0);
  glUniform1i(l.shadow, 1);
  return l;
}

GlRenderer::Lit& GlRenderer::LitFor(bool textured, bool shadowed) {
  Lit& l = lit_[textured ? 1 : 0][shadowed ? 1 : 0];
  if (!l.program) l = MakeLit(textured, shadowed);
  return l;
}

GlProgram& GlRenderer::ProgramFor(std::unique_ptr<GlProgram>& p, const char* vs, const char* fs,
                                  const char* name) {
  if (!p) p = std::make_unique<GlProgram>(vs, fs, name);
  return *p;
}

GlRenderer::GlRenderer() {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string renderer = name ? name : "";
  software_ = renderer.find("llvmpipe") != std::string::npos ||
              renderer.find("softpipe") != std::string::npos ||
              renderer.find("swrast") != std::string::npos ||
              renderer.find("SWR") != std::string::npos;
  if (software_)
    Log::Info("Software renderer (" + renderer + "): the 3D view is drawn smaller and scaled up");
  // Programs are built when first needed (a software renderer spends ~10 ms on each); the
  // fullest build of the lit shader is made now, so a driver that cannot take it shows at once.
  ok_ = LitFor(true, true).program->ok();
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
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(m.indices.size());
  return g;
}

GLuint GlRenderer::TextureFor(const Texture* t) {
  if (!t) return white_;
  GpuTexture& g = textures_[t->id()];
  g.lastUsed = frame_;
  if (g.id && g.version == t->version()) return g.id;
  if (g.id) glDeleteTextures(1, &g.id);
  g.id = UploadTexture(t->width(), t->height(), t->pixels().data(), t->repeat, true);
  g.version = t->version();
  return g.id;
}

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
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("Render target " + std::to_string(size.x) + "x" + std::to_string(size.y) + " with " +
               std::to_string(samples) + " samples is incomplete");
}

void GlRenderer::EnsureShadowMap(int size) {
  if (shadowTex_ && shadowSize_ == size) return;
  if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  shadowSize_ = size;
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Outside the light's box nothing is in shadow.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float border[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
}

bool GlRenderer::DrawSkyImage(const Material* sky, const Camera& cam, const glm::mat4& viewProj,
                              glm::vec3 sunDir, glm::ivec2 drawable) {
  GlProgram& prog = ProgramFor(sky_, kSkyVs, kSkyFs, "Skybox/Procedural");
  if (!prog.ok()) return false;
  glm::ivec2 size = glm::max(drawable / kSkyDivisor, glm::ivec2(1));
  EnsureTarget(skyImage_, size, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, skyImage_.fbo);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  prog.Use();
  prog.Set("uInvViewProj", glm::inverse(viewProj));
  Color top{0.29f, 0.53f, 0.85f, 1}, horizon{0.81f, 0.88f, 0.94f, 1},
      ground{0.43f, 0.36f, 0.28f, 1};
  float rotation = 0, cloudiness = 0.45f;
  if (sky) {
    top = sky->GetColor("_SkyTint", top);
    horizon = sky->GetColor("_HorizonColor", horizon);
    ground = sky->GetColor("_GroundColor", ground);
    rotation = sky->GetFloat("_Rotation", 0);
    cloudiness = sky->GetFloat("_Cloudiness", cloudiness);
  } else {
    top = cam.backgroundColor;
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
  GlProgram& prog = ProgramFor(skyBehind_, kSkyImageVs, kImageFs, "SkyImage");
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

void GlRenderer::DrawBillboards(Engine&, const Camera& cam, const glm::mat4& viewProj) {
  billboards_.clear();
  for (const BillboardSource* src : billboardSources_) src->CollectBillboards(billboards_);
  stats_.particles = int(billboards_.size());
  if (billboards_.empty() && markSources_.empty()) return;
  GlProgram& prog = ProgramFor(particle_, kParticleVs, kParticleFs, "Particles");
  if (!prog.ok()) return;
  const Transform& t = cam.transform();
  stats_.drawCalls += particlePass_.Draw(prog, {viewProj, t.position(), t.right(), t.up()},
                                         billboards_, markSources_);
}

void GlRenderer::EndPass(Pass p) {
  if (!profilePasses) return;
  glFinish();
  uint64_t now = SDL_GetPerformanceCounter();
  if (passStart_)
    passTimes_[p] += double(now - passStart_) * 1000.0 / double(SDL_GetPerformanceFrequency());
  passStart_ = now;
}

void GlRenderer::Evict() {
  // Anything not drawn for ten seconds at 60 frames a second goes back to the driver.
  const int64_t kIdle = 600;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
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
  markSources_.clear();
  const auto planes = FrustumPlanes(viewProj);
  for (Component* c : engine.components()) {
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* src = dynamic_cast<const BillboardSource*>(c)) billboardSources_.push_back(src);
    if (auto* m = dynamic_cast<const TyreMarks*>(c)) markSources_.push_back(m);
    auto* r = dynamic_cast<MeshRenderer*>(c);
    if (!r || r->drawnInBatch) continue;
    auto* f = r->gameObject()->GetComponent<MeshFilter>();
    if (!f) continue;
    auto mesh = f->sharedMesh();
    if (!mesh || mesh->indices.empty()) continue;
    glm::mat4 model = r->transform().localToWorldMatrix();
    glm::vec3 centre = glm::vec3(model * glm::vec4((mesh->boundsMin + mesh->boundsMax) * 0.5f, 1));
    glm::vec3 half = (mesh->boundsMax - mesh->boundsMin) * 0.5f;
    glm::mat3 m3(model);
    glm::vec3 extent =
        glm::abs(m3[0]) * half.x + glm::abs(m3[1]) * half.y + glm::abs(m3[2]) * half.z;
    bool visible = !r->shadowsOnly && !BoxOutside(planes, centre, extent);
    if (!visible && !r->castShadows) continue;
    // Near to far by the centre, with broad meshes (ground, road, batched scenery) pushed back
    // by their size: they lie beneath or behind the small things in front of the camera.
    float dist = glm::distance(centre, eye) + 0.25f * std::sqrt(4 * extent.x * extent.z);
    for (auto& m : r->sharedMaterials()) {
      if (!m || m->shaderKind() == ShaderKind::Sky) continue;
      items_.push_back({mesh.get(), r->shadowMesh ? r->shadowMesh.get() : mesh.get(), m.get(),
                        model, dist, r->castShadows && !m->transparent(), visible});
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
  // Near to far, so the depth test turns away hidden pixels before they are shaded; textured
  // and plain builds of the shader each draw their share in one run.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item* a, const Item* b) {
    bool ta = a->material->mainTexture != nullptr, tb = b->material->mainTexture != nullptr;
    if (ta != tb) return ta < tb;
    return a->distance < b->distance;
  });
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const Item* a, const Item* b) { return a->distance > b->distance; });
}

void GlRenderer::BindLitFrame(Lit& l) {
  const glm::mat4 &viewProj = frameViewProj_, &lightViewProj = frameLightViewProj_;
  const glm::vec3 eye = frameEye_;
  l.program->Use();
  glUniformMatrix4fv(l.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  glUniformMatrix4fv(l.lightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
  glUniform3fv(l.lightDir, 1, &light_.dir.x);
  glUniform3fv(l.lightColor, 1, &light_.color.x);
  glUniform3fv(l.ambient, 1, &light_.ambient.x);
  glUniform3fv(l.camPos, 1, &eye.x);
  glUniform2fv(l.fog, 1, &light_.fog.x);
  glUniform3fv(l.fogColor, 1, &light_.fogColor.x);
  glUniform1f(l.shadowStrength, light_.shadowStrength);
}

void GlRenderer::DrawItems(const std::vector<const Item*>& items, bool shadowed) {
  Lit* current = nullptr;
  const Material* lastMat = nullptr;
  for (const Item* it : items) {
    const Material& m = *it->material;
    Lit& l = LitFor(m.mainTexture != nullptr, shadowed);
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
      glm::vec4 c = m.color.vec();
      glUniform4fv(l.color, 1, &c.x);
      glUniform1f(l.texScale, m.mainTextureScale);
      glUniform1i(l.unlit, m.shaderKind() == ShaderKind::Unlit ? 1 : 0);
      if (m.mainTexture) glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture.get()));
      lastMat = &m;
    }
    GpuMesh& g = MeshFor(*it->mesh);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += g.count / 3;
    // A software renderer's threads start on a pass only when it is flushed: handed the world
    // a few thousand triangles at a time, they draw the near things while this thread is still
    // shading the vertices of the far ones.
    unflushedTriangles_ += g.count / 3;
    if (software_ && unflushedTriangles_ >= kFlushTriangles) {
      glFlush();
      unflushedTriangles_ = 0;
    }
  }
}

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
  light_.color = sun ? Rgb(sun->color) * sun->intensity : glm::vec3(0.9f);
  light_.ambient = settings ? Rgb(settings->ambientLight) : glm::vec3(0.45f, 0.47f, 0.52f);
  bool fog = settings && settings->fog && settings->fogEndDistance > settings->fogStartDistance;
  light_.fog = fog ? glm::vec2(settings->fogStartDistance,
                               1.f / (settings->fogEndDistance - settings->fogStartDistance))
                   : glm::vec2(1e30f, 0);
  light_.fogColor = settings ? Rgb(settings->fogColor) : glm::vec3(0);
  light_.shadowStrength = sun ? sun->shadowStrength : 0.f;
  std::shared_ptr<Material> skyMat = RenderSettings::skybox();

  Collect(engine, viewProj, eye);
  EndPass(kCollect);

  bool shadows = q.shadowMapSize > 0 && sun && sun->shadows != Light::LightShadows::None;
  glm::mat4 lightViewProj(1);
  if (shadows) {
    EnsureShadowMap(q.shadowMapSize);
    // A box of light space around the stretch of road ahead of the camera.
    const float half = 70;
    glm::vec3 fwd = cam->transform().forward();
    glm::vec3 focus =
        eye + glm::normalize(glm::vec3(fwd.x, 0, fwd.z) + glm::vec3(1e-4f)) * (half * 0.6f);
    glm::vec3 upHint = std::fabs(light_.dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 lv = glm::lookAtLH(focus - light_.dir * 150.f, focus, upHint);
    // Snapping to whole shadow texels keeps the edges still while the camera moves.
    float texel = 2 * half / q.shadowMapSize;
    glm::vec4 origin = lv * glm::vec4(0, 0, 0, 1);
    glm::vec2 snap = glm::vec2(std::round(origin.x / texel), std::round(origin.y / texel)) * texel -
                     glm::vec2(origin);
    lv = glm::translate(glm::mat4(1), glm::vec3(snap, 0)) * lv;
    lightViewProj = glm::orthoLH_NO(-half, half, -half, half, 1.f, 400.f) * lv;
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    GLint filter = sun->shadows == Light::LightShadows::Soft ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, q.shadowMapSize, q.shadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    GlProgram& depth = ProgramFor(depth_, kDepthVs, kDepthFs, "ShadowDepth");
    depth.Use();
    if (depthModel_ < 0) {
      depthModel_ = depth.Loc("uModel");
      depthLightViewProj_ = depth.Loc("uLightViewProj");
    }
    glUniformMatrix4fv(depthLightViewProj_, 1, GL_FALSE, &lightViewProj[0][0]);
    const auto lightPlanes = FrustumPlanes(lightViewProj);
    for (const Item* it : casters_) {
      const Mesh& mesh = *it->shadowMesh;
      glm::vec3 c = glm::vec3(it->model * glm::vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1));
      glm::vec3 h = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
      glm::mat3 m3(it->model);
      glm::vec3 e = glm::abs(m3[0]) * h.x + glm::abs(m3[1]) * h.y + glm::abs(m3[2]) * h.z;
      if (BoxOutside(lightPlanes, c, e)) continue;
      glUniformMatrix4fv(depthModel_, 1, GL_FALSE, &it->model[0][0]);
      GpuMesh& g = MeshFor(mesh);
      glBindVertexArray(g.vao);
      glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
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
  frameLightViewProj_ = lightViewProj;
  frameEye_ = eye;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex_ : 0);
  glActiveTexture(GL_TEXTURE0);
  DrawItems(opaque_, shadows);
  glFlush();
  EndPass(kOpaque);
  if (sky) DrawSkyBehind();
  glDepthFunc(GL_LESS);
  EndPass(kSky);
  if (!transparent_.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(transparent_, shadows);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  EndPass(kTransparent);
  DrawBillboards(engine, *cam, viewProj);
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
      ProgramFor(present_, kPresentVs, kImageFs, "Present").Use();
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

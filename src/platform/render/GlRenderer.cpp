#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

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

namespace gl {
namespace {

const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel, uViewProj, uLightViewProj;
uniform mat3 uNormalMat;
uniform float uTexScale;
out vec3 vNormal; out vec2 vUv; out vec3 vWorld; out vec4 vLight;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uTexScale;
  vLight = uLightViewProj * w;
  gl_Position = uViewProj * w;
})";

const char* kLitFs = R"(#version 330 core
in vec3 vNormal; in vec2 vUv; in vec3 vWorld; in vec4 vLight;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform vec4 uColor;
uniform vec3 uLightDir, uLightColor, uAmbient, uCamPos, uFogColor;
uniform vec2 uFog;   // start, end; end <= start: no fog
uniform int uUnlit, uShadowOn, uSoft;
uniform float uShadowStrength, uShadowTexel;
out vec4 frag;
float Shadow(float ndl) {
  if (uShadowOn == 0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = max(0.0015 * (1.0 - ndl), 0.0006);
  float s = 0.0;
  if (uSoft == 1) {
    for (int i = -1; i <= 1; i += 2)
      for (int j = -1; j <= 1; j += 2)
        s += texture(uShadow, vec3(p.xy + vec2(i, j) * 0.5 * uShadowTexel, p.z - bias));
    s *= 0.25;
  } else {
    s = texture(uShadow, vec3(p.xy, p.z - bias));
  }
  return mix(1.0 - uShadowStrength, 1.0, s);
}
void main() {
  vec4 base = texture(uTex, vUv) * uColor;
  vec3 c;
  if (uUnlit == 1) {
    c = base.rgb;
  } else {
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, -uLightDir), 0.0);
    vec3 amb = uAmbient * (0.75 + 0.25 * n.y);
    c = base.rgb * (amb + uLightColor * ndl * Shadow(ndl));
  }
  if (uFog.y > uFog.x) {
    float f = clamp((distance(vWorld, uCamPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    c = mix(c, uFogColor, f);
  }
  frag = vec4(c, base.a);
})";

const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel, uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); })";
const char* kDepthFs = R"(#version 330 core
void main() {})";

// A full-screen triangle that looks up the sky along each pixel's view ray.
const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
})";
const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop, uHorizon, uGround, uSunDir, uSunColor;
uniform float uRotation, uCloudiness;
out vec4 frag;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0), b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
  float r = radians(uRotation);
  // The sky turns about the vertical axis; the sun turns with it.
  vec3 rd = vec3(cos(r) * d.x - sin(r) * d.z, d.y, sin(r) * d.x + cos(r) * d.z);
  vec3 c;
  if (d.y >= 0.0) {
    c = mix(uHorizon, uTop, pow(d.y, 0.55));
    vec2 cp = rd.xz / (rd.y + 0.12) * 1.6;
    float cl = Noise(cp) * 0.6 + Noise(cp * 2.3) * 0.4;
    cl = smoothstep(1.0 - uCloudiness, 1.0, cl) * smoothstep(0.0, 0.25, d.y);
    c = mix(c, vec3(1.0), cl * 0.8);
  } else {
    c = mix(uHorizon, uGround, pow(min(-d.y * 4.0, 1.0), 0.6));
  }
  float s = max(dot(rd, uSunDir), 0.0);
  c += uSunColor * (pow(s, 900.0) * 4.0 + pow(s, 12.0) * 0.25);
  frag = vec4(c, 1.0);
})";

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
  frag = vec4(vColor.rgb, vColor.a * a);
})";

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

struct GlRenderer::Item {
  const Mesh* mesh;
  const Material* material;
  glm::mat4 model;
  float distance;
  bool castShadows;
};

GlRenderer::GlRenderer() {
  lit_ = std::make_unique<GlProgram>(kLitVs, kLitFs, "Standard");
  depth_ = std::make_unique<GlProgram>(kDepthVs, kDepthFs, "ShadowDepth");
  sky_ = std::make_unique<GlProgram>(kSkyVs, kSkyFs, "Skybox/Procedural");
  particle_ = std::make_unique<GlProgram>(kParticleVs, kParticleFs, "Particles");
  ok_ = lit_->ok() && depth_->ok() && sky_->ok() && particle_->ok();
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = UploadTexture(1, 1, white, true, false);
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const GLsizei stride = sizeof(float) * 9;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 3));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 5));
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleVbo_);
  FreeTarget(scene_);
  FreeTarget(resolve_);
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
  glBufferData(GL_ARRAY_BUFFER, m.vertices.size() * sizeof(Vertex), m.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, m.indices.size() * sizeof(uint32_t), m.indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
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
  glGenRenderbuffers(1, &t.color);
  glBindRenderbuffer(GL_RENDERBUFFER, t.color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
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
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
}

void GlRenderer::DrawSky(const Material* sky, const Camera& cam, const glm::mat4& viewProj,
                         glm::vec3 sunDir) {
  sky_->Use();
  sky_->Set("uInvViewProj", glm::inverse(viewProj));
  Color top{0.29f, 0.53f, 0.85f, 1}, horizon{0.81f, 0.88f, 0.94f, 1}, ground{0.43f, 0.36f, 0.28f, 1};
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
  sky_->Set("uTop", Rgb(top));
  sky_->Set("uHorizon", Rgb(horizon));
  sky_->Set("uGround", Rgb(ground));
  sky_->Set("uSunDir", sunDir);
  sky_->Set("uSunColor", glm::vec3(1.0f, 0.93f, 0.8f));
  sky_->Set("uRotation", rotation);
  sky_->Set("uCloudiness", cloudiness);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  ++stats_.drawCalls;
}

void GlRenderer::DrawBillboards(Engine& engine, const Camera& cam, const glm::mat4& viewProj) {
  std::vector<Billboard> bbs;
  for (Component* c : engine.components())
    if (auto* src = dynamic_cast<const BillboardSource*>(c))
      if (c->isActiveAndEnabled()) src->CollectBillboards(bbs);
  if (bbs.empty()) return;
  glm::vec3 right = cam.transform().right(), up = cam.transform().up(), eye = cam.transform().position();
  std::sort(bbs.begin(), bbs.end(), [&](const Billboard& a, const Billboard& b) {
    return glm::distance(a.position, eye) > glm::distance(b.position, eye);
  });
  std::vector<float> verts;
  verts.reserve(bbs.size() * 6 * 9);
  auto emit = [&](const Billboard& b) {
    glm::vec3 r = right * (b.size * 0.5f), u = up * (b.size * 0.5f);
    glm::vec3 corner[4] = {b.position - r - u, b.position + r - u, b.position + r + u, b.position - r + u};
    glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
      verts.insert(verts.end(), {corner[i].x, corner[i].y, corner[i].z, uv[i].x, uv[i].y, b.color.r,
                                 b.color.g, b.color.b, b.color.a});
    }
  };
  particle_->Use();
  particle_->Set("uViewProj", viewProj);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  for (bool additive : {false, true}) {
    verts.clear();
    for (auto& b : bbs)
      if (b.additive == additive) emit(b);
    if (verts.empty()) continue;
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(float), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 9));
    ++stats_.drawCalls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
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

void GlRenderer::RenderWorld(Engine& engine, glm::ivec2 drawable) {
  ++frame_;
  stats_ = {};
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
  glm::ivec2 size = glm::max(glm::ivec2(glm::vec2(drawable) * q.renderScale), glm::ivec2(1));
  bool direct = size == drawable && q.msaaSamples == 0;
  if (!direct) {
    EnsureTarget(scene_, size, q.msaaSamples);
    if (q.msaaSamples > 0 && size != drawable) EnsureTarget(resolve_, size, 0);
  }

  glm::mat4 view = cam->viewMatrix(), proj = cam->projectionMatrix(), viewProj = proj * view;
  glm::vec3 eye = cam->transform().position();
  Light* sun = Light::sun();
  glm::vec3 lightDir = sun ? glm::normalize(sun->transform().forward()) : glm::normalize(glm::vec3(0.3f, -1, 0.4f));
  glm::vec3 lightColor = sun ? Rgb(sun->color) * sun->intensity : glm::vec3(0.9f);
  RenderSettings* settings = RenderSettings::current();
  glm::vec3 ambient = settings ? Rgb(settings->ambientLight) : glm::vec3(0.45f, 0.47f, 0.52f);
  std::shared_ptr<Material> skyMat = RenderSettings::skybox();

  // Everything to draw this frame, split into opaque and see-through.
  std::vector<Item> opaque, transparent;
  for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
    if (!r->enabled()) continue;
    auto* f = r->gameObject()->GetComponent<MeshFilter>();
    if (!f) continue;
    auto mesh = f->sharedMesh();
    if (!mesh || mesh->indices.empty()) continue;
    glm::mat4 model = r->transform().localToWorldMatrix();
    glm::vec3 centre = glm::vec3(model * glm::vec4((mesh->boundsMin + mesh->boundsMax) * 0.5f, 1));
    float dist = glm::distance(centre, eye);
    for (auto& m : r->sharedMaterials()) {
      if (!m || m->shaderKind() == ShaderKind::Sky) continue;
      Item it{mesh.get(), m.get(), model, dist, r->castShadows};
      (m->transparent() ? transparent : opaque).push_back(it);
    }
  }

  bool shadows = q.shadowMapSize > 0 && sun && sun->shadows != Light::LightShadows::None;
  glm::mat4 lightViewProj(1);
  if (shadows) {
    EnsureShadowMap(q.shadowMapSize);
    // A box of light space around the stretch of road ahead of the camera.
    const float half = 70;
    glm::vec3 focus = eye + glm::normalize(glm::vec3(cam->transform().forward().x, 0, cam->transform().forward().z) + glm::vec3(1e-4f)) * (half * 0.6f);
    glm::vec3 upHint = std::fabs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 lv = glm::lookAtLH(focus - lightDir * 150.f, focus, upHint);
    // Snapping to whole shadow texels keeps the edges still while the camera moves.
    float texel = 2 * half / q.shadowMapSize;
    glm::vec4 origin = lv * glm::vec4(0, 0, 0, 1);
    glm::vec2 snap = glm::vec2(std::round(origin.x / texel), std::round(origin.y / texel)) * texel -
                     glm::vec2(origin);
    lv = glm::translate(glm::mat4(1), glm::vec3(snap, 0)) * lv;
    lightViewProj = glm::orthoLH_NO(-half, half, -half, half, 1.f, 400.f) * lv;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, q.shadowMapSize, q.shadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    depth_->Use();
    depth_->Set("uLightViewProj", lightViewProj);
    for (auto& it : opaque) {
      if (!it.castShadows) continue;
      depth_->Set("uModel", it.model);
      GpuMesh& g = MeshFor(*it.mesh);
      glBindVertexArray(g.vao);
      glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : scene_.fbo);
  glViewport(0, 0, size.x, size.y);
  // The camera's aspect follows the screen; the render scale only changes the pixel count.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  Color bg = cam->backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  GLbitfield clear = GL_DEPTH_BUFFER_BIT;
  if (cam->clearFlags == Camera::ClearFlags::SolidColor ||
      (cam->clearFlags == Camera::ClearFlags::Skybox && !skyMat))
    clear |= GL_COLOR_BUFFER_BIT;
  if (cam->clearFlags != Camera::ClearFlags::Nothing) glClear(clear);
  if (cam->clearFlags == Camera::ClearFlags::Skybox && skyMat) DrawSky(skyMat.get(), *cam, viewProj, -lightDir);

  lit_->Use();
  lit_->Set("uViewProj", viewProj);
  lit_->Set("uLightViewProj", lightViewProj);
  lit_->Set("uLightDir", lightDir);
  lit_->Set("uLightColor", lightColor);
  lit_->Set("uAmbient", ambient);
  lit_->Set("uCamPos", eye);
  bool fog = settings && settings->fog;
  lit_->Set("uFog", fog ? glm::vec2(settings->fogStartDistance, settings->fogEndDistance) : glm::vec2(0));
  lit_->Set("uFogColor", settings ? Rgb(settings->fogColor) : glm::vec3(0));
  lit_->Set("uTex", 0);
  lit_->Set("uShadow", 1);
  lit_->Set("uShadowOn", shadows ? 1 : 0);
  lit_->Set("uSoft", sun && sun->shadows == Light::LightShadows::Soft ? 1 : 0);
  lit_->Set("uShadowStrength", sun ? sun->shadowStrength : 0.f);
  lit_->Set("uShadowTexel", shadows ? 1.f / q.shadowMapSize : 0.f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex_ : 0);
  glActiveTexture(GL_TEXTURE0);

  auto draw = [&](const Item& it) {
    const Material& m = *it.material;
    lit_->Set("uModel", it.model);
    lit_->Set("uNormalMat", glm::mat3(glm::inverseTranspose(it.model)));
    lit_->Set("uColor", m.color.vec());
    lit_->Set("uTexScale", m.mainTextureScale);
    lit_->Set("uUnlit", m.shaderKind() == ShaderKind::Unlit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture.get()));
    GpuMesh& g = MeshFor(*it.mesh);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += g.count / 3;
  };
  for (auto& it : opaque) draw(it);
  if (!transparent.empty()) {
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (auto& it : transparent) draw(it);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  DrawBillboards(engine, *cam, viewProj);
  glBindVertexArray(0);

  if (!direct) {
    GLuint src = scene_.fbo;
    if (q.msaaSamples > 0 && size != drawable) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
      glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      src = resolve_.fbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                      size == drawable ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, drawable.x, drawable.y);
}

}  // namespace gl

#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Billboard.h"
#include "platform/render/DynamicScale.h"
#include "platform/render/GlUtil.h"
#include "platform/render/ParticlePass.h"

namespace gl {

class Engine;
class Mesh;
class Texture;
class Material;
class Camera;
class TyreMarks;

// Draws the world through the main camera with GL 3.3 core. Needs a current context for its
// whole life. GPU copies of meshes and textures are made on first use and dropped when their
// CPU side has not been drawn for a while.
class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  bool ok() const { return ok_; }
  // Mesa's CPU renderers: every pixel costs CPU time, so the quality level draws fewer.
  bool software() const { return software_; }
  void setSoftware(bool on) { software_ = on; }

  // Draws the 3D view into the default framebuffer of drawableSize pixels, at the quality
  // level's render scale, anti-aliasing and shadows.
  void RenderWorld(Engine& engine, glm::ivec2 drawableSize);
  // The GL texture of a CPU texture, uploaded (again) when needed; white for null.
  GLuint TextureFor(const Texture* t);

  // With dynamicScale on (the window does it), the 3D view's scale follows the frame times fed
  // to NoteFrame: once a second it moves within the quality level's range (its software scale
  // up to its full scale) to hold frameBudgetMs. Off, the level's fixed scale is used, so a
  // screenshot is the same at every run.
  bool dynamicScale = false;
  double frameBudgetMs = 1000.0 / 60.0;
  void NoteFrame(double ms);
  // The scale the last 3D view was drawn at.
  float renderScale() const { return lastScale_; }
  // The last frame time given to NoteFrame, in milliseconds (0 before any).
  double lastFrameMs() const { return dynamic_.lastFrameMs(); }

  struct Stats {
    int drawCalls = 0;
    int triangles = 0;
    int particles = 0;  // live particles drawn
  };
  const Stats& stats() const { return stats_; }

  // With profilePasses on, each pass waits for the driver to finish (glFinish) and its wall
  // time in milliseconds lands here; it slows the frame, so only benchmarks turn it on.
  enum Pass { kCollect, kShadow, kOpaque, kSky, kTransparent, kParticles, kResolve, kPassCount };
  static constexpr const char* kPassNames[kPassCount] = {
      "collect", "shadow", "opaque", "sky", "transparent", "particles", "resolve"};
  using PassTimes = std::array<double, kPassCount>;
  bool profilePasses = false;
  const PassTimes& passTimes() const { return passTimes_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    int64_t lastUsed = 0;
  };
  struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    int64_t lastUsed = 0;
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    glm::ivec2 size{0};
    int samples = 0;
    bool colorIsTexture = false;
  };
  struct Item {
    const Mesh* mesh;
    const Mesh* shadowMesh;  // what the shadow pass draws for it
    const Material* material;
    glm::mat4 model;
    float distance;  // from the camera, for sorting
    bool castShadows;
    bool visible;  // inside the camera's view
  };
  // One build of the lit shader and its uniform locations, looked up once.
  struct Lit {
    std::unique_ptr<GlProgram> program;
    GLint model, normalMat, viewProj, lightViewProj, color, texScale, unlit, lightDir, lightColor,
        ambient, camPos, fog, fogColor, tex, shadow, shadowStrength;
    int64_t boundFrame = -1;  // the frame whose camera and light it was last given
  };
  Lit& LitFor(bool textured, bool shadowed);
  GlProgram& ProgramFor(std::unique_ptr<GlProgram>& p, const char* vs, const char* fs,
                        const char* name);
  Lit MakeLit(bool textured, bool shadowed);
  void Collect(Engine& engine, const glm::mat4& viewProj, glm::vec3 eye);
  void DrawItems(const std::vector<const Item*>& items, bool shadowed);

  GpuMesh& MeshFor(const Mesh& m);
  void EnsureTarget(Target& t, glm::ivec2 size, int samples);
  void FreeTarget(Target& t);
  void EnsureShadowMap(int size);
  // Leaves the sky picture drawn and the 3D view's target unbound; false when there is none.
  bool DrawSkyImage(const Material* sky, const Camera& cam, const glm::mat4& viewProj,
                    glm::vec3 sunDir, glm::ivec2 drawable);
  void DrawSkyBehind();
  void BindLitFrame(Lit& l);
  glm::mat4 frameViewProj_{1}, frameLightViewProj_{1};
  glm::vec3 frameEye_{0};
  void DrawBillboards(Engine& engine, const Camera& cam, const glm::mat4& viewProj);
  void Evict();

  bool ok_ = false;
  bool software_ = false;
  DynamicScale dynamic_;
  float lastScale_ = 1;
  int64_t frame_ = 0;
  Lit lit_[2][2];  // [textured][shadowed]
  std::unique_ptr<GlProgram> depth_, sky_, skyBehind_, particle_, present_;
  GLint depthModel_ = -1, depthLightViewProj_ = -1;
  GLuint noise_ = 0;
  // Kept from frame to frame so drawing allocates nothing once the scene is warm.
  std::vector<Item> items_;
  std::vector<const Item*> opaque_, transparent_, casters_;
  std::vector<const BillboardSource*> billboardSources_;
  std::vector<Billboard> billboards_;
  std::vector<const TyreMarks*> markSources_;
  ParticlePass particlePass_;
  struct FrameLight {
    glm::vec3 dir, color, ambient, fogColor;
    glm::vec2 fog;
    float shadowStrength;
  } light_{};
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  GLuint white_ = 0;
  GLuint emptyVao_ = 0;
  // skyImage_ holds the sky worked out at a fraction of the screen's size.
  Target scene_, resolve_, skyImage_;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  Stats stats_;
  int unflushedTriangles_ = 0;
  PassTimes passTimes_{};
  uint64_t passStart_ = 0;
  void EndPass(Pass p);
};

}  // namespace gl

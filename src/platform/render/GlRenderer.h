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
#include "platform/render/Light.h"
#include "platform/render/ParticlePass.h"
#include "platform/render/ShaderLibrary.h"

namespace gl {

class Engine;
class Mesh;
class Texture;
class Material;
class Camera;
class ContactShadow;
class SnowFall;
class TyreMarks;

// Draws the world through the main camera with GL 3.3 core. Needs a current context for its
// whole life. GPU copies of meshes and textures are made on first use and dropped when their
// CPU side has not been drawn for a while.
class GlRenderer {
 public:
  // Shaders come from shaderDir; a file missing there leaves the renderer not ok.
  explicit GlRenderer(const std::string& shaderDir = ShaderLibrary::DefaultDir());
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  bool ok() const { return ok_; }
  const ShaderLibrary& shaders() const { return shaders_; }
  // Mesa's CPU renderers: every pixel costs CPU time, so the quality level draws fewer.
  bool software() const { return software_; }
  void setSoftware(bool on) {
    software_ = on;
    pairedShadowTaps = on && llvmpipe_;
  }
  // Each pixel takes half the shadow filter's taps and shares them with its neighbour in the
  // row, which takes the other half: the same filter over a pair of pixels for half the
  // fetches. On by default on llvmpipe, where the fetches are much of a shadowed pixel's cost.
  bool pairedShadowTaps = false;

  // Draws the 3D view into the default framebuffer of drawableSize pixels, at the quality
  // level's render scale, anti-aliasing and shadows.
  void RenderWorld(Engine& engine, glm::ivec2 drawableSize);
  // The GL texture of a CPU texture, uploaded (again) when needed; white for null. The lit
  // world samples its textures as srgb (decoded to linear light); the UI as stored.
  GLuint TextureFor(const Texture* t, bool srgb = false);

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
    // The run of `mesh`'s indices this item draws; count 0 draws all of it.
    uint32_t first = 0, count = 0;
    glm::mat4 model;
    float distance;  // from the camera, for sorting
    bool castShadows;
    bool visible;  // inside the camera's view
    // Small and near enough that light worked out per pixel shows on its curves; the ground,
    // the road and the batched scenery are broad and lit per vertex, which on their gentle
    // curves and flat faces looks the same for far less.
    bool closeUp;
    bool broad;  // a layer of ground, drawn after everything that stands on it
    // Its triangles are long beside the fog's depth and it reaches into the fog: fog worked
    // out at its corners would be visibly off in their middles.
    bool fogPerPixel;
    glm::vec3 centre{0}, extent{0};  // its world box, for culling
    // What it casts into the far shadow map, where small props' shadows are a texel or two
    // and not worth their triangles; null casts `shadowMesh` there too.
    const Mesh* farShadowMesh = nullptr;
  };
  // One build of the lit shader and its uniform locations, looked up once.
  struct Lit {
    std::unique_ptr<GlProgram> program;
    GLint model, normalMat, viewProj, shadowMat, shadowOffset, shadowTexel, shadowSpread, color,
        texScale, unlit, lightDir, lightColor, ambient, ambientSky, ambientGround, camPos, fog,
        fogColor, fogHeight, tex, shadow, shadowStrength, skyTop, skyHorizon, skyGround, metallic,
        glossiness, clearCoat, splat, dirt, road, verge, grass, snow, detail;
    int64_t boundFrame = -1;  // the frame whose camera and light it was last given
  };
  // Where light is worked out: per vertex (the cheap levels), per vertex with a ground's
  // detail per pixel, or per pixel. Fog is per vertex on the cheap levels; on the others it is
  // per pixel on the items that need it (Item::fogPerPixel).
  enum class Shading { Vertex, Detail, Pixel };
  // What a surface's colour comes from: its colour alone, its main texture, or a ground splat.
  enum class Surface { Plain, Textured, Terrain };
  // Whether a surface receives the sun's shadow, and through the full or the paired filter.
  enum class Shadowing { None, Full, Paired };
  static Surface SurfaceOf(const Material& m);
  Lit& LitFor(Surface surface, Shadowing shadowing, Shading shading, bool pixelFog, bool glossy);
  GlProgram& ProgramFor(std::unique_ptr<GlProgram>& p, const char* vs, const char* fs,
                        const char* name);
  Lit MakeLit(Surface surface, Shadowing shadowing, Shading shading, bool pixelFog, bool glossy);
  void BindSurface(const Lit& l, const Material& m, Surface surface, Shading shading);
  void Collect(Engine& engine, const glm::mat4& viewProj, glm::vec3 eye);
  void DrawItems(const std::vector<const Item*>& items, bool shadowed, bool pixelLit);

  GpuMesh& MeshFor(const Mesh& m);
  void EnsureTarget(Target& t, glm::ivec2 size, int samples);
  void FreeTarget(Target& t);
  void EnsureShadowMap(int size);
  // Draws the casters into the near and far shadow maps; false when the depth shader is missing.
  bool DrawShadowMaps(int size, const Camera& cam, glm::vec3 eye, Light::LightShadows kind);
  // Metres of the view the near shadow map covers, and the far map's half size.
  static constexpr float kNearShadow = 14, kFarShadow = 70;
  glm::mat4 cascadeViewProj_[2]{glm::mat4(1), glm::mat4(1)};
  // Whether a box lies outside both maps, where no shadow falls; set once the maps are drawn.
  bool OutsideShadowMaps(glm::vec3 centre, glm::vec3 extent) const;
  std::array<glm::vec4, 6> shadowPlanes_[2]{};
  glm::mat4 frameShadow_[2]{glm::mat4(1), glm::mat4(1)};  // world to atlas coordinates
  float shadowOffsets_[2] = {0, 0};                       // metres along the normal
  float shadowSpread_[2] = {1.5f, 1.5f};                  // the filter's step, in texels
  // What the far map was last drawn for: it is kept for a frame while these still hold.
  int64_t farDrawnFrame_ = -10;
  glm::vec3 farDrawnCentre_{0}, farDrawnDir_{0};
  GLint farDrawnFilter_ = 0;
  // How far a shadow's edge spreads on the ground, in metres: a sun a degree wide over a
  // car's body.
  static constexpr float kShadowSoftness = 0.05f;
  // Leaves the sky picture drawn and the 3D view's target unbound; false when there is none.
  bool DrawSkyImage(const Material* sky, const Camera& cam, const glm::mat4& viewProj,
                    glm::vec3 sunDir, glm::ivec2 drawable);
  void DrawSkyBehind();
  void BindLitFrame(Lit& l);
  glm::mat4 frameViewProj_{1};
  glm::vec3 frameEye_{0};
  void DrawBillboards(Engine& engine, const Camera& cam, const glm::mat4& viewProj);
  // The soft patches under cars, all in one draw, after the opaque world.
  void DrawContactShadows(const glm::mat4& viewProj);
  void DrawSnow(const SnowFall& snow, const Camera& cam, const glm::mat4& viewProj);
  void Evict();

  ShaderLibrary shaders_;
  bool ok_ = false;
  bool software_ = false;
  bool llvmpipe_ = false;
  DynamicScale dynamic_;
  float lastScale_ = 1;
  int64_t frame_ = 0;
  Lit lit_[3][3][3][2][2];  // [surface][shadowing][shading][pixel fog][glossy]
  std::unique_ptr<GlProgram> depth_, sky_, skyBehind_, particle_, present_, contactShadow_, snow_;
  GLint depthModel_ = -1, depthLightViewProj_ = -1;
  GLuint noise_ = 0;
  // Kept from frame to frame so drawing allocates nothing once the scene is warm.
  std::vector<Item> items_;
  std::vector<const Item*> opaque_, transparent_, casters_;
  std::vector<const BillboardSource*> billboardSources_;
  std::vector<const ContactShadow*> contactShadows_;
  std::vector<float> contactVerts_;
  GLuint contactVao_ = 0, contactVbo_ = 0;
  const SnowFall* snowFall_ = nullptr;  // the scene's first, this frame
  GLuint snowVao_ = 0, snowVbo_ = 0;
  int snowFlakes_ = 0;  // how many flakes the buffer holds
  std::vector<Billboard> billboards_;
  std::vector<const TyreMarks*> markSources_;
  ParticlePass particlePass_;
  // The frame's light, every colour linear.
  struct FrameLight {
    glm::vec3 dir, color, ambient, ambientSky, ambientGround, fogColor;
    glm::vec3 skyTop, skyHorizon, skyGround;  // what glossy surfaces mirror
    glm::vec2 fog;
    glm::vec3 fogHeight;  // world height, falloff (m), extra thickness (0: none)
    float shadowStrength;
  } light_{};
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;  // by texture id * 2 + srgb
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

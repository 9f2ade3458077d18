#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/GlUtil.h"

namespace gl {

class Engine;
class Mesh;
class Texture;
class Material;
class Camera;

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

  // Draws the 3D view into the default framebuffer of drawableSize pixels, at the quality
  // level's render scale, anti-aliasing and shadows.
  void RenderWorld(Engine& engine, glm::ivec2 drawableSize);
  // The GL texture of a CPU texture, uploaded (again) when needed; white for null.
  GLuint TextureFor(const Texture* t);

  struct Stats {
    int drawCalls = 0;
    int triangles = 0;
  };
  const Stats& stats() const { return stats_; }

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
  struct Item;

  GpuMesh& MeshFor(const Mesh& m);
  void EnsureTarget(Target& t, glm::ivec2 size, int samples);
  void FreeTarget(Target& t);
  void EnsureShadowMap(int size);
  void DrawSky(const Material* sky, const Camera& cam, const glm::mat4& viewProj, glm::vec3 sunDir);
  void DrawBillboards(Engine& engine, const Camera& cam, const glm::mat4& viewProj);
  void Evict();

  bool ok_ = false;
  int64_t frame_ = 0;
  std::unique_ptr<GlProgram> lit_, depth_, sky_, particle_;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  GLuint white_ = 0;
  GLuint emptyVao_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0;
  Target scene_, resolve_;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  Stats stats_;
};

}  // namespace gl

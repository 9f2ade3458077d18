#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/Billboard.h"

namespace gl {

class GlProgram;
class TyreMarks;

// The effects layer of the 3D view, drawn after the world: the tyre marks of every car as one
// call, then every particle of every emitter as another, back to front. Particles blend
// premultiplied, so glowing (additive) and smoky (alpha) ones sort and draw together.
class ParticlePass {
 public:
  ParticlePass() = default;
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  struct Frame {
    glm::mat4 viewProj;
    glm::vec3 eye, right, up;
  };
  // Draws with the particle program (bound here); billboards are sorted in place. Returns the
  // draw calls made.
  int Draw(GlProgram& program, const Frame& f, std::vector<Billboard>& billboards,
           const std::vector<const TyreMarks*>& marks);

 private:
  void Ready();
  void Submit(size_t floats);

  GLuint vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
  // Kept from frame to frame so drawing allocates nothing once the race is warm.
  std::vector<float> verts_;
};

}  // namespace gl

#include "platform/render/ParticlePass.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>

#include "platform/render/GlUtil.h"
#include "platform/render/TyreMarks.h"

namespace gl {
namespace {
constexpr int kFloats = 9;  // position, uv, premultiplied colour

void Vertex(std::vector<float>& v, glm::vec3 p, glm::vec2 uv, glm::vec4 c) {
  v.insert(v.end(), {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
}
}  // namespace

ParticlePass::~ParticlePass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

void ParticlePass::Ready() {
  if (vao_) return;
  MakeFloatVertexArray(vao_, vbo_, {{0, 3}, {2, 2}, {3, 4}});
}

void ParticlePass::Submit(size_t floats) {
  size_t bytes = floats * sizeof(float);
  // The buffer only grows; each frame refills it.
  if (bytes > capacity_) {
    capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), verts_.data());
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(floats / kFloats));
}

int ParticlePass::Draw(GlProgram& program, const Frame& f, std::vector<Billboard>& billboards,
                       const std::vector<const TyreMarks*>& marks) {
  int calls = 0;
  Ready();
  program.Use();
  program.Set("uViewProj", f.viewProj);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);

  verts_.clear();
  for (const TyreMarks* m : marks) {
    for (const TyreMarks::Quad& q : m->quads()) {
      float a = m->color.a * m->Opacity(q);
      if (a <= 0.004f) continue;
      glm::vec4 c(m->color.r * a, m->color.g * a, m->color.b * a, a);
      // Across the stroke the shader's round fall-off softens both edges; along it, none.
      const glm::vec2 uv[4] = {{0, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0.5f}};
      for (int i : {0, 1, 2, 0, 2, 3}) Vertex(verts_, q.corners[size_t(i)], uv[i], c);
    }
  }
  if (!verts_.empty()) {
    // Pulled toward the camera in depth as well as lifted: a quad that chords a crest of the
    // ground would otherwise sink into it in patches.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -2.f);
    Submit(verts_.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    ++calls;
  }

  verts_.clear();
  std::sort(billboards.begin(), billboards.end(), [&](const Billboard& a, const Billboard& b) {
    return glm::distance2(a.position, f.eye) > glm::distance2(b.position, f.eye);
  });
  for (const Billboard& b : billboards) {
    // A particle right at the lens would fill the screen with one flat blot: it fades out
    // over the last couple of metres instead.
    float near = std::clamp((glm::distance(b.position, f.eye) - 0.6f) / 2.f, 0.f, 1.f);
    float a = b.color.a * near;
    if (a <= 0.004f) continue;
    // Premultiplied: a glowing particle adds its light and covers nothing behind it.
    glm::vec4 c(b.color.r * a, b.color.g * a, b.color.b * a, b.additive ? 0.f : a);
    glm::vec3 r = f.right * (b.size * 0.5f), u = f.up * (b.size * 0.5f);
    const glm::vec3 corner[4] = {b.position - r - u, b.position + r - u, b.position + r + u,
                                 b.position - r + u};
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i : {0, 1, 2, 0, 2, 3}) Vertex(verts_, corner[i], uv[i], c);
  }
  if (!verts_.empty()) {
    Submit(verts_.size());
    ++calls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return calls;
}

}  // namespace gl

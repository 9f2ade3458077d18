#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <initializer_list>
#include <string>
#include <unordered_map>

namespace gl {

// A linked GL program with its uniform locations looked up once.
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const char* vertexSource, const char* fragmentSource, const char* name);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  bool ok() const { return id_ != 0; }
  void Use() const;
  GLint Loc(const char* uniform);
  void Set(const char* u, int v) { glUniform1i(Loc(u), v); }
  void Set(const char* u, float v) { glUniform1f(Loc(u), v); }
  void Set(const char* u, const glm::vec2& v) { glUniform2fv(Loc(u), 1, &v.x); }
  void Set(const char* u, const glm::vec3& v) { glUniform3fv(Loc(u), 1, &v.x); }
  void Set(const char* u, const glm::vec4& v) { glUniform4fv(Loc(u), 1, &v.x); }
  void Set(const char* u, const glm::mat3& m) { glUniformMatrix3fv(Loc(u), 1, GL_FALSE, &m[0][0]); }
  void Set(const char* u, const glm::mat4& m) { glUniformMatrix4fv(Loc(u), 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locs_;
};

// Uploads RGBA8 pixels into a new texture (bottom row first); linear filtering with mipmaps.
// An srgb texture holds gamma-encoded colours that the sampler hands a shader as linear light.
GLuint UploadTexture(int width, int height, const void* rgba, bool repeat, bool mipmaps,
                     bool srgb = false);

// One attribute of a vertex made of floats only: the shader's location and how many floats.
struct FloatAttribute {
  GLuint location;
  int floats;
};

// Makes a vertex array and its buffer, whose vertices are the given attributes' floats one
// after another; both are left bound.
void MakeFloatVertexArray(GLuint& vao, GLuint& vbo, std::initializer_list<FloatAttribute> layout);

}  // namespace gl

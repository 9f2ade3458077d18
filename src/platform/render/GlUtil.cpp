#include "platform/render/GlUtil.h"

#include <vector>

#include "platform/core/Log.h"

namespace gl {
namespace {
GLuint Compile(GLenum kind, const char* src, const char* name) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    Log::Error(std::string("Shader ") + name + " does not compile: " + buf);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlProgram::GlProgram(const char* vs, const char* fs, const char* name) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, v);
  glAttachShader(id_, f);
  glBindAttribLocation(id_, 0, "aPos");
  glBindAttribLocation(id_, 1, "aNormal");
  glBindAttribLocation(id_, 2, "aUv");
  glBindAttribLocation(id_, 3, "aColor");
  glLinkProgram(id_);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(id_, sizeof buf, nullptr, buf);
    Log::Error(std::string("Shader ") + name + " does not link: " + buf);
    glDeleteProgram(id_);
    id_ = 0;
  }
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

void GlProgram::Use() const { glUseProgram(id_); }

GLint GlProgram::Loc(const char* u) {
  auto it = locs_.find(u);
  if (it != locs_.end()) return it->second;
  GLint l = glGetUniformLocation(id_, u);
  locs_.emplace(u, l);
  return l;
}

GLuint UploadTexture(int w, int h, const void* rgba, bool repeat, bool mipmaps) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    // One mip level a pixel: trilinear costs a software renderer twice the fetches for a
    // difference no one sees on noise and stripes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return t;
}

}  // namespace gl

/*
 * Turns shader source into linked GL programs, uploads RGBA bytes as 2D textures, and builds
 * vertex arrays of packed floats. Every call here needs a current GL context, the program's
 * destructor included. Shader failures are logged and show up as a zero id, not as an exception.
 * The texture and vertex array helpers hand back raw GL names, which the caller must delete, and
 * leave what they made bound.
 */
#include "platform/render/GlUtil.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"

namespace gl {
namespace {
// Gives 0 on failure, after logging the driver's message cut to the buffer's 2048 bytes.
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
  // Both stages are compiled before this test, so one run logs the errors of both. Whichever did
  // compile is deleted here.
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, v);
  glAttachShader(id_, f);
  // Attribute locations take effect at link time, so these calls must come before glLinkProgram.
  glBindAttribLocation(id_, 0, "aPos");
  glBindAttribLocation(id_, 1, "aNormal");
  glBindAttribLocation(id_, 2, "aUv");
  glBindAttribLocation(id_, 3, "aColor");
  glBindAttribLocation(id_, 4, "aOcclusion");
  glLinkProgram(id_);
  // Attached shaders are only marked for deletion here; GL frees them when the program goes.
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
  // A uniform the linker dropped gives -1, which is cached too, so GL is asked once per name.
  locs_.emplace(u, l);
  return l;
}

// With mipmaps on, rgba must point to w * h * 4 readable bytes, since the smaller levels are
// computed from it.
GLuint UploadTexture(int w, int h, const void* rgba, bool repeat, bool mipmaps, bool srgb) {
  const GLint format = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    // The chain is averaged here: glGenerateMipmap on a software renderer first compiles a blit
    // shader, a tenth of a second of start-up for a few kilobytes of texture.
    std::vector<uint8_t> level(static_cast<const uint8_t*>(rgba), static_cast<const uint8_t*>(rgba) + size_t(w) * h * 4);
    std::vector<uint8_t> next;
    int lw = w, lh = h;
    // Runs until both sides are 1, as the mipmap filter needs the full chain: 4x1 gives 2x1, then
    // 1x1.
    for (int mip = 1; lw > 1 || lh > 1; ++mip) {
      int nw = std::max(1, lw / 2), nh = std::max(1, lh / 2);
      next.assign(size_t(nw) * nh * 4, 0);
      for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
          for (int c = 0; c < 4; ++c) {
            // The clamp matters once a side is down to 1: both samples then read the same row or
            // column.
            int x0 = std::min(2 * x, lw - 1), x1 = std::min(2 * x + 1, lw - 1);
            int y0 = std::min(2 * y, lh - 1), y1 = std::min(2 * y + 1, lh - 1);
            int sum = level[(size_t(y0) * lw + x0) * 4 + c] + level[(size_t(y0) * lw + x1) * 4 + c] +
                      level[(size_t(y1) * lw + x0) * 4 + c] + level[(size_t(y1) * lw + x1) * 4 + c];
            // Adding 2 rounds to nearest: a sum of 2 gives 1, and the largest, 1020, still gives
            // 255.
            next[(size_t(y) * nw + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
          }
      glTexImage2D(GL_TEXTURE_2D, mip, format, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
      level.swap(next);
      lw = nw;
      lh = nh;
    }
    // One mip level a pixel: trilinear costs a software renderer twice the fetches for a
    // difference no one sees on noise and stripes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  } else {
    // GL's default minifying filter expects mipmaps; without this the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return t;
}

void MakeFloatVertexArray(GLuint& vao, GLuint& vbo, std::initializer_list<FloatAttribute> layout) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  GLsizei stride = 0;
  // Every attribute pointer needs the whole vertex's size, so it is summed first: 3 and 2 floats
  // give a stride of 20 and offsets 0 and 12.
  for (const FloatAttribute& a : layout) stride += GLsizei(sizeof(float)) * a.floats;
  size_t offset = 0;
  for (const FloatAttribute& a : layout) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.floats, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset));
    offset += sizeof(float) * a.floats;
  }
}

}  // namespace gl

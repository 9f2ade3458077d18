#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gl {

class GlProgram;

// The GLSL files under a folder (the build's assets/shaders/), read once at renderer start.
// A file may pull in another with a line `#include "lighting.glsl"`, resolved in the same
// folder, each file once per shader. The driver is handed the prelude (the version line; a
// browser build puts its ES version and precision lines there instead), one #define a line for
// the build asked for, then the file.
class ShaderLibrary {
 public:
  static constexpr const char* kDesktopPrelude = "#version 330 core\n";
  // WebGL2's GLSL ES 3.00: a fragment shader has no default float precision, and no sampler
  // of shadow maps has one at all.
  static constexpr const char* kEsPrelude =
      "#version 300 es\nprecision highp float;\nprecision highp int;\n"
      "precision highp sampler2DShadow;\n";
#ifdef __EMSCRIPTEN__
  static constexpr const char* kBuildPrelude = kEsPrelude;
#else
  static constexpr const char* kBuildPrelude = kDesktopPrelude;
#endif
  // The shader folder of the assets the build was configured with.
  static std::string DefaultDir();

  explicit ShaderLibrary(std::string dir = DefaultDir(), std::string prelude = kBuildPrelude);
  // Reads the files with their includes; false, with a log line naming each file that is
  // missing or broken, when any of them cannot be used.
  bool Load(const std::vector<std::string>& files);
  // What the driver compiles for a loaded file; empty for a file that did not load.
  std::string Source(const std::string& file, const std::vector<std::string>& defines = {}) const;
  // A program of two loaded files; one that is not ok (logged) when either did not load or
  // does not compile.
  std::unique_ptr<GlProgram> Program(const std::string& vertexFile, const std::string& fragmentFile,
                                     const std::vector<std::string>& defines,
                                     const std::string& name) const;
  const std::string& dir() const { return dir_; }

 private:
  bool Expand(const std::string& file, const std::string& from, std::vector<std::string>& seen,
              std::string& out) const;
  std::string dir_, prelude_;
  std::map<std::string, std::string> sources_;  // by file name, includes already in place
};

}  // namespace gl

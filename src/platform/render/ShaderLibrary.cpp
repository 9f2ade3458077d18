/*
 * Reads GLSL files into memory with their includes expanded in place, then builds programs from
 * that text without going back to the disk. Load has to run first: it expands each file into
 * sources_, from which Source assembles the full text and Program compiles a pair. Failures are
 * logged and show as false, an empty string or a program that is not ok.
 */
#include "platform/render/ShaderLibrary.h"

#include <algorithm>
#include <sstream>

#include "platform/core/AssetFolder.h"
#include "platform/core/Log.h"
#include "platform/render/GlUtil.h"

namespace gl {

std::string ShaderLibrary::DefaultDir() { return FindAssetDir() + "/shaders"; }

ShaderLibrary::ShaderLibrary(std::string dir, std::string prelude)
    : dir_(std::move(dir)), prelude_(std::move(prelude)) {}

bool ShaderLibrary::Expand(const std::string& file, const std::string& from,
                           std::vector<std::string>& seen, std::string& out) const {
  // An include met a second time (a shared file two others pull in, or a loop) adds nothing.
  if (std::find(seen.begin(), seen.end(), file) != seen.end()) return true;
  // Marked before its own includes are followed, so a loop from a to b and back to a ends at the
  // second a.
  seen.push_back(file);
  std::optional<std::string> text = ReadWholeFile(dir_ + "/" + file);
  if (!text) {
    Log::Error("Shader file " + dir_ + "/" + file + " cannot be read" +
               (from.empty() ? std::string() : " (included from " + from + ")"));
    return false;
  }
  std::istringstream in(*text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    size_t start = line.find_first_not_of(" \t");
    // Only blanks may stand before the directive; a line such as "// #include" is passed through
    // as text.
    if (start == std::string::npos || line.compare(start, 8, "#include") != 0) {
      out += line;
      out += '\n';
      continue;
    }
    // The name lies between the first and the last quote. A line with a single quote finds the
    // same one twice and is refused.
    size_t open = line.find('"', start + 8), close = line.rfind('"');
    if (open == std::string::npos || close == open) {
      Log::Error("Shader file " + dir_ + "/" + file + " line " + std::to_string(number) +
                 ": #include wants a file name in double quotes");
      return false;
    }
    // The included text lands exactly where its line stood, so what it declares is ready for the
    // lines after it.
    if (!Expand(line.substr(open + 1, close - open - 1), file, seen, out)) return false;
  }
  return true;
}

bool ShaderLibrary::Load(const std::vector<std::string>& files) {
  bool ok = true;
  for (const std::string& f : files) {
    std::string text;
    // Fresh for each file, so two shaders that share an include both get its text.
    std::vector<std::string> seen;
    if (Expand(f, "", seen, text))
      sources_[f] = std::move(text);
    else
      ok = false;
  }
  // A failed file does not stop the others, so one call logs trouble in each of them. Text kept
  // from an earlier load of that file stays.
  return ok;
}

std::string ShaderLibrary::Source(const std::string& file,
                                  const std::vector<std::string>& defines) const {
  auto it = sources_.find(file);
  if (it == sources_.end()) return {};
  // The prelude goes first because GLSL wants its version line before the rest. A define of
  // "SAMPLES 4" becomes the line "#define SAMPLES 4".
  std::string s = prelude_;
  for (const std::string& d : defines) s += "#define " + d + "\n";
  return s + it->second;
}

std::unique_ptr<GlProgram> ShaderLibrary::Program(const std::string& vertexFile,
                                                  const std::string& fragmentFile,
                                                  const std::vector<std::string>& defines,
                                                  const std::string& name) const {
  std::string vs = Source(vertexFile, defines), fs = Source(fragmentFile, defines);
  if (vs.empty() || fs.empty()) {
    Log::Error("Shader " + name + " has no source: " + (vs.empty() ? vertexFile : fragmentFile) +
               " was not loaded from " + dir_);
    // Never null, so callers ask the program whether it is ok instead of testing the pointer.
    return std::make_unique<GlProgram>();
  }
  return std::make_unique<GlProgram>(vs.c_str(), fs.c_str(), name.c_str());
}

}  // namespace gl

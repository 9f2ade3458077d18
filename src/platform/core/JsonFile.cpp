#include "platform/core/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace gl {

int JsonNestingDepth(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (inString) {
      if (ch == '\\')
        ++i;
      else if (ch == '"')
        inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return deepest;
}

std::optional<Json> ParseJsonText(const std::string& text, const std::string& name) {
  // Every reader that walks a tree recurses, so a file nested deeper than any real data stops
  // here rather than running the stack out further on.
  if (int depth = JsonNestingDepth(text); depth > kMaxJsonDepth) {
    Log::Error(name + ": nested " + std::to_string(depth) + " levels deep, more than the " +
               std::to_string(kMaxJsonDepth) + " allowed");
    return std::nullopt;
  }
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    // Besides syntax errors the parser throws for numbers beyond a double's range.
    Log::Error(name + ": not valid JSON (" + e.what() + ")");
  }
  return std::nullopt;
}

std::optional<Json> ParseJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error(path + ": cannot be read");
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseJsonText(ss.str(), path);
}

}  // namespace gl

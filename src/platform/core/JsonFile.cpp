#include "platform/core/JsonFile.h"

#include <algorithm>

#include "platform/core/AssetFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace gl {

int JsonNestingDepth(const std::string& text) { return ScanJsonShape(text).depth; }

JsonShape ScanJsonShape(const std::string& text) {
  JsonShape shape;
  int depth = 0;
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
      shape.depth = std::max(shape.depth, ++depth);
    } else if (ch == ']' || ch == '}') {
      --depth;
    } else if (ch == ':') {
      // Outside strings every ':' of a well-formed text ends one key; a malformed text fails
      // its parse anyway, so the count need not be exact for it.
      ++shape.keys;
    }
  }
  return shape;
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
    // A name saved in another encoding would otherwise make the parser refuse the whole file.
    if (!IsValidUtf8(text)) return Json::parse(RepairUtf8(text, name));
    return Json::parse(text);
  } catch (const Json::exception& e) {
    // Besides syntax errors the parser throws for numbers beyond a double's range.
    Log::Error(name + ": not valid JSON (" + e.what() + ")");
  }
  return std::nullopt;
}

std::optional<Json> ParseJsonFile(const std::string& path) {
  std::optional<std::string> text = ReadWholeFile(path);
  if (!text) {
    Log::Error(path + ": cannot be read");
    return std::nullopt;
  }
  return ParseJsonText(*text, path);
}

}  // namespace gl

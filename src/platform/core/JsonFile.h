#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "platform/core/Json.h"

namespace gl {

// Deeper than any scene, template or setting the game writes; the readers recurse per level.
constexpr int kMaxJsonDepth = 96;
// The deepest nesting of lists and objects in a JSON text, counted without parsing it.
int JsonNestingDepth(const std::string& text);
// That depth and the number of keys of all its objects, in one pass without parsing.
struct JsonShape {
  int depth = 0;
  size_t keys = 0;
};
JsonShape ScanJsonShape(const std::string& text);
// Reads a JSON file; on failure (bad syntax, a number out of range, nesting deeper than
// kMaxJsonDepth) logs "FILE: what was wrong" and returns nothing.
std::optional<Json> ParseJsonFile(const std::string& path);
std::optional<Json> ParseJsonText(const std::string& text, const std::string& name);

}  // namespace gl

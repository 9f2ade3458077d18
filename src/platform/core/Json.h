#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace gl {
// Ordered so that files and dumps keep fields in declaration order.
using Json = nlohmann::ordered_json;

// Every writer goes through here: text that is not valid UTF-8 comes out with U+FFFD in place
// of the bad bytes, where a plain dump would throw and end the run.
inline std::string DumpJson(const Json& j, int indent = -1) {
  return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}
}  // namespace gl

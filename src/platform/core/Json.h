#pragma once
#include <nlohmann/json.hpp>

namespace gl {
// Ordered so that files and dumps keep fields in declaration order.
using Json = nlohmann::ordered_json;
}  // namespace gl

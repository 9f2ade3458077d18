#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace gl {

// Text in the engine is UTF-8. Bytes that are not (a name stored by an older build, a file saved
// in another encoding) would make every JSON writer refuse the text, so readers repair it here.

bool IsValidUtf8(std::string_view text);

// The text with each byte that does not begin or continue a well-formed character replaced by
// U+FFFD. Valid text comes back unchanged.
std::string RepairUtf8(std::string_view text);

// RepairUtf8 that logs one warning naming `what` (a key, a file) when anything was replaced.
std::string RepairUtf8(std::string_view text, const std::string& what);

// Characters (code points), not bytes: what a player counts in a name.
size_t Utf8Length(std::string_view text);

// The first `maxChars` characters of valid text, never ending inside one.
std::string Utf8Prefix(std::string_view text, size_t maxChars);

}  // namespace gl

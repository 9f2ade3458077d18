/*
 * Checks, repairs, measures and cuts UTF-8 text. The public functions share one walk: CharLength
 * gives the byte count of a character, or 0 for a bad byte, which is then stepped over alone so
 * the walk keeps advancing.
 */
#include "platform/core/Utf8.h"

#include "platform/core/Log.h"

namespace gl {
namespace {

// The length of the well-formed character that starts at `i`, or 0 when the byte there starts
// none: overlong forms, surrogates and code points past U+10FFFF count as malformed.
size_t CharLength(std::string_view s, size_t i) {
  auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = at(i);
  if (b < 0x80) return 1;
  size_t n;
  // Only the second byte's range depends on the lead byte: E0 80 would be overlong and ED A0 a
  // surrogate, so both are refused.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // Must precede the reads below; a character cut off by the end of the text counts as malformed.
  if (i + n > s.size()) return 0;
  if (at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  return n;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t n = CharLength(text, i);
    if (!n) return false;
    i += n;
  }
  return true;
}

std::string RepairUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t n = CharLength(text, i);
    if (n) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out.append(kReplacement);
      // One byte at a time: a lone E2 82 becomes two replacement characters.
      ++i;
    }
  }
  return out;
}

std::string RepairUtf8(std::string_view text, const std::string& what) {
  if (IsValidUtf8(text)) return std::string(text);
  Log::Warning(what + ": text is not valid UTF-8; the bad bytes read as \"\xEF\xBF\xBD\"");
  return RepairUtf8(text);
}

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    size_t n = CharLength(text, i);
    // A bad byte counts as one character, matching the length of the repaired text.
    i += n ? n : 1;
  }
  return count;
}

std::string Utf8Prefix(std::string_view text, size_t maxChars) {
  size_t i = 0;
  for (size_t count = 0; i < text.size() && count < maxChars; ++count) {
    size_t n = CharLength(text, i);
    i += n ? n : 1;
  }
  // With C3 A9 61 and maxChars 1, i stops at 2, keeping both bytes of the first character.
  return std::string(text.substr(0, i));
}

}  // namespace gl

/*
 * Keeps the newest transcript lines in a fixed ring of character buffers, overwriting the oldest
 * once it is full. Record advances the write slot, and line() works back from it to find the
 * oldest.
 */
#include "platform/core/TranscriptTail.h"

#include <algorithm>
#include <cstring>

namespace gl {
namespace {
struct Ring {
  bool on = false;
  int next = 0;  // the slot the next line goes to
  int filled = 0;
  char lines[TranscriptTail::kLines][TranscriptTail::kLineBytes] = {};
};
Ring g_ring;
}  // namespace

void TranscriptTail::Keep(bool on) { g_ring.on = on; }
bool TranscriptTail::kept() { return g_ring.on; }

void TranscriptTail::Record(const std::string& line) {
  if (!g_ring.on) return;
  // One byte is reserved for the terminator, so at most 399 are copied.
  size_t n = std::min(line.size(), size_t(kLineBytes - 1));
  std::memcpy(g_ring.lines[g_ring.next], line.data(), n);
  g_ring.lines[g_ring.next][n] = '\0';
  g_ring.next = (g_ring.next + 1) % kLines;
  g_ring.filled = std::min(g_ring.filled + 1, kLines);
}

void TranscriptTail::Clear() {
  g_ring.next = 0;
  g_ring.filled = 0;
}

int TranscriptTail::count() { return g_ring.filled; }

const char* TranscriptTail::line(int i) {
  // Adding kLines avoids a negative remainder: next 5 with 48 filled gives slot 5.
  int oldest = (g_ring.next - g_ring.filled + kLines) % kLines;
  return g_ring.lines[(oldest + i) % kLines];
}

}  // namespace gl

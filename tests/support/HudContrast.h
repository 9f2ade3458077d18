#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gl {
class Engine;
class WindowHost;
}  // namespace gl

// Relative luminance of an sRGB colour (0 black .. 1 white), as the WCAG contrast ratio has it.
double RelativeLuminance(int r, int g, int b);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(double luminanceA, double luminanceB);

// Text needs 4.5:1 against what lies behind it; text this many screen pixels tall and up
// (18 pt), icons and the edges of controls need 3:1. The HUD draws in a bold face, which would
// count as large from 14 pt; the plain face's threshold keeps the check on the safe side.
constexpr int kLargeTextPx = 24;
constexpr double kTextContrast = 4.5, kLargeContrast = 3.0;

// Measures every HUD element of the frame the engine is in, drawn by the host, against what lies
// right behind it, and returns one line per element that falls short:
// - a label's or an icon's glyphs (found by drawing it once more in a marker colour) against the
//   pixels two pixels out from them: its outline, its backing, its face or the scenery, past the
//   glyphs' smoothed edge;
// - a control lying on the scenery (a pedal, the pause button) by its edge or its face against
//   the scenery just outside it, so the player sees where to press (on a panel or a shade its
//   caption tells it);
// - a map's lines and dots against the pixels drawn under them without the map.
// Each is judged by the worst tenth of its samples, so a stray blended pixel does not decide it.
// Draws a few dozen frames but advances no game time.
struct HudContrastReport {
  std::vector<std::string> checked;   // the path of every element measured
  std::vector<std::string> problems;  // "<path> <what>: 1.4:1 against what lies behind it ..."
};
HudContrastReport CheckHudContrast(gl::WindowHost& host, gl::Engine& engine);

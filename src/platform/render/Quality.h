#pragma once

namespace gl {

// What a quality level (QualitySettings) costs the renderer.
struct QualityProfile {
  float renderScale;  // of the window's pixels for the 3D view; the UI stays sharp
  int shadowMapSize;  // 0: no shadows
  int msaaSamples;    // 0: none
};

QualityProfile QualityProfileFor(int level);

}  // namespace gl

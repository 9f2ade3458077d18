#pragma once

namespace gl {

// What a quality level (QualitySettings) costs the renderer.
struct QualityProfile {
  float renderScale;  // of the window's pixels for the 3D view; the UI stays sharp
  // The same on a software renderer (Mesa's llvmpipe), which pays for every pixel on the CPU:
  // a smaller view scaled up keeps the frame rate where a full one would halve it.
  float softwareRenderScale;
  int shadowMapSize;  // 0: no shadows
  int msaaSamples;    // 0: none
  // Light worked out per pixel from the interpolated normal (smooth meshes shade smoothly);
  // off, per vertex, which costs a software renderer far less.
  bool pixelLighting;
  // Multiplies every model's lodDistance: the cheap levels swap to the light meshes nearer.
  float lodScale;
};

QualityProfile QualityProfileFor(int level);

}  // namespace gl

namespace gl {

// What a quality level spends on effects. Bursts (the nitro flame) may fill the whole particle
// budget; the continuous effects (dust, spray, exhaust) stop at three quarters of it so a burst
// always has room.
struct EffectsProfile {
  int particleBudget;  // live particles of all emitters at once
  float effectRate;    // share of the wheels' and exhausts' full emission rates
  bool tyreMarks;
};

EffectsProfile EffectsProfileFor(int level);

}  // namespace gl

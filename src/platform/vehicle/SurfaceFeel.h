#pragma once
#include "platform/physics/Collider.h"

namespace gl {

// How a surface treats a car, each a share of what the car does on a sealed road: the pull
// the tyres put down, the braking they hold, the cornering grip (the rear's against the
// front's: below 1 the tail steps out first), and the rolling drag in m/s^2 that soft or rough
// ground adds. Every road is faster than the ground beside it on the same track, so leaving the
// road costs time: less pull, less grip and a drag that a car at full throttle feels; a lap
// driven 15 m wide of the road comes 3 to 8 s slower (bench_playability's key scripts). Open
// snow drags as loose dirt does and brakes far worse, but corners not far below the snow road:
// a car whose rear wheels slide off the road should not lose its tail at once and spin.
struct SurfaceFeel {
  float traction = 1;
  float braking = 1;
  float cornering = 1;
  float rearCornering = 1;
  float rollingDrag = 0.1f;
};

// The feel of each surface. The off-road ones take their cornering from the car's own tuning
// (VehicleController::dirtGrip, snowGrip); the roads' are fixed here.
inline SurfaceFeel FeelOf(SurfaceType s, float dirtGrip, float snowGrip) {
  switch (s) {
    case SurfaceType::Road:
      return {1.f, 1.f, 1.f, 1.f, 0.1f};
    case SurfaceType::DirtRoad:
      return {0.95f, 0.88f, 0.92f, 0.97f, 0.15f};
    case SurfaceType::Gravel:
      return {0.9f, 0.8f, 0.86f, 0.95f, 0.25f};
    case SurfaceType::SnowRoad:
      return {0.8f, 0.55f, 0.7f, 0.88f, 0.2f};
    case SurfaceType::Dirt:
      return {0.9f, 0.66f, dirtGrip * 0.9f, 0.95f, 0.3f};
    case SurfaceType::Snow:
      return {0.8f, 0.42f, snowGrip * 1.3f, 0.9f, 0.3f};
  }
  return {};
}

}  // namespace gl

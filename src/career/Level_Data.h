#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"

// One career level as the level scene authors it.
struct Level_Data {
  // The level's content: course markers, props, the finish trigger and the autopilot's path.
  gl::Ref<gl::GameObject> LevelObject;
  // Where the player's car starts, facing the way it should go.
  gl::Ref<gl::GameObject> SpawnPoint;
  // The time limit in seconds; the level timer counts it down in place.
  float LevelTime = 0;
  // Seconds added to LevelTime when the level is dressed in snow: the car grips less there and
  // the same course takes longer, so one limit cannot be fair in both sceneries.
  float SnowAllowance = 0;
  // The level's own ground and props for each terrain mode, inside LevelObject: its course worn
  // into the ground, the trees beside it. Either may be empty.
  gl::Ref<gl::GameObject> DirtDressing;
  gl::Ref<gl::GameObject> SnowDressing;

  // Longer than any course needs; past it the timer's minutes would not fit its text.
  static constexpr float kLongestTime = 24 * 3600;

  void Reflect(gl::Reflector& r) {
    r.Field("LevelObject", LevelObject);
    r.Field("SpawnPoint", SpawnPoint);
    r.Field("LevelTime", LevelTime, gl::Limits<float>{0, kLongestTime});
    r.Field("SnowAllowance", SnowAllowance, gl::Limits<float>{0, kLongestTime});
    r.Field("DirtDressing", DirtDressing);
    r.Field("SnowDressing", SnowDressing);
  }
};

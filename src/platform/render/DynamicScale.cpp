#include "platform/render/DynamicScale.h"

#include <algorithm>
#include <cmath>

namespace gl {

namespace {
// The share of a frame that the scale changes, as measured on Mesa's software renderer at
// 1280x720 with the High level: the rest is game logic, the shadow pass, the UI, the upscale and
// the swap.
constexpr double kViewShare = 0.45;
// Aimed for: the mean under the budget by enough that the slower frames of a second still fit.
constexpr double kTarget = 0.9;
// Within this fraction of the target the scale rests, so it does not hunt with every second's
// noise.
constexpr double kRest = 0.03;
}  // namespace

void DynamicScale::NoteFrame(double ms) {
  if (!(ms > 0) || ms > 1000) return;  // a stall says nothing about the view's cost
  lastMs_ = ms;
  secondMs_ += ms;
  ++secondFrames_;
  if (secondMs_ < 1000 || scale_ < 0) return;
  double mean = secondMs_ / secondFrames_;
  secondMs_ = 0;
  secondFrames_ = 0;
  double target = budgetMs * kTarget;
  if (std::fabs(mean - target) < budgetMs * kRest) return;
  // mean = fixed + view; the view's part at scale s' is view * (s' / s)^2.
  double view = mean * kViewShare, fixed = mean - view;
  double ratio = std::max(0.05, (target - fixed) / view);
  double next = scale_ * std::sqrt(ratio);
  // A second's mean is a noisy guide: at most a few steps at a time, faster down than up.
  next = std::clamp(next, double(scale_) - 0.15, double(scale_) + 0.1);
  scale_ = float(next);  // clamped to the level's range when the next view is drawn
}

float DynamicScale::Next(float lo, float hi, float start) {
  if (scale_ < 0 || lo != lo_ || hi != hi_) scale_ = start;
  lo_ = lo;
  hi_ = hi;
  scale_ = std::clamp(scale_, lo, hi);
  return scale_;
}

}  // namespace gl

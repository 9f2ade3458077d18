#pragma once

namespace gl {

// Holds the 3D view's scale to a frame budget. Fed the frame times, once a second it predicts
// the frame time at other scales (the view's share of the frame goes with its pixel count, the
// square of the scale; the UI, the swap and the game do not shrink) and moves to the largest
// scale expected to leave some headroom under the budget.
class DynamicScale {
 public:
  double budgetMs = 1000.0 / 60.0;

  void NoteFrame(double ms);
  // The scale for the next view, within lo..hi; a new range (another quality level) starts
  // again from `start`.
  float Next(float lo, float hi, float start);
  // The last frame time noted, in milliseconds (0 before any).
  double lastFrameMs() const { return lastMs_; }

 private:
  float scale_ = -1;  // -1 until the first view sets it
  float lo_ = 0, hi_ = 0;
  double secondMs_ = 0, lastMs_ = 0;
  int secondFrames_ = 0;
};

}  // namespace gl

#pragma once
// The automatic render scale: lowers the scale while frames take longer than the budget and
// raises it again when they leave plenty of room. Fed one work time per frame (FrameTiming's
// sense: the frame's work without the pacing sleep).
//
// Frames are judged in groups of kGroupFrames. A group in which more than kSlowFramesAllowed
// frames ran over the budget lowers the scale by kStepDown at once (a fill-bound frame's cost
// goes with the square of the scale, so one step takes about a fifth off). Raising is cautious:
// only after kCalmGroupsToRaise groups in a row whose every frame stayed under kRaiseBelow of
// the budget, by kStepUp, so the scale does not swing between two values. Scales move in steps
// of 0.05 between minScale and maxScale.
namespace qm {

class AutoRenderScale {
 public:
  static constexpr int kGroupFrames = 30;
  static constexpr int kSlowFramesAllowed = 3;
  static constexpr int kCalmGroupsToRaise = 4;
  static constexpr double kRaiseBelow = 0.7;
  static constexpr float kStepDown = 0.1f;
  static constexpr float kStepUp = 0.05f;

  // maxScale is both where it starts and the most it goes up to.
  AutoRenderScale(float minScale, float maxScale, double budgetSeconds = 1.0 / 60.0);

  // One frame's work time; returns the scale to draw the next frame at.
  float Update(double workSeconds);
  float scale() const { return scale_; }

 private:
  float Snap(float s) const;
  float min_, max_;
  double budget_;
  float scale_;
  int framesInGroup_ = 0;
  int slowFrames_ = 0;
  bool groupCalm_ = true;
  int calmGroups_ = 0;
};

}  // namespace qm

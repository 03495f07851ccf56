#pragma once
// Game time. Scaled time halts when timeScale is 0; unscaled time always runs.

namespace qm {

struct Time {
  double time = 0.0;          // scaled seconds since start
  double unscaledTime = 0.0;  // real seconds since start
  double fixedTime = 0.0;     // scaled time of the last physics step
  float deltaTime = 0.0f;     // scaled length of this frame (fixedDeltaTime inside a physics step)
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;  // one physics step
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  // one slow frame never runs more steps than this covers
  long long frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace qm

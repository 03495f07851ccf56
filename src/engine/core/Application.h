#pragma once
// What the game asks of the host about the running program: the frame rate it aims for, vertical
// sync and whether the screen may dim. The game sets these at start-up; the windowed host applies
// them each frame (a headless run has no screen and runs frames as fast as it can).

namespace qm {

enum class SleepTimeout {
  SystemSetting,  // the screen dims after the system's own time-out
  NeverSleep,
};

struct Application {
  static inline int targetFrameRate = -1;  // -1: the platform's default
  static inline int vSyncCount = 1;        // 0: off; 1: every vertical blank
  static inline SleepTimeout sleepTimeout = SleepTimeout::SystemSetting;
};

}  // namespace qm

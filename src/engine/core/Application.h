#pragma once
// What the game asks of the host about the running program: the frame rate it aims for, vertical
// sync, whether the screen may dim, and to end the program. The game sets these at start-up; the
// windowed host applies them each frame (a headless run has no screen and runs frames as fast as
// it can). A quit asked for is taken after the frame that asked, with exit status 0.

namespace qm {

enum class SleepTimeout {
  SystemSetting,  // the screen dims after the system's own time-out
  NeverSleep,
};

struct Application {
  static inline int targetFrameRate = -1;  // -1: the platform's default
  static inline int vSyncCount = 1;        // 0: off; 1: every vertical blank
  static inline SleepTimeout sleepTimeout = SleepTimeout::SystemSetting;
  static inline bool quitRequested = false;
  // Set while game time must keep pace with real time (a race against a live opponent): a
  // headless host then waits out the rest of each frame's time instead of running ahead.
  static inline bool realTimeFrames = false;

  // Ends the program after the current frame. Nothing needs saving first: every saved value is
  // on disk once its Save returned.
  static void Quit() { quitRequested = true; }
};

}  // namespace qm

/*
 * Moves the window's size and fullscreen flag between the preferences and WindowState, and lays
 * the command line's wishes over them.
 */
#include "app/host/WindowState.h"

#include "engine/platform/Preferences.h"

namespace qm::app {

WindowState LoadWindowState(const Preferences& prefs) {
  WindowState s;
  // A missing key reads as 0, which lies below kMinWindowSide and so fails the test like a bad
  // value.
  const int w = prefs.GetInt(kWindowWidthKey, 0);
  const int h = prefs.GetInt(kWindowHeightKey, 0);
  auto fits = [](int side) { return side >= kMinWindowSide && side <= kMaxWindowSide; };
  if (fits(w) && fits(h)) {
    s.width = w;
    s.height = h;
  }
  s.fullscreen = prefs.GetInt(kWindowFullscreenKey, 0) == 1;
  return s;
}

bool SaveWindowState(Preferences& prefs, const WindowState& state) {
  prefs.SetInt(kWindowWidthKey, state.width);
  prefs.SetInt(kWindowHeightKey, state.height);
  prefs.SetInt(kWindowFullscreenKey, state.fullscreen ? 1 : 0);
  return prefs.Save();
}

WindowState ChooseWindowState(const LaunchOptions& options, const WindowState& remembered) {
  WindowState s = remembered;
  if (options.window) {
    s.width = options.window->width;
    s.height = options.window->height;
    s.fullscreen = false;
  }
  // Has to follow the --window branch, which clears the flag; otherwise giving both options would
  // open a plain window.
  if (options.fullscreen) s.fullscreen = true;
  return s;
}

}  // namespace qm::app

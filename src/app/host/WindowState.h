#pragma once
// The window the player had last time: its size in screen units while not fullscreen, and whether
// it was fullscreen. Kept in the preferences (plain integers, no scrambled copy: nothing is gained
// by editing them), read at start and written whenever the player resizes the window or
// toggles fullscreen.
#include <optional>

#include "app/host/Options.h"

namespace qm {
class Preferences;
}

namespace qm::app {

struct WindowState {
  // The window of a phone game on a desktop: portrait, the UI's reference size.
  static constexpr int kDefaultWidth = 480;
  static constexpr int kDefaultHeight = 800;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  bool fullscreen = false;
  friend bool operator==(const WindowState&, const WindowState&) = default;
};

inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";
inline constexpr const char* kWindowFullscreenKey = "WindowFullscreen";

// The remembered window; a size outside --window's bounds (or only half a size) reads as the
// default size.
WindowState LoadWindowState(const Preferences& prefs);
// Writes the state and saves the preferences; false when the save failed (the store logs why).
bool SaveWindowState(Preferences& prefs, const WindowState& state);
// The window to open: --window sets the size (and a window, unless --fullscreen too),
// --fullscreen sets fullscreen; the rest comes from what was remembered.
WindowState ChooseWindowState(const LaunchOptions& options, const WindowState& remembered);

}  // namespace qm::app

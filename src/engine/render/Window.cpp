#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <dirent.h>

#include <SDL2/SDL_syswm.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <thread>
#if defined(QM_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/DriverAllocations.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC 12's sanitizer runtime records each dynamic TLS block the program touches; for a block that
// lies 16 bytes into a page it reads the header glibc 2.19 put there. Newer glibc puts none, so
// when the heap layout happens to place a block there (LLVM's, which the GL driver loads) the
// runtime takes garbage for its range and the leak checker crashes scanning it at exit ("Tracer
// caught signal 11"), in a run that did nothing wrong and only in some layouts. Without the
// interception nothing is lost to the checker: the blocks are heap blocks that the thread's own
// TLS reaches through glibc's table of them. Linked into every process that opens a GL window.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

namespace qm {

namespace {
SDL_Window* AsWindow(void* w) { return static_cast<SDL_Window*>(w); }

// The ids of this process's threads, sorted (Linux and Android list them in /proc/self/task).
std::vector<long> ThreadIds() {
  std::vector<long> ids;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') ids.push_back(std::strtol(entry->d_name, nullptr, 10));
    closedir(dir);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<long> StillRunning(const std::vector<long>& threads) {
  const std::vector<long> now = ThreadIds();
  std::vector<long> left;
  std::set_intersection(threads.begin(), threads.end(), now.begin(), now.end(), std::back_inserter(left));
  return left;
}

// Waits until the given threads have ended. The driver tells its threads to stop when its display
// is terminated; a close returns only once they are gone, so nothing of the driver still runs when
// the process goes on to exit (the leak checker of a sanitized build stops every thread at exit,
// and one caught half way through ending crashes it).
void WaitForThreadsToEnd(const std::vector<long>& threads) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::vector<long> left = StillRunning(threads);
  while (!left.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    left = StillRunning(threads);
  }
  if (!left.empty()) std::fprintf(stderr, "window: %zu GL driver threads still run after closing\n", left.size());
}

// SDL asks the window manager for fullscreen and takes the new size as given at once. Under an X
// server without a window manager nobody answers: the X window keeps its old size while SDL
// reports the screen's, and the picture fills only a corner of what is read and shown. Setting
// the X window's geometry ourselves makes both agree; with a window manager it asks for the same
// geometry the manager gives a fullscreen window anyway.
void MatchXWindowToSdl(SDL_Window* window) {
#if defined(QM_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return;
    x = bounds.x;
    y = bounds.y;
    w = bounds.w;
    h = bounds.h;
  }
  if (w <= 0 || h <= 0) return;
  XMoveResizeWindow(info.info.x11.display, info.info.x11.window, x, y, static_cast<unsigned>(w),
                    static_cast<unsigned>(h));
  XSync(info.info.x11.display, False);
#else
  (void)window;
#endif
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  // SDL and the GL driver keep blocks they never free (and unload the driver at exit); the leak
  // checker of sanitized builds is told not to count what they allocate here.
  QM_DRIVER_ALLOCATIONS_UNCHECKED;
  const std::vector<long> threadsBefore = ThreadIds();
  auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  if (options.width <= 0 || options.height <= 0) {
    if (error) *error = "window size must be positive";
    return nullptr;
  }
  const bool videoUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!videoUp) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Keep the desktop's compositor running and the screen saver allowed: we are a game window,
    // not a presentation.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start the video system");
    // Without a display SDL falls back to its offscreen driver: a window nobody sees is an error.
    if (!options.offscreen && (VideoDriver() == "offscreen" || VideoDriver() == "dummy")) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      if (error) *error = "no display to open a window on (set DISPLAY, or run with --headless)";
      return nullptr;
    }
  } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return fail("cannot start the video system");
  }

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.offscreen || options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<Window> w(new Window());
  w->offscreen_ = options.offscreen;
  w->windowedSize_ = {options.width, options.height};
  w->fullscreen_ = options.fullscreen && !options.offscreen;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("cannot open a window");
  }
  w->context_ = SDL_GL_CreateContext(AsWindow(w->window_));
  if (!w->context_) {
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(AsWindow(w->window_));
    w->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (error) *error = "cannot create an OpenGL ES 3.0 context: " + reason;
    return nullptr;
  }
  SDL_GL_MakeCurrent(AsWindow(w->window_), w->context_);
  if (w->fullscreen_) MatchXWindowToSdl(AsWindow(w->window_));
  w->SetVSync(options.vSync);
  // Whatever started while the video system and the context came up belongs to the driver.
  const std::vector<long> threadsAfter = ThreadIds();
  std::set_difference(threadsAfter.begin(), threadsAfter.end(), threadsBefore.begin(), threadsBefore.end(),
                      std::back_inserter(w->driverThreads_));
  return w;
}

// Destroying the last GL window unloads the GL library, which terminates the driver's display and
// with it the driver's threads.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) {
    SDL_DestroyWindow(AsWindow(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  WaitForThreadsToEnd(driverThreads_);
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(AsWindow(window_), &w, &h);
  return {w, h};
}

glm::ivec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(AsWindow(window_), &w, &h);
  return {w, h};
}

uint32_t Window::id() const { return SDL_GetWindowID(AsWindow(window_)); }

void Window::MakeCurrent() { SDL_GL_MakeCurrent(AsWindow(window_), static_cast<SDL_GLContext>(context_)); }

void Window::Swap() { SDL_GL_SwapWindow(AsWindow(window_)); }

bool Window::SetVSync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void Window::SetFullscreen(bool on) {
  if (offscreen_ || on == fullscreen_) return;
  if (on) windowedSize_ = windowSize();
  if (SDL_SetWindowFullscreen(AsWindow(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  fullscreen_ = on;
  // Back to the size the window had before (or was opened with), which SDL would otherwise only
  // learn from a window manager.
  if (!on) SDL_SetWindowSize(AsWindow(window_), windowedSize_.x, windowedSize_.y);
  MatchXWindowToSdl(AsWindow(window_));
  SDL_Rect screen{0, 0, 0, 0};
  if (!on)
    AwaitSize(windowedSize_);
  else if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(AsWindow(window_)), &screen) == 0)
    AwaitSize({screen.w, screen.h});
}

// SDL gives the X server 100 ms to answer a resize and otherwise goes on with the size it asked
// for, while its size-changed event (which the frame loop sizes the canvas from) waits for the
// server's answer. A busy server takes longer, and until then the frame, the dump and the size
// kept for leaving fullscreen would all be the old one; so a resize waits here until the X
// window has the size (its notice is then queued for the frame loop).
void Window::AwaitSize(glm::ivec2 want) {
#if defined(QM_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(AsWindow(window_), &info) || info.subsystem != SDL_SYSWM_X11) return;
  constexpr Uint64 kPatienceMs = 5000;
  const Uint64 end = SDL_GetTicks64() + kPatienceMs;
  XWindowAttributes attributes{};
  auto reached = [&] {
    return XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0 &&
           attributes.width == want.x && attributes.height == want.y;
  };
  while (!reached() && SDL_GetTicks64() < end) SDL_Delay(2);
  SDL_PumpEvents();
  if (attributes.width != want.x || attributes.height != want.y)
    log::Warning("window: asked for " + std::to_string(want.x) + "x" + std::to_string(want.y) +
                 ", the X server still has " + std::to_string(attributes.width) + "x" +
                 std::to_string(attributes.height) + " after 5 s");
#else
  (void)want;
#endif
}

void Window::Show() {
  if (!offscreen_) SDL_ShowWindow(AsWindow(window_));
}

void Window::SetSize(int width, int height) {
  if (offscreen_ || width <= 0 || height <= 0) return;
  SetFullscreen(false);
  SDL_SetWindowSize(AsWindow(window_), width, height);
  windowedSize_ = {width, height};
  AwaitSize(windowedSize_);
}

std::string Window::VideoDriver() {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

}  // namespace qm

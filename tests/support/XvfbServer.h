#pragma once
// A bare X server (Xvfb, no window manager) for tests of the real window: started on a display
// number it picks itself, stopped with the object. The game reaches it through $DISPLAY, which
// the object sets for the test process (and so for the games it starts) while it lives.
#include <sys/types.h>
#include <string>

namespace qm::test {

class XvfbServer {
 public:
  // A screen of width x height at 24 bits. Check ok() (error() says why not).
  XvfbServer(int width = 1280, int height = 1024);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool ok() const { return pid_ > 0 && !display_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string previousDisplay_;
  bool hadDisplay_ = false;
  std::string error_;
};

}  // namespace qm::test

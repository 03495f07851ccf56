/*
 * Writes log lines to standard error and hands a copy to the innermost live Capture. Captures are
 * linked through outer_, so they must be destroyed in the reverse order of their creation.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace qm::log {
namespace {
Level gMinimum = Level::Info;
Capture* gCapture = nullptr;
const char* Prefix(Level l) {
  switch (l) {
    case Level::Debug:
      return "debug";
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
  }
  return "";
}
}  // namespace

void SetMinimumLevel(Level level) { gMinimum = level; }

Capture::Capture() : outer_(gCapture) { gCapture = this; }
Capture::~Capture() { gCapture = outer_; }

// An empty list of parts matches every line.
size_t Capture::Count(std::initializer_list<std::string_view> parts) const {
  size_t n = 0;
  for (const std::string& line : lines_) {
    bool all = true;
    for (std::string_view part : parts) all = all && line.find(part) != std::string::npos;
    if (all) ++n;
  }
  return n;
}

void Write(Level level, std::string_view message) {
  // Runs before the level test, so a capture also receives lines too minor for standard error.
  if (gCapture) gCapture->lines_.push_back(std::string(Prefix(level)) + ": " + std::string(message));
  if (level < gMinimum) return;
  std::fprintf(stderr, "quillmarsh %s: %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

}  // namespace qm::log

#include "engine/core/Log.h"

#include <cstdio>

namespace qm::log {
namespace {
Level gMinimum = Level::Info;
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

void Write(Level level, std::string_view message) {
  if (level < gMinimum) return;
  std::fprintf(stderr, "quillmarsh %s: %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

}  // namespace qm::log

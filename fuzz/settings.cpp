// Settings files: every key of the game's own table, with its type and check.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/PlatformError.h"
#include "engine/platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    qm::Settings::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "settings.toml");
  } catch (const qm::PlatformError& refused) {
    if (std::string_view(refused.what()).empty()) std::abort();
  }
  return 0;
}

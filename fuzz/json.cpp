// JSON text: parsing never fails on anything but the text, and what it accepts dumps as JSON again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<qm::Json> value = qm::Json::Parse(text, &error);
  if (!value) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (!qm::Json::Parse(value->Dump())) std::abort();
  return 0;
}

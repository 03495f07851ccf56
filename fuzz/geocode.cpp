// Reverse-geocoding replies, read exactly as country detection reads them.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/online/GetCountryPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qm::GeocodeResult result =
      qm::GetCountryPlayer::ReadGeocodeReply(std::string_view(reinterpret_cast<const char*>(data), size));
  // Either a two-letter code or a reason, never both and never neither.
  if (result.countryCode.has_value() == !result.failure.empty()) std::abort();
  if (result.countryCode && result.countryCode->size() != 2) std::abort();
  return 0;
}

#pragma once
// The OpenAL Soft output. The AL headers stay inside OpenAlBackend.cpp.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace qm {

// Opens the default audio device. Returns nullptr, with the reason in *whyNot, when there is no
// device to play on (none found, or only OpenAL's own "No Output" stand-in).
std::unique_ptr<AudioBackend> OpenOpenAlBackend(std::string* whyNot);

}  // namespace qm

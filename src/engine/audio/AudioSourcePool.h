#pragma once
// Choosing a source for a one-shot sound from a fixed set of sources.
#include <span>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

namespace qm {

// The first source that is not playing; when all are busy, the first one (its sound is cut off);
// nullptr when there is no live source. Destroyed sources in the list are passed over.
AudioSource* FirstFreeSource(std::span<const Ref<AudioSource>> sources);

}  // namespace qm

#pragma once
// The characters' voices on the character page: one short call per character, in the order of
// the character profiles, synthesized once (a sung two-note call through a vowel-like filter, each
// with its own pitch, contour and timbre).
#include <vector>

#include "engine/audio/AudioClip.h"

namespace qm::content {

const std::vector<AudioClipRef>& HeroVoices();

}  // namespace qm::content

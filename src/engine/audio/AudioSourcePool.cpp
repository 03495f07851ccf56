/*
 * A single pass returns at the first idle source and remembers the first live one as fallback, so
 * list order sets the priority.
 */
#include "engine/audio/AudioSourcePool.h"

namespace qm {

AudioSource* FirstFreeSource(std::span<const Ref<AudioSource>> sources) {
  AudioSource* first = nullptr;
  for (const Ref<AudioSource>& ref : sources) {
    AudioSource* source = ref.get();
    if (!source) continue;
    if (!source->isPlaying()) return source;
    if (!first) first = source;
  }
  return first;
}

}  // namespace qm

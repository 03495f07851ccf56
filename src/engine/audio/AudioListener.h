#pragma once
// The one ear of the game, usually on the main camera: its volume scales every sound. Sounds are
// heard without a listener too (at the system's master volume); with several, the last one
// switched on sets the volume.
#include "engine/core/Component.h"

namespace qm {

class AudioListener : public ComponentOf<AudioListener> {
 public:
  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1

  void OnEnable() override;

 private:
  void Apply() const;
  float volume_ = 1.0f;
};

}  // namespace qm

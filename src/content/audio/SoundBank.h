#pragma once
// Every sound of the game, synthesized at start-up: the clips the resource list hands to the
// global state (named as its fields: "audioBackgrond", "audioButton", ...), and the clips that
// scene objects carry ("EatCoin" for collected coins, "EatItem", "TrainHorn", "NewHighScore").
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace qm::content {

// Effects play a clip of this name with the rising coin pitch.
inline constexpr std::string_view kCoinClipName = "EatCoin";

class SoundBank {
 public:
  // Makes every sound; takes a few tens of milliseconds.
  static SoundBank Build();
  // The process's one bank, made on first use.
  static const SoundBank& Shared();

  // Names of every clip the bank makes, in a fixed order.
  static std::span<const std::string_view> Names();
  // Music that is played looping; it starts and ends on silence at a bar line, so it loops
  // without a seam.
  static bool IsLoop(std::string_view name);

  // nullptr for a name the bank does not have.
  AudioClipRef Find(std::string_view name) const;
  const std::vector<AudioClipRef>& clips() const { return clips_; }

 private:
  std::vector<AudioClipRef> clips_;
};

}  // namespace qm::content

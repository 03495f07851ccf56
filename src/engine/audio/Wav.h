#pragma once
// WAV files: 16-bit PCM out; 8-bit or 16-bit PCM and 32-bit float in. For tools and tests that
// look at the sounds, and for sounds shipped as files.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace qm {

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);
// nullptr, with the reason in *error, for anything that is not a WAV file this can read.
AudioClipRef DecodeWav(std::span<const std::uint8_t> bytes, std::string name, std::string* error);

bool WriteWavFile(const AudioClip& clip, const std::filesystem::path& path, std::string* error);
// The clip is named after the file's stem.
AudioClipRef ReadWavFile(const std::filesystem::path& path, std::string* error);

}  // namespace qm

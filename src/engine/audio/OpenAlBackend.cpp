/*
 * Implements the audio backend on OpenAL. OpenOpenAlBackend opens the device, makes a context
 * current and hands both to OpenAlBackend, which owns them until its destructor. A voice id is the
 * AL source name itself, with 0 meaning no voice. Start uploads a clip's samples the first time it
 * is played, and voices playing the same clip share that buffer. When a voice or a buffer cannot
 * be had, the result is silence and a log line, not an error for the caller.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace qm {

namespace {

// OpenAL Soft's own null output: it opens fine and plays nothing. Treated as no device, so the
// game does not spend a mixing thread on silence.
constexpr const char* kOpenAlNoOutput = "No Output";

class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

  // The order matters: AL refuses to delete a buffer that is still attached to a source, so
  // sources are stopped and detached first. The context has to be current for the AL calls,
  // released before it is destroyed, and gone before the device closes.
  ~OpenAlBackend() override {
    alcMakeContextCurrent(context_);
    for (ALuint s : sources_) {
      alSourceStop(s);
      alSourcei(s, AL_BUFFER, AL_NONE);
    }
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    // A refused clip has id 0 here, which AL accepts and ignores.
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  std::string_view name() const override { return "openal"; }

  VoiceId CreateVoice() override {
    // AL holds an error until it is read, so one left by an earlier call would be blamed on
    // alGenSources below.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
      WarnOnce(noMoreVoicesWarned_, "audio: the device has no more voices; further sources play silently");
      return kNoVoice;
    }
    // Every game sound is heard as is, not placed in space.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    sources_.push_back(source);
    return source;
  }

  void DestroyVoice(VoiceId voice) override {
    for (size_t i = 0; i < sources_.size(); ++i) {
      if (sources_[i] != voice) continue;
      alSourceStop(voice);
      alSourcei(voice, AL_BUFFER, AL_NONE);
      // Deleted through the slot's address, so this must come before the last element is moved
      // into the slot. The order of sources_ carries no meaning, and an unknown voice falls
      // through the loop untouched.
      alDeleteSources(1, &sources_[i]);
      sources_[i] = sources_.back();
      sources_.pop_back();
      return;
    }
  }

  void Start(VoiceId voice, const AudioClipRef& clip, const VoiceSettings& settings) override {
    if (!voice || !clip) return;
    const ALuint buffer = BufferFor(clip);
    // AL does not allow the buffer of a playing source to be changed. Stopping first also makes a
    // repeated Start begin at the beginning.
    alSourceStop(voice);
    // Buffer 0, for a refused clip, detaches the previous sound so that it cannot be heard in
    // place of the new one.
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    if (!buffer) return;
    Change(voice, settings);
    alSourcePlay(voice);
  }

  void Stop(VoiceId voice) override {
    if (voice) alSourceStop(voice);
  }

  void Change(VoiceId voice, const VoiceSettings& settings) override {
    if (!voice) return;
    alSourcef(voice, AL_GAIN, settings.gain);
    alSourcef(voice, AL_PITCH, settings.rate);
    alSourcei(voice, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
  }

  bool IsPlaying(VoiceId voice) const override {
    if (!voice) return false;
    // This value stands if the query fails, so a bad voice reads as not playing. A source that
    // reaches its end without looping becomes AL_STOPPED by itself.
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }

  double Position(VoiceId voice) const override {
    if (!voice) return 0.0;
    ALfloat seconds = 0.0f;
    alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
    return seconds;
  }

  void SetMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }

 private:
  struct Buffer {
    AudioClipRef clip;  // keeps the address in the key from being reused by another clip
    ALuint id = 0;
  };

  // Looks the clip up by address and uploads it on a miss. A refusal is cached too, as id 0, so
  // the upload is not tried again and the warning appears once per clip. Entries stay until the
  // backend is destroyed, so each clip played remains in memory until then.
  ALuint BufferFor(const AudioClipRef& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.id;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto samples = clip->samples();
    // AL copies the samples during this call. The size is in bytes, not samples.
    alBufferData(id, format, samples.data(), static_cast<ALsizei>(samples.size_bytes()), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
      log::Warning("audio: the device refused the sound '" + clip->name() + "'; it plays silently");
      if (id) alDeleteBuffers(1, &id);
      id = 0;
    }
    buffers_.emplace(clip.get(), Buffer{clip, id});
    return id;
  }

  // The caller's flag carries the state, so each flag allows one warning for the life of the
  // backend.
  static void WarnOnce(bool& warned, const char* message) {
    if (warned) return;
    warned = true;
    log::Warning(message);
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<ALuint> sources_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  bool noMoreVoicesWarned_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenOpenAlBackend(std::string* whyNot) {
  auto fail = [&](const char* why) -> std::unique_ptr<AudioBackend> {
    if (whyNot) *whyNot = why;
    return nullptr;
  };
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return fail("no audio device could be opened");
  // The plain device name is "OpenAL Soft" whatever the output; the full name tells them apart.
  const ALCchar* deviceName = alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT")
                                  ? alcGetString(device, ALC_ALL_DEVICES_SPECIFIER)
                                  : alcGetString(device, ALC_DEVICE_SPECIFIER);
  // From here on, each failing path must release what has been opened, the context before the
  // device; after success the backend's destructor does it.
  if (deviceName && std::strcmp(deviceName, kOpenAlNoOutput) == 0) {
    alcCloseDevice(device);
    return fail("the only audio output is OpenAL's \"No Output\"");
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return fail("the audio device opened but refused a playback context");
  }
  log::Debug(std::string("audio: playing on ") + (deviceName ? deviceName : "the default device"));
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace qm

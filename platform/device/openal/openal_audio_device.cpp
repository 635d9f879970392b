#include "platform/device/openal/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace fb {

namespace {

#ifndef __EMSCRIPTEN__
// ALSA's error handler, as libasound declares it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// The sound libraries talk to the terminal on their own: OpenAL Soft's warnings, and ALSA's
// ten lines on a machine with no sound card. Playing silently is reported once by the game, so
// both are hushed, unless the player has asked OpenAL for its log (ALSOFT_LOGLEVEL).
void quietSoundLibraries() {
#ifndef __EMSCRIPTEN__
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  // OpenAL Soft loads libasound itself; its error handler is the library's, so setting it in
  // the copy that is (or will be) loaded quiets OpenAL's use of it. No ALSA, nothing to quiet.
  if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL)) {
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(ignoreAlsaError);
  }
#endif
}

// Enough for both music tracks and every effect of a busy moment; when all are busy the
// oldest effect gives way.
constexpr int kMaxSources = 32;

struct ContextCloser {
  void operator()(ALCcontext* context) const {
    // OpenAL refuses to destroy a context that is still current, so it is detached first.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
};

struct DeviceCloser {
  void operator()(ALCdevice* device) const { alcCloseDevice(device); }
};

// Paused counts as playing, so reclaimFinished() does not take a paused source away. If the query
// fails, state keeps its initial AL_STOPPED and the source reads as finished.
bool sourceIsPlaying(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

void release(ALuint source) {
  // The order matters: a source's buffer can't be changed while it plays. Detaching it also lets
  // the buffer be deleted later, which OpenAL refuses while a source holds it.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
}

}  // namespace

// Members are destroyed last to first: the context goes before its device.
struct OpenAlAudioDevice::Handles {
  std::unique_ptr<ALCdevice, DeviceCloser> device;
  std::unique_ptr<ALCcontext, ContextCloser> context;
};

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::open() {
  quietSoundLibraries();
  auto handles = std::make_unique<Handles>();
  handles->device.reset(alcOpenDevice(nullptr));
  if (!handles->device) return nullptr;
  handles->context.reset(alcCreateContext(handles->device.get(), nullptr));
  if (!handles->context || alcMakeContextCurrent(handles->context.get()) != ALC_TRUE) {
    return nullptr;
  }
  return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(handles)));
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Handles> handles)
    : handles_(std::move(handles)) {}

OpenAlAudioDevice::~OpenAlAudioDevice() {
  // Sources go before buffers, since an attached buffer can't be deleted. The context is still
  // current here: handles_ is destroyed only after this body ends.
  for (const Playing& playing : playing_) {
    release(playing.source);
    idleSources_.push_back(playing.source);
  }
  if (!idleSources_.empty()) {
    alDeleteSources(static_cast<ALsizei>(idleSources_.size()), idleSources_.data());
  }
  for (const auto& [clip, buffer] : buffers_) retiredBuffers_.push_back(buffer.name);
  if (!retiredBuffers_.empty()) {
    alDeleteBuffers(static_cast<ALsizei>(retiredBuffers_.size()), retiredBuffers_.data());
  }
}

unsigned OpenAlAudioDevice::bufferFor(const AudioClip& clip) {
  auto found = buffers_.find(&clip);
  if (found != buffers_.end()) {
    // The map is keyed by the clip's address, so the sample pointer and count must match too. The
    // stored pointer is only compared, never read through.
    if (found->second.data == clip.samples.data() && found->second.count == clip.samples.size()) {
      return found->second.name;
    }
    // The library replaced this clip's sound: sources may still hold the old buffer.
    retiredBuffers_.push_back(found->second.name);
    buffers_.erase(found);
  }
  // Clears any earlier error, so that the check below speaks for alGenBuffers alone.
  alGetError();
  ALuint name = 0;
  alGenBuffers(1, &name);
  if (alGetError() != AL_NO_ERROR) return 0;
  const ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(name, format, clip.samples.data(),
               static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
  // A failed upload is not cached, so the next play() of this clip tries again.
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &name);
    return 0;
  }
  buffers_[&clip] = Buffer{name, clip.samples.data(), clip.samples.size()};
  return name;
}

void OpenAlAudioDevice::reclaimFinished() {
  // The stable partition keeps the survivors oldest first, the order freeSource() relies on. With
  // voices 3, 4, 5 and 4 finished, playing_ becomes 3, 5 and the source of 4 turns idle.
  auto finished = std::stable_partition(playing_.begin(), playing_.end(),
                                        [](const Playing& p) { return sourceIsPlaying(p.source); });
  for (auto it = finished; it != playing_.end(); ++it) {
    release(it->source);
    idleSources_.push_back(it->source);
  }
  playing_.erase(finished, playing_.end());
}

unsigned OpenAlAudioDevice::freeSource() {
  // Tries the least disruptive way first: an idle source, then a new one, then a finished one,
  // then one still playing. If OpenAL refuses a new source before 32, sourceCount_ stays as it was
  // and the later steps take over.
  if (idleSources_.empty() && sourceCount_ < kMaxSources) {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) {
      ++sourceCount_;
      // Plain stereo playback: no distance or direction.
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(source, AL_POSITION, 0, 0, 0);
      idleSources_.push_back(source);
    }
  }
  if (idleSources_.empty()) reclaimFinished();
  if (idleSources_.empty() && !playing_.empty()) {
    // Every source is busy: the oldest one-shot gives way (music loops are kept).
    auto victim = std::find_if(playing_.begin(), playing_.end(), [](const Playing& p) {
      ALint looping = AL_FALSE;
      alGetSourcei(p.source, AL_LOOPING, &looping);
      return looping == AL_FALSE;
    });
    // When all of them loop, the oldest loop is cut off after all.
    if (victim == playing_.end()) victim = playing_.begin();
    release(victim->source);
    idleSources_.push_back(victim->source);
    playing_.erase(victim);
  }
  // Reached when no source could be created at all; play() takes 0 to mean none.
  if (idleSources_.empty()) return 0;
  const ALuint source = idleSources_.back();
  idleSources_.pop_back();
  return source;
}

int OpenAlAudioDevice::play(const AudioClip& clip, float volume, bool loop) {
  // A voice number is handed out even when nothing can sound; it then reports not playing.
  const int voice = nextVoice_++;
  if (clip.samples.empty()) {
    if (loop) waiting_.push_back(Waiting{voice, &clip, volume});
    return voice;
  }
  start(voice, clip, volume, loop);
  return voice;
}

bool OpenAlAudioDevice::start(int voice, const AudioClip& clip, float volume, bool loop) {
  const ALuint buffer = bufferFor(clip);
  if (buffer == 0) return false;
  const ALuint source = freeSource();
  if (source == 0) return false;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, std::max(0.0f, volume));
  alSourcePlay(source);
  playing_.push_back(Playing{voice, source});
  return true;
}

void OpenAlAudioDevice::startArrived() {
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (it->clip->samples.empty()) {
      ++it;
      continue;
    }
    start(it->voice, *it->clip, it->volume, true);
    it = waiting_.erase(it);
  }
}

// Gives nullptr for a voice that was stopped, reclaimed, pushed out or never got a source. The
// pointer is good only until playing_ next changes.
const OpenAlAudioDevice::Playing* OpenAlAudioDevice::findVoice(int voice) const {
  auto found = std::find_if(playing_.begin(), playing_.end(),
                            [voice](const Playing& p) { return p.voice == voice; });
  return found == playing_.end() ? nullptr : &*found;
}

void OpenAlAudioDevice::setPaused(bool paused) {
  for (const Playing& playing : playing_) {
    ALint state = AL_STOPPED;
    alGetSourcei(playing.source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(playing.source);
    if (!paused && state == AL_PAUSED) alSourcePlay(playing.source);
  }
}

void OpenAlAudioDevice::stop(int voice) {
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                [voice](const Waiting& w) { return w.voice == voice; }),
                 waiting_.end());
  auto found = std::find_if(playing_.begin(), playing_.end(),
                            [voice](const Playing& p) { return p.voice == voice; });
  if (found == playing_.end()) return;
  release(found->source);
  idleSources_.push_back(found->source);
  playing_.erase(found);
}

bool OpenAlAudioDevice::isPlaying(int voice) const {
  if (std::any_of(waiting_.begin(), waiting_.end(),
                  [voice](const Waiting& w) { return w.voice == voice; }))
    return true;
  const Playing* playing = findVoice(voice);
  return playing && sourceIsPlaying(playing->source);
}

void OpenAlAudioDevice::setVolume(int voice, float volume) {
  for (Waiting& waiting : waiting_)
    if (waiting.voice == voice) waiting.volume = volume;
  if (const Playing* playing = findVoice(voice)) {
    alSourcef(playing->source, AL_GAIN, std::max(0.0f, volume));
  }
}

void OpenAlAudioDevice::update(float /*realSeconds*/) {
  // OpenAL keeps its own time; finished sources only need handing back.
  reclaimFinished();
  startArrived();
}

std::unique_ptr<AudioDevice> openAudioDevice(bool mute, std::function<void(std::string_view)> log) {
  if (mute) {
    if (log) log("audio: muted, playing silently");
    return std::make_unique<HeadlessAudioDevice>();
  }
  if (std::unique_ptr<OpenAlAudioDevice> device = OpenAlAudioDevice::open()) return device;
  if (log) log("audio: no sound device, playing silently");
  return std::make_unique<HeadlessAudioDevice>();
}

}  // namespace fb

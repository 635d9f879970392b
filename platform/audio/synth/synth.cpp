#include "platform/audio/synth/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace fb::soundmaker {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kMaxSeconds = 120;

// sin(2 pi phase) for a phase in [0, 1), from a table: the game makes a minute of music at
// load, and std::sin was most of that time. Interpolated, it is off by less than 1e-6, far
// below what 16-bit samples resolve.
double sineOfPhase(double phase) {
  constexpr int kSize = 4096;
  static const std::vector<double> table = [] {
    std::vector<double> values(kSize + 1);
    for (int i = 0; i <= kSize; ++i) values[static_cast<size_t>(i)] = std::sin(kTwoPi * i / kSize);
    return values;
  }();
  const double at = phase * kSize;
  const auto index = static_cast<size_t>(at);
  const double share = at - static_cast<double>(index);
  return table[index] + (table[index + 1] - table[index]) * share;
}

// Softens the jump of a square or saw wave so it does not fold back as harsh high tones.
double polyBlep(double phase, double step) {
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1;
  }
  if (phase > 1 - step) {
    const double t = (phase - 1) / step;
    return t * t + t + t + 1;
  }
  return 0;
}

// A small fast generator: the same seed always gives the same noise.
class Noise {
 public:
  // The seed is scrambled first: xorshift started from a small number stays quiet for a while.
  explicit Noise(uint32_t seed) : state_(scramble(seed)) {
    if (state_ == 0) state_ = 1;
  }
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }

 private:
  static uint32_t scramble(uint32_t x) {
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x;
  }
  uint32_t state_;
};

// State-variable filter (trapezoidal form): stays stable while its cutoff moves.
class Filter {
 public:
  Filter(FilterKind kind, double q) : kind_(kind), k_(1 / q) {}
  double process(double x, double cutoff, int rate) {
    // The coefficients only change with the cutoff, which most layers hold still.
    if (cutoff != cutoff_) {
      cutoff_ = cutoff;
      const double fc = std::min(cutoff, 0.45 * rate);
      const double g = std::tan(std::numbers::pi * fc / rate);
      a1_ = 1 / (1 + g * (g + k_));
      a2_ = g * a1_;
      a3_ = g * a2_;
    }
    const double a1 = a1_, a2 = a2_, a3 = a3_;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    switch (kind_) {
      case FilterKind::Lowpass:
        return v2;
      case FilterKind::Highpass:
        return x - k_ * v1 - v2;
      case FilterKind::Bandpass:
        return k_ * v1;  // unity gain at the cutoff
      case FilterKind::None:
        break;
    }
    return x;
  }

 private:
  FilterKind kind_;
  double k_;
  double cutoff_ = -1;
  double a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
};

// Level while the note is held: a rise, an eased fall to the sustain level, then the sustain.
double heldLevel(const Envelope& env, double t) {
  if (t < env.attack) return t / env.attack;
  const double sinceAttack = t - env.attack;
  if (sinceAttack < env.decay) {
    const double rest = 1 - sinceAttack / env.decay;
    return env.sustain + (1 - env.sustain) * rest * rest;
  }
  return env.sustain;
}

double envelopeAt(const Envelope& env, double t, double length) {
  const double releaseStart = std::max(0.0, length - env.release);
  if (t < releaseStart) return heldLevel(env, t);
  const double from = heldLevel(env, releaseStart);
  if (env.release <= 0) return 0;
  const double rest = std::max(0.0, 1 - (t - releaseStart) / env.release);
  return from * rest * rest;
}

double sweep(double from, std::optional<double> to, double share) {
  if (!to || from <= 0) return from;
  return from * std::pow(*to / from, share);
}

double oscillator(Wave wave, double phase, double step, double duty) {
  switch (wave) {
    case Wave::Sine:
      return sineOfPhase(phase);
    case Wave::Square: {
      double value = phase < duty ? 1.0 : -1.0;
      value += polyBlep(phase, step);
      value -= polyBlep(std::fmod(phase + 1 - duty, 1.0), step);
      return value - (2 * duty - 1);  // keep it centred when the duty is not a half
    }
    case Wave::Triangle:
      return 1 - 4 * std::abs(std::fmod(phase + 0.25, 1.0) - 0.5);
    case Wave::Saw:
      return 2 * phase - 1 - polyBlep(phase, step);
    case Wave::Noise:
      break;
  }
  return 0;
}

// One voice, one repeat, into its own buffer.
std::vector<double> renderVoice(const Voice& voice, int copy, int rate) {
  const Tone& tone = voice.tone;
  const size_t count = static_cast<size_t>(std::lround(voice.length * rate));
  std::vector<double> out(count);  // the same rounding as the mix uses to place it
  Noise noise(tone.seed + static_cast<uint32_t>(copy) * 7919u);
  Filter filter(tone.filter, tone.q);
  double phase = 0;
  double held = noise.next();
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double share = t / voice.length;
    double freq = sweep(voice.freq, voice.freqTo, share);
    if (tone.vibratoDepth > 0) {
      freq *= std::pow(2.0, tone.vibratoDepth / 12 * std::sin(kTwoPi * tone.vibratoRate * t));
    }
    const double step = std::min(freq / rate, 0.5);
    double value = 0;
    if (tone.wave == Wave::Noise) {
      if (freq <= 0) {
        value = noise.next();
      } else {
        value = held;
        if (phase + step >= 1) held = noise.next();
      }
    } else {
      value = oscillator(tone.wave, phase, step, tone.duty);
    }
    phase += step;
    if (phase >= 1) phase -= 1;
    if (tone.filter != FilterKind::None) {
      value = filter.process(value, sweep(tone.cutoff, tone.cutoffTo, share), rate);
    }
    out[i] = value * envelopeAt(tone.envelope, t, voice.length) * tone.gain;
  }
  return out;
}

// A track's notes as voices, cycling the track until the song ends.
void addTrackVoices(const Track& track, double songBeats, double secondsPerBeat,
                    std::vector<Voice>& voices) {
  double at = 0;
  const double trackBeats = track.beats();
  while (at < songBeats && trackBeats > 0) {
    for (const Step& step : track.steps) {
      if (at >= songBeats) break;
      const double beats = std::min(step.beats, songBeats - at);
      for (double freq : step.freqs) {
        Voice voice;
        voice.tone = track.tone;
        voice.freq = freq;
        voice.start = at * secondsPerBeat;
        voice.length = beats * secondsPerBeat * track.gate + track.tone.envelope.release;
        voices.push_back(voice);
      }
      at += step.beats;
    }
  }
}

double songBeats(const SoundDescription& sound) {
  if (sound.beats) return *sound.beats;
  double longest = 0;
  for (const Track& track : sound.tracks) longest = std::max(longest, track.beats());
  return longest;
}

}  // namespace

namespace {

struct Layout {
  std::vector<Voice> voices;  // the free voices and every track's notes
  size_t count = 0;           // samples
};

std::optional<Layout> layOut(const SoundDescription& sound, std::string* error) {
  const int rate = sound.rate;
  const double secondsPerBeat = 60.0 / sound.tempo;
  const double beats = songBeats(sound);

  Layout layout;
  layout.voices = sound.voices;
  for (const Track& track : sound.tracks) {
    addTrackVoices(track, beats, secondsPerBeat, layout.voices);
  }

  auto samplesOf = [rate](double seconds) {
    return static_cast<size_t>(std::lround(seconds * rate));
  };
  size_t& count = layout.count;
  if (sound.length) {
    count = samplesOf(*sound.length);
  } else if (sound.loop && !sound.tracks.empty()) {
    count = samplesOf(beats * secondsPerBeat);
  } else {
    // Counted the way layers are placed below, so the last one is never cut by rounding.
    for (const Voice& voice : layout.voices) {
      const double lastStart = voice.start + (voice.repeat - 1) * voice.every;
      count = std::max(count, samplesOf(lastStart) + samplesOf(voice.length));
    }
  }
  if (count == 0) {
    if (error) *error = "the sound is empty";
    return std::nullopt;
  }
  if (count > samplesOf(kMaxSeconds)) {
    if (error) *error = "the sound is longer than two minutes";
    return std::nullopt;
  }
  return layout;
}

}  // namespace

std::optional<size_t> renderedSamples(const SoundDescription& sound, std::string* error) {
  std::optional<Layout> layout = layOut(sound, error);
  if (!layout) return std::nullopt;
  return layout->count;
}

std::optional<AudioClip> render(const SoundDescription& sound, std::string* error) {
  const int rate = sound.rate;
  auto samplesOf = [rate](double seconds) {
    return static_cast<size_t>(std::lround(seconds * rate));
  };
  std::optional<Layout> layout = layOut(sound, error);
  if (!layout) return std::nullopt;
  const std::vector<Voice>& voices = layout->voices;
  const size_t count = layout->count;

  std::vector<double> mix(count);
  for (const Voice& voice : voices) {
    for (int copy = 0; copy < voice.repeat; ++copy) {
      const std::vector<double> layer = renderVoice(voice, copy, rate);
      const double start = voice.start + copy * voice.every;
      const size_t first = samplesOf(start);
      for (size_t i = 0; i < layer.size(); ++i) {
        size_t at = first + i;
        // In a loop whatever rings past the end is heard again at the start.
        if (sound.loop) {
          at %= count;
        } else if (at >= count) {
          break;
        }
        mix[at] += layer[i];
      }
    }
  }

  double loudest = 0;
  for (double& value : mix) {
    value *= sound.gain;
    loudest = std::max(loudest, std::abs(value));
  }
  if (sound.peak && loudest > 0) {
    const double scale = *sound.peak / loudest;
    for (double& value : mix) value *= scale;
    loudest = *sound.peak;
  }
  if (loudest > 1.0) {
    if (error) {
      *error = "the sound clips (loudest sample " + std::to_string(loudest) +
               "): lower the gains or set peak";
    }
    return std::nullopt;
  }

  AudioClip clip;
  clip.sampleRate = rate;
  clip.channels = 1;
  clip.samples.reserve(count);
  for (double value : mix) {
    clip.samples.push_back(static_cast<int16_t>(std::lround(value * 32767)));
  }
  return clip;
}

}  // namespace fb::soundmaker

#pragma once
// What a sound description file says, before anything is rendered.
#include <cstdint>
#include <optional>
#include <vector>

namespace fb::soundmaker {

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class FilterKind { None, Lowpass, Highpass, Bandpass };

// Attack and decay times in seconds, sustain as a level (0..1), release in seconds.
struct Envelope {
  double attack = 0.005;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.02;
};

// How one layer sounds: shared by free voices and by the notes of a track.
struct Tone {
  Wave wave = Wave::Sine;
  double duty = 0.5;  // square only: the share of each cycle that is high
  Envelope envelope;
  double gain = 0.5;
  FilterKind filter = FilterKind::None;
  double cutoff = 1000;            // Hz
  std::optional<double> cutoffTo;  // sweeps the cutoff over the layer's length
  double q = 0.707;                // filter resonance
  double vibratoRate = 0;          // Hz
  double vibratoDepth = 0;         // semitones
  uint32_t seed = 1;               // noise only
};

// A layer placed at a time: one sound, optionally repeated (a ratchet's ticks).
struct Voice {
  Tone tone;
  double freq = 440;             // Hz; for noise, how often a new value is drawn (0 = every sample)
  std::optional<double> freqTo;  // slides the pitch over the length
  double start = 0;              // seconds
  double length = 0.1;           // seconds, release included
  int repeat = 1;
  double every = 0;  // seconds between repeats
};

// One step of a track: a rest (no frequencies), a note or a chord, lasting some beats.
struct Step {
  std::vector<double> freqs;
  double beats = 1;
};

// A line of notes played with one tone; it cycles until the song ends.
struct Track {
  Tone tone;
  double gate = 1.0;  // share of each step the note is held before its release
  std::vector<Step> steps;
  double beats() const {
    double total = 0;
    for (const Step& step : steps) total += step.beats;
    return total;
  }
};

struct SoundDescription {
  int rate = 22050;
  std::optional<double> length;  // seconds; default: until the last layer has died away
  double tempo = 120;            // beats per minute
  std::optional<double> beats;   // song length; default: the longest track
  bool loop = false;             // the end runs on into the start
  double gain = 1.0;
  std::optional<double> peak;  // scales the result so its loudest sample is this
  std::vector<Voice> voices;
  std::vector<Track> tracks;
};

}  // namespace fb::soundmaker

// fb-soundmaker IN.txt OUT.wav
//
// Makes one of the game's sounds from a short text description: a mono 16-bit WAV.
//
// The format. One setting is a word followed by its value; several may share a line, and
// "#" starts a comment. Settings of the whole sound come first:
//
//   rate 22050        samples per second (22050 unless the sound is happy with less)
//   length 0.3        seconds; by default the sound lasts until its last layer has died away
//   tempo 90          beats per minute, for tracks
//   beats 12          song length in beats (default: the longest track)
//   loop yes          the end runs on into the start: what rings past the end is heard at the
//                     start, so the file repeats without a seam (length = beats at tempo)
//   gain 1            master gain
//   peak 0.7          scales the whole sound so its loudest sample is this (0..1)
//
// Then layers. "voice" starts a sound placed in time, "track" a line of notes; the settings
// after it belong to it until the next "voice" or "track". Both take:
//
//   wave sine|square|triangle|saw|noise
//   duty 0.5          square: share of the cycle that is high
//   attack 0.005 decay 0.1 sustain 0.6 release 0.05
//                     envelope: seconds, seconds, level 0..1, seconds; decay and release ease out
//   gain 0.5
//   filter lowpass|highpass|bandpass   cutoff 2000 [to 400]   q 0.7
//                     a resonant filter; "to" sweeps the cutoff over the layer
//   vibrato 5 0.1     rate in Hz, depth in semitones
//   seed 3            noise: another seed gives other (but always the same) noise
//
// A voice also takes:
//
//   freq 440 [to 220] Hz or a note name (A4, C#5, Bb3); "to" slides the pitch. For noise it is
//                     how often a new value is drawn (0, the default for noise: every sample)
//   start 0.05        seconds from the start of the sound
//   length 0.2        seconds, release included
//   repeat 6 every 0.04
//                     the voice again and again (each time with fresh noise)
//
// A track also takes:
//
//   gate 0.8          share of each step a note is held before its release
//   notes C4 E4:2 G4+B4:0.5 - r:2 |
//                     the rest of the line, in order: a note, a chord (notes joined by +) or a
//                     rest (- or r), each one beat unless :BEATS follows; | marks a bar and is
//                     skipped. Further notes lines carry on. A track shorter than the song
//                     plays again from its start.
//
// The result must not clip: the tool fails when the loudest sample is above full scale.
// Output depends on nothing but the description, so a build always makes the same files.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/audio/synth/description_parser.h"
#include "platform/audio/synth/synth.h"
#include "platform/audio/wav.h"

int main(int argc, char** argv) {
  // --pad SECONDS puts that much silence before and after the sound: a lossy encoder smears a
  // sharp onset or ending a little beyond it, and the pads keep that smear inside silence.
  double pad = 0;
  if (argc == 5 && std::string(argv[1]) == "--pad") {
    char* end = nullptr;
    pad = std::strtod(argv[2], &end);
    if (end == argv[2] || *end != '\0' || !(pad >= 0 && pad <= 1)) {
      std::cerr << "fb-soundmaker: --pad takes 0 to 1 seconds\n";
      return 2;
    }
    argv += 2;
    argc -= 2;
  }
  if (argc != 3) {
    std::cerr << "usage: fb-soundmaker [--pad SECONDS] IN.txt OUT.wav\n";
    return 2;
  }
  const std::string inPath = argv[1];
  const std::string outPath = argv[2];

  std::ifstream in(inPath, std::ios::binary);
  if (!in) {
    std::cerr << inPath << ": cannot read\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();

  fb::soundmaker::ParseError parseError;
  const auto description = fb::soundmaker::parseDescription(text.str(), &parseError);
  if (!description) {
    std::cerr << inPath << ":" << parseError.line << ": " << parseError.message << "\n";
    return 1;
  }
  std::string renderError;
  auto clip = fb::soundmaker::render(*description, &renderError);
  if (!clip) {
    std::cerr << inPath << ": " << renderError << "\n";
    return 1;
  }
  const auto silence = static_cast<size_t>(pad * clip->sampleRate + 0.5) * clip->channels;
  clip->samples.insert(clip->samples.begin(), silence, 0);
  clip->samples.insert(clip->samples.end(), silence, 0);

  // Written beside the target first, so a failed run never leaves half a file behind.
  const std::string tempPath = outPath + ".part";
  const std::vector<uint8_t> wav = fb::encodeWav(*clip);
  {
    std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    if (!out) {
      std::cerr << outPath << ": cannot write\n";
      std::remove(tempPath.c_str());
      return 1;
    }
  }
  if (std::rename(tempPath.c_str(), outPath.c_str()) != 0) {
    std::cerr << outPath << ": cannot write\n";
    std::remove(tempPath.c_str());
    return 1;
  }
  return 0;
}

#pragma once
// Reads the sound description text format (see main.cpp for the format itself).
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/synth/sound_description.h"

namespace fb::soundmaker {

struct ParseError {
  int line = 0;
  std::string message;
};

// Parses a whole description. On failure returns nothing and fills error with the first
// problem and its line (1-based).
std::optional<SoundDescription> parseDescription(std::string_view text, ParseError* error);

// A note name such as "C4", "F#3" or "Bb5" as a frequency in Hz (A4 = 440).
std::optional<double> noteFrequency(std::string_view name);

}  // namespace fb::soundmaker

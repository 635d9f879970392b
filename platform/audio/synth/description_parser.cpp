/*
 * Parses the text of a sound description into a SoundDescription, or stops at the first mistake
 * with its line number and a message. Parser::run goes line by line, splits each into words and
 * lets readKey take one setting at a time. Settings for the whole sound come first; "voice" or
 * "track" then opens a block, and what follows belongs to that block until the next one opens or
 * the text ends. finishBlock checks a block when it closes, because its settings may come in any
 * order. noteFrequency turns note names into Hz for both voices and tracks.
 */
#include "platform/audio/synth/description_parser.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace fb::soundmaker {

namespace {

// Upper limit in seconds for the length of the sound and for a voice's start, length and every.
constexpr double kMaxSeconds = 60;

// The words are views into `line`, so they are valid only while the caller's text lives. Counting
// '\r' as a blank lets files with Windows line ends parse the same way.
std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r')) {
      ++pos;
    }
    size_t end = pos;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') {
      ++end;
    }
    // Blanks at the end of a line leave end equal to pos, and no empty word is added.
    if (end > pos) words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// Accepts a word only if all of it is a finite number: "12" and "1e3" pass, "12x", "inf" and "nan"
// do not.
std::optional<double> parseNumber(std::string_view word) {
  if (word.empty() || word.size() > 40) return std::nullopt;
  // strtod needs a terminated string, which a view into the text is not.
  const std::string text(word);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Each reader reports through the error slot and returns false; nothing throws.
class Parser {
 public:
  // `error` may be null; failAt then drops the message and the parse still fails.
  explicit Parser(ParseError* error) : error_(error) {}

  std::optional<SoundDescription> run(std::string_view text) {
    size_t pos = 0;
    // With <= an empty text still counts as one line and reaches the check for no voice and no
    // track. The loop ends at the break below, once a line has reached the end of the text.
    while (pos <= text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      ++line_;
      if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
      words_ = splitWords(line);
      next_ = 0;
      // Several settings may share a line, but a setting and its values must stand on the same
      // one, since words_ is replaced for each line.
      while (next_ < words_.size()) {
        if (!readKey()) return std::nullopt;
      }
      if (end == text.size()) break;
      pos = end + 1;
    }
    // No later block closes the last one, so its checks have to run here.
    if (!finishBlock()) return std::nullopt;
    if (sound_.voices.empty() && sound_.tracks.empty()) {
      return failAt(line_, "the description has no voice and no track");
    }
    return sound_;
  }

 private:
  // Decides which settings readKey accepts. None lasts only until the first voice or track.
  enum class Block { None, Voice, Track };

  // Returns nullopt so that a function returning an optional can report and leave in one
  // statement; fail() does the same for the readers that return bool.
  std::nullopt_t failAt(int line, std::string message) {
    if (error_) *error_ = ParseError{line, std::move(message)};
    return std::nullopt;
  }
  bool fail(std::string message) {
    failAt(line_, std::move(message));
    return false;
  }

  // Takes the next word whatever it is, even one that is itself the name of a setting.
  bool word(std::string_view key, std::string_view& out) {
    if (next_ >= words_.size()) return fail(std::string(key) + " needs a value");
    out = words_[next_++];
    return true;
  }

  // Both bounds are inclusive, and `out` keeps its old value on failure. `key` only labels the
  // message, so callers may pass a longer text such as "vibrato rate".
  bool number(std::string_view key, double low, double high, double& out) {
    std::string_view text;
    if (!word(key, text)) return false;
    std::optional<double> value = parseNumber(text);
    if (!value) return fail(std::string(key) + ": \"" + std::string(text) + "\" is not a number");
    if (*value < low || *value > high) {
      return fail(std::string(key) + " must be between " + shortNumber(low) + " and " +
                  shortNumber(high));
    }
    out = *value;
    return true;
  }

  // 0.5 rather than 0.500000 in messages.
  static std::string shortNumber(double value) {
    // to_string writes six decimals: 0.001000 becomes 0.001, and 300.000000 becomes "300." and
    // then "300". The point stops the loop before it reaches the zeros of 300.
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }

  // A frequency in Hz or as a note name.
  bool frequency(std::string_view key, double& out) {
    std::string_view text;
    if (!word(key, text)) return false;
    std::optional<double> value = parseNumber(text);
    if (!value) value = noteFrequency(text);
    if (!value) {
      return fail(std::string(key) + ": \"" + std::string(text) + "\" is neither Hz nor a note");
    }
    // The upper bound is exclusive: at rate 44100, 22050 is refused. Zero passes because a noise
    // voice may use it; callers that need more than 0 check that themselves.
    if (*value < 0 || *value >= sound_.rate / 2.0) {
      return fail(std::string(key) + " must be below half the sample rate");
    }
    out = *value;
    return true;
  }

  // "to X" right after a value sweeps it to X.
  bool followedByTo() {
    // Takes the word only if it is "to"; otherwise it stays in place for readKey as the next
    // setting.
    if (next_ < words_.size() && words_[next_] == "to") {
      ++next_;
      return true;
    }
    return false;
  }

  // The old block must be finished before the new one is added, because finishBlock looks at the
  // last voice or track in the list.
  bool startBlock(Block block) {
    if (!finishBlock()) return false;
    block_ = block;
    blockLine_ = line_;
    freqSet_ = false;
    // Voices and tracks share one count, so each block starts with a different seed: the first
    // gets 1, the third 3. The "seed" setting can overwrite it.
    const uint32_t seed = static_cast<uint32_t>(sound_.voices.size() + sound_.tracks.size() + 1);
    if (block == Block::Voice) {
      sound_.voices.emplace_back();
      sound_.voices.back().tone.seed = seed;
    } else {
      sound_.tracks.emplace_back();
      sound_.tracks.back().tone.seed = seed;
    }
    return true;
  }

  // Checks what can only be checked once a block is complete.
  bool finishBlock() {
    if (block_ == Block::Voice) {
      Voice& voice = sound_.voices.back();
      // Noise draws a new value every sample unless told a rate.
      if (voice.tone.wave == Wave::Noise && !freqSet_) voice.freq = 0;
      // Waits for the end of the block because "wave" may come after "freq", and a zero frequency
      // is allowed for noise only. The message names the line that opened the block.
      if (voice.tone.wave != Wave::Noise && voice.freq <= 0) {
        failAt(blockLine_, "voice: freq must be above 0");
        return false;
      }
      if (voice.repeat > 1 && voice.every <= 0) {
        failAt(blockLine_, "voice: repeat needs every");
        return false;
      }
    } else if (block_ == Block::Track) {
      const Track& track = sound_.tracks.back();
      // Rests count as steps, so a track of rests alone passes, while one with nothing but "|"
      // bars fails.
      if (track.steps.empty()) {
        failAt(blockLine_, "track: no notes");
        return false;
      }
    }
    block_ = Block::None;
    return true;
  }

  // Needs an open block: with none, it would call back() on the tracks even when there are none.
  // readKey makes sure of this by handling Block::None first.
  Tone& tone() {
    return block_ == Block::Voice ? sound_.voices.back().tone : sound_.tracks.back().tone;
  }

  // The order of these tests gives a word its meaning. "voice" and "track" come first, so they end
  // whatever block is open; "gain" sets the whole sound's gain before the first block and the
  // tone's gain inside one.
  bool readKey() {
    const std::string_view key = words_[next_++];
    if (key == "voice") return startBlock(Block::Voice);
    if (key == "track") return startBlock(Block::Track);
    if (block_ == Block::None) return readSoundKey(key);
    if (std::optional<bool> read = readToneKey(key)) return *read;
    if (block_ == Block::Voice) return readVoiceKey(key);
    return readTrackKey(key);
  }

  // Reached only before the first block. The rate is therefore settled before any frequency is
  // checked against half of it.
  bool readSoundKey(std::string_view key) {
    double value = 0;
    if (key == "rate") {
      if (!number(key, 8000, 48000, value)) return false;
      sound_.rate = static_cast<int>(value);
      // The cast drops the fraction, so 22050.5 becomes 22050 and no longer equals the value read.
      // The range check before it keeps the cast within int.
      if (sound_.rate != value) return fail("rate must be a whole number");
      return true;
    }
    if (key == "length") {
      if (!number(key, 0.001, kMaxSeconds, value)) return false;
      sound_.length = value;
      return true;
    }
    if (key == "tempo") return number(key, 20, 300, sound_.tempo);
    if (key == "beats") {
      if (!number(key, 0.25, 1000, value)) return false;
      sound_.beats = value;
      return true;
    }
    if (key == "gain") return number(key, 0, 4, sound_.gain);
    if (key == "peak") {
      if (!number(key, 0.01, 1, value)) return false;
      sound_.peak = value;
      return true;
    }
    if (key == "loop") {
      std::string_view text;
      if (!word(key, text)) return false;
      if (text != "yes" && text != "no") return fail("loop must be yes or no");
      sound_.loop = text == "yes";
      return true;
    }
    return fail("unknown setting \"" + std::string(key) +
                "\" (voice and track settings go after "
                "voice or track)");
  }

  // Nothing when the key is not a tone key; otherwise whether it was read.
  std::optional<bool> readToneKey(std::string_view key) {
    // Settings that voices and tracks have in common. A key handled here never reaches
    // readVoiceKey or readTrackKey, so a new key there must not reuse one of these names.
    Tone& t = tone();
    bool ok = true;
    if (key == "wave") {
      std::string_view text;
      ok = word(key, text);
      if (ok) {
        if (text == "sine")
          t.wave = Wave::Sine;
        else if (text == "square")
          t.wave = Wave::Square;
        else if (text == "triangle")
          t.wave = Wave::Triangle;
        else if (text == "saw")
          t.wave = Wave::Saw;
        else if (text == "noise")
          t.wave = Wave::Noise;
        else
          ok = fail("wave must be sine, square, triangle, saw or noise");
      }
    } else if (key == "duty") {
      ok = number(key, 0.01, 0.99, t.duty);
    } else if (key == "attack") {
      ok = number(key, 0, 10, t.envelope.attack);
    } else if (key == "decay") {
      ok = number(key, 0, 10, t.envelope.decay);
    } else if (key == "sustain") {
      ok = number(key, 0, 1, t.envelope.sustain);
    } else if (key == "release") {
      ok = number(key, 0, 10, t.envelope.release);
    } else if (key == "gain") {
      ok = number(key, 0, 4, t.gain);
    } else if (key == "filter") {
      std::string_view text;
      ok = word(key, text);
      if (ok) {
        if (text == "lowpass")
          t.filter = FilterKind::Lowpass;
        else if (text == "highpass")
          t.filter = FilterKind::Highpass;
        else if (text == "bandpass")
          t.filter = FilterKind::Bandpass;
        else if (text == "none")
          t.filter = FilterKind::None;
        else
          ok = fail("filter must be lowpass, highpass, bandpass or none");
      }
    } else if (key == "cutoff") {
      // "cutoff 2000 to 400" stores 2000 in cutoff and 400 in cutoffTo; without "to", cutoffTo is
      // left alone. Each later step runs only while ok holds, so the first message is not
      // overwritten.
      ok = frequency(key, t.cutoff);
      if (ok && t.cutoff <= 0) ok = fail("cutoff must be above 0");
      if (ok && followedByTo()) {
        double to = 0;
        ok = frequency("cutoff ... to", to);
        if (ok && to <= 0) ok = fail("cutoff must be above 0");
        if (ok) t.cutoffTo = to;
      }
    } else if (key == "q") {
      ok = number(key, 0.1, 20, t.q);
    } else if (key == "vibrato") {
      // Both values are required, the rate first. && stops after a bad rate, so the depth cannot
      // replace its message.
      ok = number("vibrato rate", 0, 50, t.vibratoRate) &&
           number("vibrato depth", 0, 12, t.vibratoDepth);
    } else if (key == "seed") {
      double value = 0;
      // The upper bound is the largest uint32_t, so the cast below always fits; a fraction is
      // dropped.
      ok = number(key, 1, 4294967295.0, value);
      if (ok) t.seed = static_cast<uint32_t>(value);
    } else {
      return std::nullopt;
    }
    return ok;
  }

  bool readVoiceKey(std::string_view key) {
    Voice& voice = sound_.voices.back();
    if (key == "freq") {
      if (!frequency(key, voice.freq)) return false;
      // Tells finishBlock that a noise voice was given its own rate, which must then not be reset
      // to 0.
      freqSet_ = true;
      if (followedByTo()) {
        double to = 0;
        if (!frequency("freq ... to", to)) return false;
        // The end of a sweep must be above 0 for noise too, so it can be checked at once; the
        // start value has to wait for finishBlock.
        if (to <= 0) return fail("freq must be above 0");
        voice.freqTo = to;
      }
      return true;
    }
    if (key == "start") return number(key, 0, kMaxSeconds, voice.start);
    if (key == "length") return number(key, 0.001, kMaxSeconds, voice.length);
    if (key == "every") return number(key, 0, kMaxSeconds, voice.every);
    if (key == "repeat") {
      double value = 0;
      if (!number(key, 1, 1000, value)) return false;
      voice.repeat = static_cast<int>(value);
      // Same test as for rate: 2.5 is cut to 2, differs from the value read and is refused.
      if (voice.repeat != value) return fail("repeat must be a whole number");
      return true;
    }
    return fail("unknown voice setting \"" + std::string(key) + "\"");
  }

  // "notes" takes every word left on its line, so "gate" must come before it or on another line;
  // after it, "gate" would be read as a note and fail.
  bool readTrackKey(std::string_view key) {
    Track& track = sound_.tracks.back();
    if (key == "gate") return number(key, 0.05, 1, track.gate);
    if (key == "notes") {
      // The rest of the line is notes; more notes lines add on.
      for (; next_ < words_.size(); ++next_) {
        if (!readStep(words_[next_], track)) return false;
      }
      return true;
    }
    return fail("unknown track setting \"" + std::string(key) + "\"");
  }

  // NOTE[+NOTE...][:BEATS], or a rest "-" / "r" with the same optional :BEATS. "|" marks bars.
  bool readStep(std::string_view text, Track& track) {
    // A bar mark adds no step and takes no time.
    if (text == "|") return true;
    Step step;
    std::string_view pitches = text;
    if (size_t colon = text.find(':'); colon != std::string_view::npos) {
      pitches = text.substr(0, colon);
      std::optional<double> beats = parseNumber(text.substr(colon + 1));
      // A length runs from 1/64 of a beat to 64 beats. "C4:" fails here as well, because the empty
      // text after the colon is no number.
      if (!beats || *beats < 1.0 / 64 || *beats > 64) {
        return fail("notes: bad length in \"" + std::string(text) + "\"");
      }
      step.beats = *beats;
    }
    // A rest skips the pitches and is stored as a step with no frequencies, which still carries
    // its beats.
    if (pitches != "-" && pitches != "r") {
      size_t pos = 0;
      // "C4+E4+G4:2" gives three frequencies and 2 beats. With <= the empty piece after a trailing
      // plus is read as well, so "C4+" is refused instead of passing as C4.
      while (pos <= pitches.size()) {
        size_t plus = pitches.find('+', pos);
        if (plus == std::string_view::npos) plus = pitches.size();
        std::optional<double> freq = noteFrequency(pitches.substr(pos, plus - pos));
        if (!freq || *freq >= sound_.rate / 2.0) {
          return fail("notes: \"" + std::string(text) + "\" is not a note, chord or rest");
        }
        step.freqs.push_back(*freq);
        pos = plus + 1;
      }
    }
    track.steps.push_back(std::move(step));
    return true;
  }

  ParseError* error_;
  SoundDescription sound_;
  // The words of the current line, as views into the text given to run().
  std::vector<std::string_view> words_;
  // Index of the next unread word in words_; the readers move it forward as they take words.
  size_t next_ = 0;
  int line_ = 0;
  // The line that opened the current block, named by the checks in finishBlock.
  int blockLine_ = 0;
  Block block_ = Block::None;
  // Whether the current voice has had a "freq"; startBlock clears it.
  bool freqSet_ = false;
};

}  // namespace

std::optional<double> noteFrequency(std::string_view name) {
  // At least two characters are needed for name[1] and for the substr below to stay within the
  // name.
  if (name.size() < 2 || name.size() > 4) return std::nullopt;
  // Semitones above C within an octave, indexed by letter from A.
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitones[letter - 'A'];
  size_t pos = 1;
  if (name[pos] == '#') {
    ++semitone;
    // After an accidental the octave digit is still to come, so a name such as "Bb" leaves it
    // empty and is refused.
    ++pos;
  } else if (name[pos] == 'b') {
    --semitone;
    ++pos;
  }
  const std::string_view octaveText = name.substr(pos);
  if (octaveText.size() != 1 || octaveText[0] < '0' || octaveText[0] > '8') return std::nullopt;
  const int octave = octaveText[0] - '0';
  // Numbers notes as MIDI does, where C4 is 60 and A4 is 69. A flat C drops into the octave below:
  // Cb4 is 60 - 1 = 59, the same as B3.
  const int midi = 12 * (octave + 1) + semitone;
  // Equal temperament from A4 = 440 Hz: Bb3 is 12 * 4 + 10 = 58, eleven semitones below A4, about
  // 233.08 Hz.
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Each call uses a new Parser, so nothing carries over between texts. On success `error` is left
// as it was.
std::optional<SoundDescription> parseDescription(std::string_view text, ParseError* error) {
  ParseError local;
  Parser parser(error ? error : &local);
  return parser.run(text);
}

}  // namespace fb::soundmaker

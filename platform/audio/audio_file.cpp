/*
 * Loads sound files into an AudioLibrary, either as decoded samples or as sounds made from text
 * descriptions. A folder load lists the files in sorted order, turns each into a clip by its
 * extension, stamps the id taken from its relative path and hands it to the library. A file that
 * fails is warned about and skipped, so one bad file does not end the load. An override folder
 * goes through the same steps after the built sounds, and relies on the library replacing a clip
 * that has the same id.
 */
#include "platform/audio/audio_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "platform/audio/ogg.h"
#include "platform/audio/synth/description_parser.h"
#include "platform/audio/synth/synth.h"
#include "platform/audio/wav.h"
#include "platform/files/whole_file.h"

namespace fb {

namespace {

namespace fs = std::filesystem;

// No sound of this game comes near this; a bigger file is surely not meant for us.
constexpr size_t kMaxFileBytes = 64u * 1024u * 1024u;

// Changes only ASCII letters, so the result does not depend on the locale: 'W' (87) becomes 87 -
// 65 + 97 = 119, 'w'.
std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return text;
}

// Looks at the name alone; whether a .wav or .ogg really holds such data is found out when it is
// decoded.
bool isSoundFile(const fs::path& path) {
  const std::string ext = lowercase(path.extension().string());
  return ext == ".wav" || ext == ".ogg" || ext == ".txt";
}

bool isDescription(const fs::path& path) {
  return lowercase(path.extension().string()) == ".txt";
}

// Sound files under dir as (id, path), sorted by id so loading is the same on every machine.
// `ec` says why the listing stopped early (too many open files, a folder that cannot be read).
std::vector<std::pair<std::string, fs::path>> listSounds(const fs::path& dir, std::error_code& ec) {
  std::vector<std::pair<std::string, fs::path>> found;
  fs::recursive_directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // A separate error code, so that an entry whose type cannot be read is passed over without
    // ending the loop, which stops on `ec`.
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || !isSoundFile(it->path())) continue;
    // The id uses forward slashes on every platform: dir/sfx/click.wav gives "sfx/click".
    fs::path relative = it->path().lexically_relative(dir);
    relative.replace_extension();
    found.emplace_back(relative.generic_string(), it->path());
  }
  // Pairs compare by id first and path second, so click.ogg comes before click.wav and is the one
  // that loadInto takes.
  std::sort(found.begin(), found.end());
  return found;
}

void loadInto(AudioLibrary& library, const fs::path& dir,
              const std::function<void(std::string_view)>& warn, SoundDescriptions descriptions) {
  // Tracks ids for this call only. Duplicates within one folder are refused, while a second call
  // for the override folder can still replace clips from the first.
  std::set<std::string> loaded;
  std::error_code listError;
  const auto sounds = listSounds(dir, listError);
  // Said first: the clips that then seem missing are missing for this reason.
  if (listError && warn)
    warn("audio: the sound folder " + dir.string() + " cannot be read (" + listError.message() +
         "); sounds missing from it are not played");
  for (const auto& [id, path] : sounds) {
    if (!loaded.insert(id).second) {
      if (warn) warn("audio: " + path.string() + ": another file already gave " + id);
      continue;
    }
    std::string error;
    std::optional<AudioClip> clip = isDescription(path)
                                        ? makeDescribedSound(path.string(), descriptions, &error)
                                        : decodeAudioFile(path.string(), &error);
    // Skipping leaves the library as it was, so an override that fails to decode does not remove
    // the built sound of that id.
    if (!clip) {
      if (warn) warn("audio: " + path.string() + ": " + error);
      continue;
    }
    // Must come before add(), which files the clip under its own id.
    clip->id = id;
    library.add(std::move(*clip));
  }
}

}  // namespace

std::optional<AudioClip> decodeAudioFile(const std::string& path, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<AudioClip> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  WholeFile file = readWholeFile(path, kMaxFileBytes);
  if (file.error == FileReadError::TooLarge) return fail("file is too large");
  if (file.error == FileReadError::CannotOpen) return fail("cannot open the file");
  if (file.error != FileReadError::None) return fail("cannot read the file");
  const std::vector<uint8_t> bytes(file.bytes.begin(), file.bytes.end());

  // The first four bytes choose the decoder, whatever the extension says; the size test keeps
  // memcmp inside a shorter file.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    return decodeWav(bytes, error);
  }
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    return decodeOgg(bytes, error);
  }
  return fail("neither a WAV nor an Ogg Vorbis file");
}

std::optional<AudioClip> makeDescribedSound(const std::string& path, SoundDescriptions make,
                                            std::string* error) {
  auto fail = [error](std::string why) -> std::optional<AudioClip> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  WholeFile file = readWholeFile(path, kMaxFileBytes);
  if (file.error == FileReadError::TooLarge) return fail("file is too large");
  if (file.error != FileReadError::None) return fail("cannot read the file");
  soundmaker::ParseError parseError;
  const auto description = soundmaker::parseDescription(file.bytes, &parseError);
  if (!description) {
    return fail("line " + std::to_string(parseError.line) + ": " + parseError.message);
  }
  // Only Render pays for making the samples; the other path asks just for their count.
  if (make == SoundDescriptions::Render) return soundmaker::render(*description, error);
  const std::optional<size_t> count = soundmaker::renderedSamples(*description, error);
  if (!count) return std::nullopt;
  AudioClip silence;
  silence.sampleRate = description->rate;
  // Zeros at the description's rate in the default single channel: 22050 of them at rate 22050
  // make seconds() return 1.
  silence.samples.assign(*count, 0);
  return silence;
}

void loadAudioFolder(AudioLibrary& library, const std::string& soundsDir,
                     std::function<void(std::string_view)> warn, SoundDescriptions descriptions) {
  std::error_code ec;
  // The error code overload reports a failed lookup as false instead of throwing.
  if (!fs::is_directory(soundsDir, ec)) {
    if (warn) warn("audio: no sound folder " + soundsDir);
    return;
  }
  loadInto(library, soundsDir, warn, descriptions);
}

void loadAudioFolder(AudioLibrary& library, const std::string& soundsDir,
                     const std::string& overrideDir, std::function<void(std::string_view)> warn,
                     SoundDescriptions descriptions) {
  // The built sounds have to go in first, since the later clip of an id wins.
  loadAudioFolder(library, soundsDir, warn, descriptions);
  std::error_code ec;
  if (overrideDir.empty() || !fs::is_directory(overrideDir, ec)) return;
  loadInto(library, overrideDir, warn, descriptions);
}

}  // namespace fb

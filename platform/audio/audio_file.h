#pragma once
// Sound files on disk: one file decoded, or a whole folder loaded into a library.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/audio.h"

namespace fb {

// What a sound description (.txt, the sound maker's format) becomes when it is loaded: the
// sound it describes, or, for a device that plays nothing, silence of the same length (making
// a minute of music costs a noticeable part of a second).
enum class SoundDescriptions { Render, SilenceOfTheirLength };

// Decodes a .wav (PCM 8/16-bit) or .ogg (Vorbis) file, told apart by their contents. The
// clip's id is left empty. On failure returns nothing and, when error is given, says why.
std::optional<AudioClip> decodeAudioFile(const std::string& path, std::string* error);

// Makes the sound a description file describes (its mistakes give the line that has them).
std::optional<AudioClip> makeDescribedSound(const std::string& path, SoundDescriptions make,
                                            std::string* error);

// Adds every .wav, .ogg and .txt (sound description) file under soundsDir (sub-folders
// included) to the library, each under its path relative to soundsDir without the extension
// ("sfx/click", "music/menu"). A clip already in the library under the same id is replaced.
// A file that does not decode, or a missing folder, is reported through warn and skipped.
void loadAudioFolder(AudioLibrary& library, const std::string& soundsDir,
                     std::function<void(std::string_view)> warn,
                     SoundDescriptions descriptions = SoundDescriptions::Render);

// The built sounds, then the player's own files from overrideDir over them: a player's
// "sfx/click.ogg" replaces the built click. A missing overrideDir is not an error.
void loadAudioFolder(AudioLibrary& library, const std::string& soundsDir,
                     const std::string& overrideDir, std::function<void(std::string_view)> warn,
                     SoundDescriptions descriptions = SoundDescriptions::Render);

}  // namespace fb

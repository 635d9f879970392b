#pragma once
// Sound files on disk: one file decoded, or a whole folder loaded into a library.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/audio.h"

namespace fb {

// Decodes a .wav (PCM 8/16-bit) or .ogg (Vorbis) file, told apart by their contents. The
// clip's id is left empty. On failure returns nothing and, when error is given, says why.
std::optional<AudioClip> decodeAudioFile(const std::string& path, std::string* error);

// Adds every .wav and .ogg file under soundsDir (sub-folders included) to the library, each
// under its path relative to soundsDir without the extension ("sfx/click", "music/menu"). A
// clip already in the library under the same id is replaced. A file that does not decode, or
// a missing folder, is reported through warn and skipped.
void loadAudioFolder(AudioLibrary& library, const std::string& soundsDir,
                     std::function<void(std::string_view)> warn);

// The built sounds, then the player's own files from overrideDir over them: a player's
// "sfx/click.ogg" replaces the built click. A missing overrideDir is not an error.
void loadAudioFolder(AudioLibrary& library, const std::string& soundsDir,
                     const std::string& overrideDir, std::function<void(std::string_view)> warn);

}  // namespace fb

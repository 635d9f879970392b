#pragma once
// Reads or writes a whole file with the C library's stdio: the game's few file reads need
// nothing more, and the web build stays free of the iostreams and locale code.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

enum class FileReadError { None, Missing, NotARegularFile, CannotOpen, TooLarge, CannotRead };

struct WholeFile {
  std::string bytes;  // the contents, when error is None
  FileReadError error = FileReadError::None;
};

// The file at `path` if it is a regular file of at most `maxBytes`.
WholeFile readWholeFile(const std::string& path, size_t maxBytes);

// Writes `bytes` to `path`, replacing what was there; whether every byte was written.
bool writeWholeFile(const std::string& path, std::string_view bytes);

}  // namespace fb

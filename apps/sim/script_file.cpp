#include "apps/sim/script_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "apps/sim/script.h"

namespace fb::sim {

std::optional<std::string> readScriptStream(std::istream& in, const std::string& name,
                                            std::string* error) {
  std::string text;
  char buffer[65536];
  // One byte past the limit tells a script that is too long from one that just fits.
  while (text.size() <= kMaxScriptBytes && in.read(buffer, sizeof buffer).gcount() > 0)
    text.append(buffer, static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes) {
    if (error)
      *error = name + ": longer than " + std::to_string(kMaxScriptBytes) +
               " bytes, the most a script may be";
    return std::nullopt;
  }
  if (in.bad()) {
    if (error) *error = "cannot read " + name;
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> readScriptFile(const std::string& path, std::string* error) {
  // A folder opens as a stream on some systems and then fails to read: say what it is.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    if (error) *error = "cannot read " + path + ": " + std::strerror(EISDIR);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return readScriptStream(in, path, error);
}

}  // namespace fb::sim

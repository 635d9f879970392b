#pragma once
// Reading a script from a file or standard input, never more than a script may hold.
#include <istream>
#include <optional>
#include <string>

namespace fb::sim {

// The whole of `path`, or nullopt with a message that names it: it is
// missing, a folder, unreadable, or longer than kMaxScriptBytes (reading stops just past that).
std::optional<std::string> readScriptFile(const std::string& path, std::string* error);
// The same for an open stream (standard input), named `name` in the message.
std::optional<std::string> readScriptStream(std::istream& in, const std::string& name,
                                            std::string* error);

}  // namespace fb::sim

/*
 * Splits list lines and command line arguments into id and path at the first separator, so a path
 * may contain further tabs or equals signs but an id may not.
 */
#include "tools/atlas/input_list.h"

#include <sstream>
#include <stdexcept>

namespace fb::atlas {

std::vector<InputImage> parseInputList(const std::string& text, const std::string& fileName) {
  std::vector<InputImage> inputs;
  std::istringstream lines(text);
  std::string line;
  // Skipped lines count too, so errors give the line's real position in the file.
  for (int number = 1; std::getline(lines, line); ++number) {
    // Lists with Windows line endings would otherwise keep a carriage return in the path.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0 || tab + 1 == line.size())
      throw std::runtime_error(fileName + ":" + std::to_string(number) +
                               ": expected \"ID<TAB>PNG PATH\"");
    inputs.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return inputs;
}

InputImage parseInputArgument(const std::string& arg) {
  const size_t eq = arg.find('=');
  if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size())
    throw std::runtime_error("expected ID=PNG, got \"" + arg + "\"");
  return {arg.substr(0, eq), arg.substr(eq + 1)};
}

}  // namespace fb::atlas

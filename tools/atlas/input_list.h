#pragma once
// The images fb-atlas is asked to pack: pairs of atlas id and PNG file.
#include <string>
#include <vector>

namespace fb::atlas {

struct InputImage {
  std::string id;
  std::string path;
};

// One image a line, "ID<TAB>PATH"; blank lines and lines starting with '#' are skipped.
// Throws std::runtime_error naming the file and line of a malformed entry.
std::vector<InputImage> parseInputList(const std::string& text, const std::string& fileName);

// "ID=PATH" from the command line.
InputImage parseInputArgument(const std::string& arg);

}  // namespace fb::atlas

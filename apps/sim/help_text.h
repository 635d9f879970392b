#pragma once
// What `fixbench-sim --help` prints: the options and the whole script language.
#include <string_view>

namespace fb::sim {

std::string_view helpText();

}  // namespace fb::sim

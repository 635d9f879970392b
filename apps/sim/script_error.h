#pragma once
// A script asked for something no player could do, or named something that is not there.
#include <stdexcept>

namespace fb::sim {

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace fb::sim

#pragma once
// The sound names the game's code plays, gathered from its sources when the checker is built
// (cmake/played_sounds.cmake): every playSound("...") and direct Play("...") call.
#include <string>
#include <vector>

namespace fb {

struct PlayedSound {
  std::string name;   // the literal's text; for a call without a literal, its argument
  std::string where;  // "levels/dslr/collision_handler.cpp:35"
  bool literal = true;
};

// The list generated for the program that links it.
const std::vector<PlayedSound>& playedSounds();

}  // namespace fb

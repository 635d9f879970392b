#pragma once
// Which log lines the game may write. The game's own lines are fixed texts ("indicator",
// "Soldering Parts", "Exit Button Pressed") or carry a name or a position that the scene gives
// ("drag script " + the entering object's name, the wire holders that the DSLR's front switch
// names, the back cover's name when it lands, an item's printed position). Anything else - a
// "Sound X not found", a stray debug line, any warning - is a fault.
#include <string>

#include "platform/log.h"

namespace fb {
class World;
}

namespace fb::monkey {

// Empty when `entry` is one the game may write in this world right now; otherwise what is
// wrong with it. Lines that are not the game's own or warnings (sounds, scenes, store writes,
// adverts, quit) are always fine.
std::string logProblem(World& world, const LogEntry& entry);

}  // namespace fb::monkey

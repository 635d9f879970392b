#pragma once
// A short buzz of the phone at the moments of a repair the fingers should feel: a part settles
// on its place, a screw comes out, a step is done. It follows the effects the game plays, so the
// sound switch in the settings silences both; browsers without vibration just play on.
#include "platform/log.h"

namespace fb::web {

// Buzzes if `entry` is one of those effects being played.
void buzzFor(const LogEntry& entry);

}  // namespace fb::web

#pragma once
// The simulator's output: one line per event, led by the game time with two decimals
// ("12.35 sound Click").
#include <optional>
#include <ostream>
#include <string>

#include "platform/log.h"

namespace fb {
class GameObject;
class Store;
}  // namespace fb

namespace fb::sim {

std::string timeStamp(double seconds);

// The standard-output line of a log entry without its time: "sound Click", "scene 3", "quit".
// Empty for entries that go to the error stream (warnings, links).
std::optional<std::string> eventText(const LogEntry& entry);

// The error-stream text of the other entries: "warning: ...", "link market://...".
std::string sideText(const LogEntry& entry);

// "dump <path> active=<0/1> pos=<x>,<y> collider=<on/off/none> order=<n> alpha=<a>"
std::string dumpText(const GameObject& object);

// "store <key>=<value>"
std::string storeText(const std::string& key, int value);

// Prints every entry of the log as it is written, for as long as it lives: events to `out`
// ("12.35 sound Click"), the other entries to `err`.
class EventPrinter {
 public:
  EventPrinter(Log& log, std::ostream& out, std::ostream& err);
  ~EventPrinter();
  EventPrinter(const EventPrinter&) = delete;
  EventPrinter& operator=(const EventPrinter&) = delete;

 private:
  Log& log_;
};

}  // namespace fb::sim

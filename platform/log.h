#pragma once
// The one log sink. Game lines are kept verbatim; trace events (sounds, music, scene loads,
// store writes, advert calls, quit) let the simulator and tests see what the game did.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

enum class LogKind {
  Game,     // the game's own log lines ("drag script Screw 1", "Sound X not found")
  Warning,  // engine warnings (damaged store file, failed write, bad content at run time)
  Sound,    // an effect really started: text is its name
  Music,    // text is "<entry> start" or "<entry> stop"
  Scene,    // text is the scene index that became active
  Store,    // text is "<key>=<value>"
  Ad,       // text is the advert call
  Quit,     // the game asked to quit
  Link,     // a link the game asked to open
};

struct LogEntry {
  LogKind kind;
  std::string text;
  double time;  // game time in seconds when it was written
};

class Log {
 public:
  void game(std::string_view text) { write(LogKind::Game, text); }
  void warn(std::string_view text) { write(LogKind::Warning, text); }
  void trace(LogKind kind, std::string_view text) { write(kind, text); }

  void write(LogKind kind, std::string_view text);

  const std::vector<LogEntry>& entries() const { return entries_; }
  void clear() { entries_.clear(); }
  // Lines of one kind, in order; handy in tests.
  std::vector<std::string> lines(LogKind kind) const;

  // Called for every entry as it is written (the simulator prints from here).
  void setListener(std::function<void(const LogEntry&)> listener) {
    listener_ = std::move(listener);
  }
  // Time stamp source (the world's game clock).
  void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
  // Echo to stderr (the desktop game does; tests do not): warnings, and the game's own lines
  // too when asked (fixbench --log).
  enum class Echo { Off, Warnings, WarningsAndGame };
  void setEcho(Echo echo) { echo_ = echo; }
  // Keep entries in memory (tests and the simulator); the desktop game turns this off.
  void setKeep(bool keep) { keep_ = keep; }

 private:
  std::vector<LogEntry> entries_;
  std::function<void(const LogEntry&)> listener_;
  std::function<double()> clock_;
  Echo echo_ = Echo::Off;
  bool keep_ = true;
};

}  // namespace fb

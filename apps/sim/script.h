#pragma once
// The simulator's script language: one command a line, `#` starts a comment, names with blanks
// in double quotes. The whole script is parsed before the game boots, so a typo stops the run
// before anything has happened.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fb::sim {

// What keeps a script's run bounded, in time and in memory.
inline constexpr size_t kMaxScriptBytes = 1 << 20;  // a playthrough is a few kilobytes
inline constexpr size_t kMaxWordLength = 256;       // a name, a number, a kind, unquoted
inline constexpr size_t kMaxWordsInLine = 16;
inline constexpr double kMaxWaitSeconds = 3600;
inline constexpr int kMaxFrames = 3'600'000;       // an hour at the highest frame rate
inline constexpr double kMaxCoordinate = 100'000;  // world units; the screen is about 20 wide
// Game time a whole script may play: its waits and frames together, and, while it plays,
// every frame its gestures take too.
inline constexpr double kMaxPlaySeconds = 3600;

// One `.field` or `.field[i]` step of a reference.
struct FieldStep {
  std::string name;
  std::optional<int> index;
  friend bool operator==(const FieldStep&, const FieldStep&) = default;
};

// What a command points at: an object path (`"Camera Body/Back Cover"`) or a script class
// (`DSLRManager`), then fields of scripts that hold object references
// (`DSLRManager.BrokenParts[1].myMainObj`).
struct Reference {
  std::string head;
  // Quoted or containing a '/': always an object path. Otherwise a head that is followed by
  // fields names a script class when the scene has one by that name.
  bool pathOnly = false;
  std::vector<FieldStep> fields;
  friend bool operator==(const Reference&, const Reference&) = default;
};

enum class CommandKind {
  Start,        // start [SCENE]
  Wait,         // wait SECONDS
  Frames,       // frames COUNT
  Tap,          // tap REF
  Press,        // press REF
  MoveTo,       // moveto REF
  MoveToPoint,  // moveto X Y
  Release,      // release
  Drag,         // drag REF to REF
  Deliver,      // deliver REF
  DeliverAll,   // deliver all KIND
  Rub,          // rub REF
  RubOver,      // rub REF over REF
  RubAll,       // rub all KIND
  KeyBack,      // key back
  Dump,         // dump REF
  Store,        // store
};

struct Command {
  CommandKind kind = CommandKind::Store;
  int line = 0;
  int number = 0;           // start: the scene index; frames: the count
  double seconds = 0;       // wait
  float x = 0, y = 0;       // moveto X Y, in world units
  Reference first, second;  // the object; drag and rub: the item or tool, then the target
  std::string itemKind;     // deliver all, rub all
  friend bool operator==(const Command&, const Command&) = default;
};

struct ParseError {
  int line = 0;
  std::string message;
};

struct LineResult {
  std::optional<Command> command;  // empty for blank and comment lines, and on error
  std::string error;               // empty when the line is fine
};
LineResult parseLine(std::string_view text, int line);

struct ScriptResult {
  std::vector<Command> commands;
  std::optional<ParseError> error;  // the first bad line; commands are then incomplete
};
ScriptResult parseScript(std::string_view text);

// The first command at which the script's waits and frames, played at `fps`, pass
// kMaxPlaySeconds of game time.
std::optional<ParseError> checkPlayingTime(const std::vector<Command>& commands, int fps);
// The error for a script whose gestures, played at `fps`, take it past kMaxPlaySeconds.
std::string playingTooLong();

// `text` safe to print on a terminal: every control byte (line breaks, escapes, NUL) is written
// as \xNN, so a hostile script cannot move the cursor or recolour the terminal it is run in.
std::string printable(std::string_view text);
// At most `bytes` bytes of `text`, cut before a character, never inside one (UTF-8).
std::string_view wholeCharacters(std::string_view text, size_t bytes);

// A reference as written in a script, quotes included. Empty on error, with the reason.
std::optional<Reference> parseReference(std::string_view word, std::string* error);

// The canonical text of a reference or command; parsing it gives the same value back.
std::string formatReference(const Reference& ref);
std::string formatCommand(const Command& command);

}  // namespace fb::sim

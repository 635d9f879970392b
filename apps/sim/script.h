#pragma once
// The simulator's script language: one command a line, `#` starts a comment, names with blanks
// in double quotes. The whole script is parsed before the game boots, so a typo stops the run
// before anything has happened.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fb::sim {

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

// A reference as written in a script, quotes included. Empty on error, with the reason.
std::optional<Reference> parseReference(std::string_view word, std::string* error);

// The canonical text of a reference or command; parsing it gives the same value back.
std::string formatReference(const Reference& ref);
std::string formatCommand(const Command& command);

}  // namespace fb::sim

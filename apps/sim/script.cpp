/*
 * Turns script text into Command values and writes them back as text. parseScript cuts the text at
 * newlines and hands each piece to parseLine, which splits it into words, looks the verb up in
 * kCommands and lets parseArguments fill the Command, reading object references through
 * referenceFromWord. Errors travel back as plain text; parseScript stops at the first one and
 * attaches its line number. formatCommand and formatReference go the other way, while
 * checkPlayingTime is a separate pass over commands that are already parsed.
 */
#include "apps/sim/script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "apps/sim/nearest_names.h"

namespace fb::sim {
namespace {

// One blank-separated word of a line. Quoted characters are kept apart from plain ones so that
// '.', '[' and keywords only mean something when they are not quoted.
struct Word {
  // Holds the characters with the quote marks taken out, so `"big door"` is stored here as big
  // door.
  std::string text;
  std::vector<bool> quoted;  // per character of text
  std::string written;       // as it stands in the line, quotes included
  // Set by the quote marks themselves, so `""` counts as quoted although its text is empty.
  bool anyQuoted = false;
  bool is(std::string_view keyword) const { return !anyQuoted && text == keyword; }
};

// A carriage return counts as blank, so lines ending in CR LF split the same way as lines ending
// in LF.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line into words; `#` at the start of a word begins a comment.
bool splitWords(std::string_view line, std::vector<Word>& words, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    // Looked at only where a word begins: `tap a#b` keeps a#b as the name, `tap a #b` drops the
    // rest. A quoted "#b" starts with the quote mark and so is not a comment.
    if (i >= line.size() || line[i] == '#') break;
    Word word;
    const size_t begin = i;
    bool inQuotes = false;
    // Quotes may open and close in the middle of a word, and blanks between them do not end it:
    // `"big door".x` is a single word.
    while (i < line.size() && (inQuotes || !isBlank(line[i]))) {
      if (line[i] == '"') {
        inQuotes = !inQuotes;
        word.anyQuoted = true;
      } else {
        word.text += line[i];
        // Pushed together with each character of text, because referenceFromWord indexes both with
        // the same position.
        word.quoted.push_back(inQuotes);
      }
      ++i;
    }
    if (inQuotes) {
      error = "unterminated quote";
      return false;
    }
    // The limit applies to the text without its quote marks, while the excerpt in the message
    // comes from the raw line and is cut so that no UTF-8 character is split.
    if (word.text.size() > kMaxWordLength) {
      error = "a word longer than " + std::to_string(kMaxWordLength) + " bytes (\"" +
              std::string(wholeCharacters(line.substr(begin), 24)) + "...\")";
      return false;
    }
    // Tested before the word is added, so exactly kMaxWordsInLine words are accepted and the next
    // one fails.
    if (words.size() == kMaxWordsInLine) {
      error = "more than " + std::to_string(kMaxWordsInLine) + " words on a line";
      return false;
    }
    word.written = std::string(line.substr(begin, i - begin));
    words.push_back(std::move(word));
  }
  return true;
}

// A plain decimal: digits with at most one point, optionally signed. No exponents, hex or
// infinities, which strtod alone would take.
std::optional<double> decimal(const Word& w, bool allowSign) {
  if (w.anyQuoted || w.text.empty()) return std::nullopt;
  size_t i = 0;
  if (allowSign && (w.text[0] == '-' || w.text[0] == '+')) i = 1;
  bool digits = false, point = false;
  for (size_t j = i; j < w.text.size(); ++j) {
    const char c = w.text[j];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // Refuses "", "." and "-", which pass the character loop or skip it; "5." and ".5" have a digit
  // and are accepted.
  if (!digits) return std::nullopt;
  // The word is already known to be plain digits, so strtod consumes all of it. A value beyond the
  // range of double would come back as infinity, which the callers' upper limits refuse.
  return std::strtod(w.text.c_str(), nullptr);
}

// A non-negative whole number filling the entire word. from_chars would accept a leading minus,
// hence the check of the first character; "12x" fails because ptr stops before the end, and a
// value too large for int fails through ec.
std::optional<int> count(const Word& w) {
  if (w.anyQuoted || w.text.empty() || !std::isdigit(static_cast<unsigned char>(w.text[0])))
    return std::nullopt;
  int value = 0;
  const char* end = w.text.data() + w.text.size();
  auto [ptr, ec] = std::from_chars(w.text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool isReferenceBreak(char c) {
  return c == '.' || c == '[' || c == ']';
}

// Reads head, then a run of .field or .field[index]. `Door.parts[2].x` gives head Door and the
// steps parts with index 2 and x without one. On failure it fills error and returns nothing.
std::optional<Reference> referenceFromWord(const Word& w, std::string& error) {
  const std::string& s = w.text;
  const std::string written = '"' + w.written + '"';
  auto plainAt = [&](size_t i) { return !w.quoted[i]; };
  Reference ref;
  size_t i = 0;
  bool headQuoted = false;
  // A quoted break character belongs to the name: `"a.b".c` has head a.b and one field, c.
  while (i < s.size() && !(plainAt(i) && isReferenceBreak(s[i]))) {
    headQuoted = headQuoted || w.quoted[i];
    ref.head += s[i++];
  }
  if (ref.head.empty()) {
    error = "empty object name in " + written;
    return std::nullopt;
  }
  // Quoting the head has the same effect as a slash in it, so `"Door"` and `Door` parse to
  // different references. headNeedsQuotes relies on this when writing them back.
  ref.pathOnly = headQuoted || ref.head.find('/') != std::string::npos;
  while (i < s.size()) {
    // At the top of this loop s[i] is always an unquoted break character, so it needs no quote
    // test. A '[' gets here only straight after the head, as in `Door[2]`, since one after a field
    // name is consumed further down.
    if (s[i] == '[') {
      error = "an index needs a field before it (Class.field[i]) in " + written;
      return std::nullopt;
    }
    if (s[i] == ']') {
      error = "unexpected \"]\" in " + written;
      return std::nullopt;
    }
    ++i;  // the '.'
    FieldStep step;
    while (i < s.size() && !(plainAt(i) && isReferenceBreak(s[i]))) {
      if (w.quoted[i]) {
        error = "field names are not quoted in " + written;
        return std::nullopt;
      }
      step.name += s[i++];
    }
    // Catches both a trailing point, `a.`, and a doubled one, `a..b`.
    if (step.name.empty()) {
      error = "empty field name in " + written;
      return std::nullopt;
    }
    if (i < s.size() && s[i] == '[') {
      const size_t close = s.find(']', i);
      if (close == std::string::npos) {
        error = "missing \"]\" in " + written;
        return std::nullopt;
      }
      // A bare Word is enough here because count reads only text and anyQuoted. It refuses an
      // empty index, a sign and anything that is not a digit.
      Word digits;
      digits.text = s.substr(i + 1, close - i - 1);
      const std::optional<int> index = count(digits);
      if (!index) {
        error = "bad index \"" + digits.text + "\" in " + written;
        return std::nullopt;
      }
      step.index = index;
      i = close + 1;
      // Only a point or the end may follow an index, so `a.b[1][2]` and `a.b[1]c` are refused.
      // This also upholds the rule the outer loop depends on.
      if (i < s.size() && !(plainAt(i) && s[i] == '.')) {
        error = "expected \".\" after \"]\" in " + written;
        return std::nullopt;
      }
    }
    ref.fields.push_back(std::move(step));
  }
  return ref;
}

// The shortest plain decimal that reads back as the same value (the reader takes no exponents).
template <class T>
std::string formatNumber(T value) {
  // The largest double has 309 digits before the point; with a sign, the point, 40 decimals and
  // the terminator that makes 352 bytes, so the buffer cannot overflow.
  std::vector<char> buffer(400);
  for (int decimals = 0;; ++decimals) {
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, static_cast<double>(value));
    // The comparison is made in T: a float 0.1 stops at "0.1", where comparing as double would
    // demand many more decimals. The cap of 40 ends the loop for values that never match, such as
    // NaN.
    if (decimals >= 40 || static_cast<T>(std::strtod(buffer.data(), nullptr)) == value) break;
  }
  return buffer.data();
}

struct Syntax {
  std::string_view name;
  std::string_view usage;
};
// parseLine takes the known verbs and its suggestions from here, parseArguments the usage text. A
// new command needs a row here, a branch in parseArguments and a case in formatCommand.
constexpr std::array kCommands{
    Syntax{"start", "start [SCENE]"},
    Syntax{"wait", "wait SECONDS"},
    Syntax{"frames", "frames COUNT"},
    Syntax{"tap", "tap REF"},
    Syntax{"press", "press REF"},
    Syntax{"moveto", "moveto REF | moveto X Y"},
    Syntax{"release", "release"},
    Syntax{"drag", "drag REF to REF"},
    Syntax{"deliver", "deliver REF | deliver all KIND"},
    Syntax{"rub", "rub REF | rub REF over REF | rub all KIND"},
    Syntax{"key", "key back"},
    Syntax{"dump", "dump REF"},
    Syntax{"store", "store"},
};

std::string quotedText(const Word& w) {
  return '"' + w.written + '"';
}

// Parses the arguments of one command; returns the error text, empty when fine.
std::string parseArguments(std::string_view name, const std::vector<Word>& args, Command& c) {
  std::string error;
  // Leaves the reason in the shared error string when it fails. Where two references are joined by
  // &&, the second is not read after a bad first one, so the message is about the first.
  auto ref = [&](const Word& w, Reference& out) {
    std::optional<Reference> r = referenceFromWord(w, error);
    if (r) out = std::move(*r);
    return r.has_value();
  };
  const size_t n = args.size();
  std::string usage;
  for (const Syntax& s : kCommands)
    if (s.name == name) usage = "usage: " + std::string(s.usage);

  if (name == "start") {
    c.kind = CommandKind::Start;
    // Without a scene index c.number keeps the default it has in Command.
    if (n > 1) return usage;
    if (n == 1) {
      const std::optional<int> scene = count(args[0]);
      if (!scene) return quotedText(args[0]) + " is not a scene index";
      c.number = *scene;
    }
    return {};
  }
  if (name == "wait") {
    c.kind = CommandKind::Wait;
    if (n != 1) return usage;
    const std::optional<double> seconds = decimal(args[0], false);
    if (!seconds) return quotedText(args[0]) + " is not a number of seconds";
    if (*seconds > kMaxWaitSeconds)
      return quotedText(args[0]) + " is more than " + formatNumber(kMaxWaitSeconds) +
             " seconds, the longest wait";
    c.seconds = *seconds;
    return {};
  }
  if (name == "frames") {
    c.kind = CommandKind::Frames;
    if (n != 1) return usage;
    const std::optional<int> frames = count(args[0]);
    if (!frames) return quotedText(args[0]) + " is not a frame count";
    if (*frames > kMaxFrames)
      return quotedText(args[0]) + " is more than " + std::to_string(kMaxFrames) +
             " frames, the most at once";
    c.number = *frames;
    return {};
  }
  if (name == "tap" || name == "press" || name == "dump") {
    c.kind = name == "tap"     ? CommandKind::Tap
             : name == "press" ? CommandKind::Press
                               : CommandKind::Dump;
    if (n != 1) return usage;
    return ref(args[0], c.first) ? "" : error;
  }
  if (name == "moveto") {
    // The number of words alone decides the form: `moveto 5` is a reference to an object named 5,
    // not half a coordinate.
    if (n == 2) {
      const std::optional<double> x = decimal(args[0], true), y = decimal(args[1], true);
      if (!x) return quotedText(args[0]) + " is not a coordinate";
      if (!y) return quotedText(args[1]) + " is not a coordinate";
      for (size_t i = 0; i < 2; ++i) {
        if (std::abs(i == 0 ? *x : *y) > kMaxCoordinate)
          return quotedText(args[i]) + " is farther than " + formatNumber(kMaxCoordinate) +
                 " from the centre";
      }
      c.kind = CommandKind::MoveToPoint;
      // Narrowed to float only after the range check on the doubles.
      c.x = static_cast<float>(*x);
      c.y = static_cast<float>(*y);
      return {};
    }
    c.kind = CommandKind::MoveTo;
    if (n != 1) return usage;
    return ref(args[0], c.first) ? "" : error;
  }
  if (name == "release" || name == "store") {
    c.kind = name == "release" ? CommandKind::Release : CommandKind::Store;
    return n == 0 ? "" : usage;
  }
  if (name == "drag") {
    c.kind = CommandKind::Drag;
    if (n != 3 || !args[1].is("to")) return usage;
    return ref(args[0], c.first) && ref(args[2], c.second) ? "" : error;
  }
  if (name == "deliver") {
    // A quoted "all" fails this test, so `deliver "all"` still reaches an object of that name. The
    // same holds for rub.
    if (n >= 1 && args[0].is("all")) {
      c.kind = CommandKind::DeliverAll;
      if (n != 2 || args[1].text.empty()) return usage;
      // Taken as written, without checking that such a kind exists; that comes to light when the
      // command is run.
      c.itemKind = args[1].text;
      return {};
    }
    c.kind = CommandKind::Deliver;
    if (n != 1) return usage;
    return ref(args[0], c.first) ? "" : error;
  }
  if (name == "rub") {
    if (n >= 1 && args[0].is("all")) {
      c.kind = CommandKind::RubAll;
      if (n != 2 || args[1].text.empty()) return usage;
      c.itemKind = args[1].text;
      return {};
    }
    if (n == 1) {
      c.kind = CommandKind::Rub;
      return ref(args[0], c.first) ? "" : error;
    }
    c.kind = CommandKind::RubOver;
    if (n != 3 || !args[1].is("over")) return usage;
    return ref(args[0], c.first) && ref(args[2], c.second) ? "" : error;
  }
  if (name == "key") {
    c.kind = CommandKind::KeyBack;
    if (n != 1) return usage;
    if (!args[0].is("back")) return "unknown key " + quotedText(args[0]) + " (keys: back)";
    return {};
  }
  return {};  // not reached: the caller checked the name
}

// Quotes are needed for anything the reader would split or take for syntax.
bool headNeedsQuotes(const Reference& ref) {
  // An unquoted '#' at the start would be read back as a comment, and an empty head would be
  // refused.
  if (ref.head.empty() || ref.head[0] == '#') return true;
  // Such a head can only have come from quotes; without them it would read back with pathOnly
  // false.
  if (ref.pathOnly && ref.head.find('/') == std::string::npos) return true;
  for (char c : ref.head)
    if (isBlank(c) || isReferenceBreak(c)) return true;
  return false;
}

}  // namespace

// Text that is blank or begins with an unquoted '#' yields no words and fails the one-word test.
// error may be null, and is left untouched on success.
std::optional<Reference> parseReference(std::string_view text, std::string* error) {
  std::vector<Word> words;
  std::string why;
  if (!splitWords(text, words, why)) {
    if (error) *error = why;
    return std::nullopt;
  }
  if (words.size() != 1) {
    if (error) *error = "a reference is one word (quote names with blanks)";
    return std::nullopt;
  }
  std::optional<Reference> ref = referenceFromWord(words[0], why);
  if (!ref && error) *error = why;
  return ref;
}

// A blank or comment line returns neither command nor error, so callers must test both. When error
// is set, no command is returned.
LineResult parseLine(std::string_view text, int line) {
  LineResult result;
  std::vector<Word> words;
  if (!splitWords(text, words, result.error)) return result;
  if (words.empty()) return result;
  const Word& verb = words[0];
  bool known = false;
  std::vector<std::string> names;
  for (const Syntax& s : kCommands) {
    names.emplace_back(s.name);
    known = known || verb.is(s.name);
  }
  if (!known) {
    result.error = "unknown command " + quotedText(verb) + nearestSuffix(verb.text, names);
    return result;
  }
  Command command;
  command.line = line;
  const std::vector<Word> args(words.begin() + 1, words.end());
  result.error = parseArguments(verb.text, args, command);
  if (result.error.empty()) result.command = std::move(command);
  return result;
}

ScriptResult parseScript(std::string_view text) {
  ScriptResult result;
  if (text.size() > kMaxScriptBytes) {
    result.error = ParseError{1, "the script is longer than " + std::to_string(kMaxScriptBytes) +
                                     " bytes, the most a script may be"};
    return result;
  }
  int line = 0;
  size_t begin = 0;
  // With <= a text ending in a newline gets one more, empty line, which yields nothing. The loop
  // ends because a last line without a newline sets begin to size + 1.
  while (begin <= text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    ++line;
    LineResult parsed = parseLine(text.substr(begin, end - begin), line);
    if (!parsed.error.empty()) {
      // Messages quote the script's own words, so control bytes are escaped here. parseLine and
      // parseReference return their messages unescaped.
      result.error = ParseError{line, printable(parsed.error)};
      return result;
    }
    if (parsed.command) {
      // Blank and comment lines add no command and may therefore come before start; a second start
      // is refused as well.
      if (parsed.command->kind == CommandKind::Start && !result.commands.empty()) {
        result.error = ParseError{line, "start must be the first command"};
        return result;
      }
      result.commands.push_back(std::move(*parsed.command));
    }
    begin = end + 1;
  }
  return result;
}

std::string playingTooLong() {
  return "the script plays longer than " + formatNumber(kMaxPlaySeconds) +
         " seconds of game time, the most a script may";
}

// Counts only the time that wait and frames ask for: at 60 fps, `wait 2` and `frames 150` add up
// to 4.5 seconds. Glides and holds of the other commands are not included. The error names the
// command at which the running total first exceeds the limit.
std::optional<ParseError> checkPlayingTime(const std::vector<Command>& commands, int fps) {
  double seconds = 0;
  for (const Command& c : commands) {
    if (c.kind == CommandKind::Wait) seconds += c.seconds;
    if (c.kind == CommandKind::Frames) seconds += static_cast<double>(c.number) / fps;
    if (seconds > kMaxPlaySeconds) return ParseError{c.line, playingTooLong()};
  }
  return std::nullopt;
}

// Writes the form referenceFromWord reads: head `big door` with field x and index 2 becomes `"big
// door".x[2]`.
std::string formatReference(const Reference& ref) {
  std::string out = headNeedsQuotes(ref) ? '"' + ref.head + '"' : ref.head;
  for (const FieldStep& step : ref.fields) {
    out += '.' + step.name;
    if (step.index) out += '[' + std::to_string(*step.index) + ']';
  }
  return out;
}

// Numbers go through formatNumber because the parser takes no exponents. The scene is written even
// when the script had a bare `start`. The switch has no default, so a compiler can warn about a
// kind without a case.
std::string formatCommand(const Command& c) {
  switch (c.kind) {
    case CommandKind::Start:
      return "start " + std::to_string(c.number);
    case CommandKind::Wait:
      return "wait " + formatNumber(c.seconds);
    case CommandKind::Frames:
      return "frames " + std::to_string(c.number);
    case CommandKind::Tap:
      return "tap " + formatReference(c.first);
    case CommandKind::Press:
      return "press " + formatReference(c.first);
    case CommandKind::MoveTo:
      return "moveto " + formatReference(c.first);
    case CommandKind::MoveToPoint:
      return "moveto " + formatNumber(c.x) + " " + formatNumber(c.y);
    case CommandKind::Release:
      return "release";
    case CommandKind::Drag:
      return "drag " + formatReference(c.first) + " to " + formatReference(c.second);
    case CommandKind::Deliver:
      return "deliver " + formatReference(c.first);
    case CommandKind::DeliverAll:
      return "deliver all " + c.itemKind;
    case CommandKind::Rub:
      return "rub " + formatReference(c.first);
    case CommandKind::RubOver:
      return "rub " + formatReference(c.first) + " over " + formatReference(c.second);
    case CommandKind::RubAll:
      return "rub all " + c.itemKind;
    case CommandKind::KeyBack:
      return "key back";
    case CommandKind::Dump:
      return "dump " + formatReference(c.first);
    case CommandKind::Store:
      return "store";
  }
  return {};
}

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Plain char may be signed, which would make UTF-8 bytes negative and fail the comparison
    // below. As unsigned they are 0x80 or more and pass through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
      continue;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    // Two hex digits, high half first: an escape byte, 0x1b, becomes \x1b and a tab becomes \x09.
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
  }
  return out;
}

// Returns a view into the caller's text, so that text must outlive it. With the three bytes 61 c3
// a9 and a limit of 2, the cut falls on a9, a continuation byte, so it moves back to c3 and only
// the first byte is kept. text[end] stays in range because the text is longer than the limit.
std::string_view wholeCharacters(std::string_view text, size_t bytes) {
  if (text.size() <= bytes) return text;
  // Back off over continuation bytes (10xxxxxx) to the start of the character that is cut.
  size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace fb::sim

/*
 * Turns script text into steps that can be played one after another. The simulator's parser yields
 * a flat list of commands with line numbers; a second pass over the same text finds the headings
 * and deals the commands out by comparing line numbers. This works only while both passes count
 * lines alike.
 */
#include "apps/desktop/play_script.h"

#include <algorithm>
#include <cstdio>

#include "apps/sim/script_file.h"

namespace fb {
namespace {

constexpr size_t kMaxSlug = 40;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The heading of a "## " line, or nullopt for any other line.
std::optional<std::string> headingOf(std::string_view line) {
  line = trimmed(line);
  if (line == "##") return std::string();
  // The size test comes first so that line[2] exists. "## Lens" is a heading; "###" and "##Lens"
  // are not.
  if (line.size() < 3 || line.substr(0, 2) != "##" || !isBlank(line[2])) return std::nullopt;
  return std::string(trimmed(line.substr(3)));
}

std::string shotName(size_t number, std::string_view slug) {
  // Room for the 20 digits of the largest 64-bit number. The width is a minimum: 3 gives "03", 100
  // gives "100".
  char digits[24];
  std::snprintf(digits, sizeof digits, "%02zu", number);
  return std::string(digits) + "-" + std::string(slug) + ".png";
}

}  // namespace

std::string stepSlug(std::string_view heading) {
  std::string slug;
  for (char c : heading) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      slug += c;
    else if (c >= 'A' && c <= 'Z')
      slug += static_cast<char>(c - 'A' + 'a');
    else if (!slug.empty() && slug.back() != '-')
      slug += '-';
  }
  if (!slug.empty() && slug.back() == '-') slug.pop_back();
  if (slug.size() > kMaxSlug) {
    // Whole words where they fit.
    const size_t cut = slug.rfind('-', kMaxSlug);
    slug.resize(cut == std::string::npos || cut == 0 ? kMaxSlug : cut);
  }
  return slug.empty() ? "step" : slug;
}

std::optional<PlayScript> parsePlayScript(std::string_view text, const std::string& name,
                                          std::string* error) {
  sim::ScriptResult parsed = sim::parseScript(text);
  // Checked only after a clean parse, so a syntax error is the one reported.
  if (!parsed.error) parsed.error = sim::checkPlayingTime(parsed.commands, kPlayFps);
  if (parsed.error) {
    if (error)
      *error = name + ":" + std::to_string(parsed.error->line) + ": " + parsed.error->message;
    return std::nullopt;
  }
  PlayScript script;
  script.name = name;
  if (!parsed.commands.empty() && parsed.commands.front().kind == sim::CommandKind::Start) {
    script.startScene = parsed.commands.front().number;
    script.startLine = parsed.commands.front().line;
  }
  // Step 0 has no heading and takes what precedes the first one, so steps.back() is valid from
  // here on.
  script.steps.emplace_back();
  size_t next = 0;  // the first command not yet in a step
  auto takeCommandsBefore = [&](int line) {
    for (; next < parsed.commands.size() && parsed.commands[next].line < line; ++next)
      script.steps.back().commands.push_back(std::move(parsed.commands[next]));
  };
  // Lines are counted as the parser counts them, from 1.
  int line = 0;
  // The <= gives a last line without a line break, or an empty text, its own pass; begin then
  // becomes size + 1 and ends the loop.
  for (size_t begin = 0; begin <= text.size(); ++line) {
    const size_t end = std::min(text.find('\n', begin), text.size());
    if (std::optional<std::string> heading = headingOf(text.substr(begin, end - begin))) {
      takeCommandsBefore(line + 1);
      PlayStep step;
      // Step 0 is already in the list, so the first heading gets number 01. The slug is made
      // before the heading is moved away.
      step.shotName = shotName(script.steps.size(), stepSlug(*heading));
      step.heading = std::move(*heading);
      script.steps.push_back(std::move(step));
    }
    begin = end + 1;
  }
  takeCommandsBefore(line + 1);
  script.endShotName = shotName(script.steps.size(), "end");
  return script;
}

std::optional<PlayScript> readPlayScript(const std::string& path, std::string* error) {
  const std::optional<std::string> text = sim::readScriptFile(path, error);
  if (!text) return std::nullopt;
  return parsePlayScript(*text, path, error);
}

}  // namespace fb

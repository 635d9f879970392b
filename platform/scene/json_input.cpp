#include "platform/scene/json_input.h"

#include <filesystem>
#include <utility>

#include "platform/files/whole_file.h"

namespace fb {

namespace {

using nlohmann::json;

// Accepts everything and only remembers why the parse failed.
struct ErrorLocator {
  std::string message;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const json::string_t&) { return true; }
  bool string(json::string_t&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(json::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    message = ex.what();
    return false;
  }
};

// "at line 3, column 14: syntax error ..." out of the parser's message, printable and short.
std::string describeParseError(std::string what) {
  const std::string marker = "parse error ";
  if (const size_t at = what.find(marker); at != std::string::npos)
    what.erase(0, at + marker.size());
  if (what.size() > 200) what = what.substr(0, 200) + "...";
  for (char& c : what)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return what;
}

// The parser is not recursive, but copies and comparisons of values are: refuse deep nesting
// before anything else looks at the text.
bool nestingWithin(std::string_view text, int maxDepth, int& line) {
  int depth = 0;
  bool inString = false, escaped = false;
  line = 1;
  for (char c : text) {
    if (c == '\n') ++line;
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> readContentFile(const std::string& path, const Site& site,
                                           const ContentLimits& limits) {
  WholeFile file = readWholeFile(path, limits.maxFileBytes);
  if (file.error == FileReadError::TooLarge) {
    site.error("file is larger than " + std::to_string(limits.maxFileBytes) + " bytes");
    return std::nullopt;
  }
  if (file.error != FileReadError::None) {
    site.error("cannot read the file");
    return std::nullopt;
  }
  return std::move(file.bytes);
}

json parseContentJson(std::string_view text, const Site& site, const ContentLimits& limits) {
  if (text.size() > limits.maxFileBytes) {
    site.error("file is larger than " + std::to_string(limits.maxFileBytes) + " bytes");
    return json::value_t::discarded;
  }
  int line = 0;
  if (!nestingWithin(text, limits.maxJsonDepth, line)) {
    site.error("invalid JSON at line " + std::to_string(line) + ": nested deeper than " +
               std::to_string(limits.maxJsonDepth) + " levels");
    return json::value_t::discarded;
  }
  json value = json::parse(text, nullptr, false);
  if (value.is_discarded()) {
    ErrorLocator locator;
    json::sax_parse(text, &locator);
    site.error(locator.message.empty() ? std::string("invalid JSON")
                                       : "invalid JSON " + describeParseError(locator.message));
  }
  return value;
}

json loadContentJson(const std::string& path, const Site& site, const ContentLimits& limits) {
  const std::optional<std::string> text = readContentFile(path, site, limits);
  if (!text) return json::value_t::discarded;
  return parseContentJson(*text, site, limits);
}

}  // namespace fb

#include "platform/scene/json_input.h"

#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "platform/files/whole_file.h"

namespace fb {

namespace {

using nlohmann::json;

// "at line 3, column 14: syntax error ..." out of the parser's message, printable and short.
std::string describeParseError(std::string what) {
  const std::string marker = "parse error ";
  if (const size_t at = what.find(marker); at != std::string::npos)
    what.erase(0, at + marker.size());
  if (what.size() > 200) what = what.substr(0, 200) + "...";
  // The cut may split a UTF-8 character, which does not matter here: each byte outside printable
  // ASCII becomes a question mark.
  for (char& c : what)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return what;
}

// The parser is not recursive, but copies and comparisons of values are: refuse deep nesting
// before anything else looks at the text.
bool nestingWithin(std::string_view text, int maxDepth, int& line) {
  // Brackets are counted without checking that they pair up; a stray closer only lowers depth and
  // is left to the parser. On failure line is that of the bracket that went too deep.
  int depth = 0;
  bool inString = false, escaped = false;
  line = 1;
  for (char c : text) {
    if (c == '\n') ++line;
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets inside strings stay uncounted.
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

// The parser keeps the last of two equal keys and says nothing; content says each key once,
// as it never has a key that is ignored. A first pass over the text, without building anything,
// reports every repeated key where it stands, and why the text is not JSON when it is not.
// It takes time in proportion to the text (the parser's own callback rescans the enclosing
// container at the end of every object, which grew as the square of the object count).
class RepeatedKeys {
 public:
  explicit RepeatedKeys(const Site& root) : root_(root) {}
  bool found() const { return found_; }
  const std::string& parseError() const { return parseError_; }

  bool null() { return elementDone(); }
  bool boolean(bool) { return elementDone(); }
  bool number_integer(json::number_integer_t) { return elementDone(); }
  bool number_unsigned(json::number_unsigned_t) { return elementDone(); }
  bool number_float(json::number_float_t, const json::string_t&) { return elementDone(); }
  bool string(json::string_t&) { return elementDone(); }
  bool binary(json::binary_t&) { return elementDone(); }
  bool start_object(std::size_t) { return open(true); }
  bool key(json::string_t& key) {
    Frame& f = frames_.back();
    if (!f.keys.insert(key).second) {
      (f.site / key).error("key \"" + key + "\" appears more than once in this object");
      found_ = true;
    }
    f.key = key;
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(false); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    parseError_ = ex.what();
    return false;
  }

 private:
  struct Frame {
    Site site;
    bool object;
    std::set<std::string, std::less<>> keys;
    std::string key;   // the member being read (objects)
    size_t count = 0;  // elements read so far (arrays)
  };

  bool open(bool object) {
    if (frames_.empty()) {
      frames_.push_back({root_, object, {}, {}, 0});
      return true;
    }
    const Frame& parent = frames_.back();
    Site site = parent.object ? parent.site / parent.key : parent.site / parent.count;
    frames_.push_back({std::move(site), object, {}, {}, 0});
    return true;
  }
  bool close() {
    if (!frames_.empty()) frames_.pop_back();
    return elementDone();
  }
  bool elementDone() {
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().count;
    return true;
  }

  const Site& root_;
  std::vector<Frame> frames_;
  bool found_ = false;
  std::string parseError_;
};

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
  RepeatedKeys repeated(site);
  if (!json::sax_parse(text, &repeated)) {
    site.error(repeated.parseError().empty()
                   ? std::string("invalid JSON")
                   : "invalid JSON " + describeParseError(repeated.parseError()));
    return json::value_t::discarded;
  }
  if (repeated.found()) return json::value_t::discarded;
  json value = json::parse(text, nullptr, false);
  if (value.is_discarded()) site.error("invalid JSON");
  return value;
}

json loadContentJson(const std::string& path, const Site& site, const ContentLimits& limits) {
  const std::optional<std::string> text = readContentFile(path, site, limits);
  if (!text) return json::value_t::discarded;
  return parseContentJson(*text, site, limits);
}

}  // namespace fb

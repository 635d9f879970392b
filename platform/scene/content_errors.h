#pragma once
// Errors found in content files. Each message names the file, the JSON pointer of the value
// and what was expected: "content/scenes/dslr.json: /objects/3/itemType: unknown member ...".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fb {

struct ContentErrors {
  std::vector<std::string> messages;
  bool capped = false;  // more errors were found than kept; the last message says so
  size_t limit = 50;

  // Keeps the message unless it is already there or the cap is reached.
  void add(std::string message);
  bool empty() const { return messages.empty(); }
};

// Bounds that no content file may exceed, so that no input can exhaust the stack or memory.
struct ContentLimits {
  size_t maxFileBytes = 4u << 20;
  int maxJsonDepth = 160;   // nesting of JSON arrays and objects
  int maxObjectDepth = 64;  // nesting of scene objects (children and templates in use)
  size_t maxObjects = 20000;
  size_t maxArray = 4096;  // elements of any list in a scene or clip
};

// Where a value sits: the file and the JSON pointer. Reports errors there.
class Site {
 public:
  Site(ContentErrors& errors, const std::string& file, std::string pointer = {})
      : errors_(&errors), file_(&file), pointer_(std::move(pointer)) {}

  Site operator/(std::string_view key) const;
  Site operator/(size_t index) const;
  void error(std::string_view message) const;
  const std::string& pointer() const { return pointer_; }
  const std::string& file() const { return *file_; }
  ContentErrors& errors() const { return *errors_; }

 private:
  ContentErrors* errors_;
  const std::string* file_;  // owned by whoever reads the file; outlives its sites
  std::string pointer_;
};

}  // namespace fb

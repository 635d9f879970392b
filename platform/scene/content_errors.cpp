/*
 * Collects error lines and builds the JSON pointers that go into them; each step down with
 * operator/ returns a longer copy, so the parent site stays usable for its other children.
 */
#include "platform/scene/content_errors.h"

#include <algorithm>

namespace fb {

void ContentErrors::add(std::string message) {
  if (capped) return;
  // Checked before the limit, so a repeat never sets capped. With limit 50 the list ends at 51
  // entries, the last being the notice.
  if (std::find(messages.begin(), messages.end(), message) != messages.end()) return;
  if (messages.size() >= limit) {
    capped = true;
    messages.push_back("... more errors");
    return;
  }
  messages.push_back(std::move(message));
}

Site Site::operator/(std::string_view key) const {
  Site s = *this;
  s.pointer_.reserve(pointer_.size() + key.size() + 1);
  s.pointer_ += '/';
  // JSON pointer escapes: "~" is "~0" and "/" is "~1".
  for (char c : key) {
    if (c == '~')
      s.pointer_ += "~0";
    else if (c == '/')
      s.pointer_ += "~1";
    else
      s.pointer_ += c;
  }
  return s;
}

Site Site::operator/(size_t index) const {
  Site s = *this;
  s.pointer_ += '/';
  s.pointer_ += std::to_string(index);
  return s;
}

void Site::error(std::string_view message) const {
  std::string line = *file_;
  line += ": ";
  if (!pointer_.empty()) {
    line += pointer_;
    line += ": ";
  }
  line += message;
  errors_->add(std::move(line));
}

}  // namespace fb

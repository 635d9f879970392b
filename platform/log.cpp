/*
 * Stamps each entry once, then echoes it, hands it to the listener and stores it; echo and storage
 * each have their own switch.
 */
#include "platform/log.h"

#include <cstdio>

namespace fb {

void Log::write(LogKind kind, std::string_view text) {
  LogEntry entry{kind, std::string(text), clock_ ? clock_() : 0.0};
  const bool echoed = (kind == LogKind::Warning && echo_ != Echo::Off) ||
                      (kind == LogKind::Game && echo_ == Echo::WarningsAndGame);
  if (echoed) {
    std::fprintf(stderr, "%s%s\n", kind == LogKind::Warning ? "warning: " : "", entry.text.c_str());
  }
  if (listener_) listener_(entry);
  // Last, because the move takes the text out of entry, which the echo and the listener read.
  if (keep_) entries_.push_back(std::move(entry));
}

std::vector<std::string> Log::lines(LogKind kind) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.kind == kind) out.push_back(e.text);
  return out;
}

}  // namespace fb

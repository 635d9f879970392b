/*
 * Turns log entries, scene objects and store values into single lines of text, and sends log
 * entries to one of two streams. EventPrinter hooks itself into a Log, and eventText() decides the
 * route of each entry: a text goes to the output stream, while nullopt sends the entry through
 * sideText() to the error stream. The text functions themselves add no line end.
 */
#include "apps/sim/output_lines.h"

#include <cstdio>

#include "apps/sim/references.h"
#include "platform/components.h"
#include "platform/object.h"

namespace fb::sim {
namespace {

std::string twoDecimals(float value) {
  if (value > -0.005f && value < 0.005f) value = 0;  // no "-0.00"
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  return buffer;
}

}  // namespace

std::string timeStamp(double seconds) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.2f", seconds);
  return buffer;
}

std::optional<std::string> eventText(const LogEntry& entry) {
  auto with = [&](const char* kind) {
    return entry.text.empty() ? std::string(kind) : std::string(kind) + " " + entry.text;
  };
  switch (entry.kind) {
    case LogKind::Game:
      return with("log");
    case LogKind::Sound:
      return with("sound");
    case LogKind::Music:
      return with("music");
    case LogKind::Scene:
      return with("scene");
    case LogKind::Store:
      return with("store");
    case LogKind::Ad:
      return with("ad");
    case LogKind::Quit:
      return std::string("quit");
    case LogKind::Warning:
    case LogKind::Link:
      // Giving no text is what makes EventPrinter send these two kinds to the error stream.
      break;
  }
  return std::nullopt;
}

std::string sideText(const LogEntry& entry) {
  return (entry.kind == LogKind::Link ? "link " : "warning: ") + entry.text;
}

std::string dumpText(const GameObject& object) {
  const Vec3 pos = object.worldPosition();
  std::string out = "dump " + objectPath(object);
  out += std::string(" active=") + (object.activeInHierarchy() ? "1" : "0");
  out += " pos=" + twoDecimals(pos.x) + "," + twoDecimals(pos.y);
  const Collider* collider = object.get<Collider>();
  // A missing collider reads "none", which tells it from one that is there but disabled and reads
  // "off".
  out += std::string(" collider=") + (!collider ? "none" : collider->enabled() ? "on" : "off");
  if (const Sprite* sprite = object.get<Sprite>()) {
    out += " order=" + std::to_string(sprite->order) + " alpha=" + twoDecimals(sprite->alpha());
  } else {
    out += " order=none alpha=none";
  }
  return out;
}

std::string storeText(const std::string& key, int value) {
  return "store " + key + "=" + std::to_string(value);
}

EventPrinter::EventPrinter(Log& log, std::ostream& out, std::ostream& err) : log_(log) {
  // The listener keeps references to both streams, so they must outlive the printer, as must the
  // log, which the destructor still uses.
  log_.setListener([&out, &err](const LogEntry& entry) {
    if (std::optional<std::string> text = eventText(entry)) {
      out << timeStamp(entry.time) << " " << *text << "\n";
    } else {
      err << timeStamp(entry.time) << " " << sideText(entry) << "\n";
    }
  });
}

EventPrinter::~EventPrinter() {
  // Takes the listener out, or later entries would still write through the captured stream
  // references.
  log_.setListener({});
}

}  // namespace fb::sim

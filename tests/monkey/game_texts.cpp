#include "tests/monkey/game_texts.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <functional>
#include <string_view>

#include "core/draggable_item.h"
#include "core/level_description.h"
#include "platform/world.h"

namespace fb::monkey {
namespace {

// The shell's own; each level names its texts in its description.
constexpr std::array<std::string_view, 1> kFixedTexts = {"Exit Button Pressed"};

bool anyObject(World& world, const std::function<bool(GameObject&)>& test) {
  bool found = false;
  world.forEachObject([&](GameObject& o) {
    if (!found && test(o)) found = true;
  });
  return found;
}

// "drag script <name>": a drop target saw something with a collider enter it.
bool isDragScriptLine(World& world, std::string_view text) {
  constexpr std::string_view prefix = "drag script ";
  if (text.substr(0, prefix.size()) != prefix) return false;
  const std::string_view name = text.substr(prefix.size());
  return anyObject(world,
                   [&](GameObject& o) { return o.name() == name && o.get<Collider>() != nullptr; });
}

// An item with printPos set prints its local position every frame: "(x.x, y.y, z.z)".
bool isPrintedPosition(World& world, std::string_view text) {
  for (DraggableItem* item : world.findObjectsOfType<DraggableItem>()) {
    if (!item->printPos) continue;
    const Vec3 p = item->object().localPosition();
    char line[96];
    std::snprintf(line, sizeof line, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    if (text == line) return true;
  }
  return false;
}

bool isGameText(World& world, std::string_view text) {
  for (std::string_view fixed : kFixedTexts)
    if (text == fixed) return true;
  for (const LevelDescription& level : allLevels()) {
    for (std::string_view fixed : level.logLines)
      if (text == fixed) return true;
    if (level.isNamedLogLine && level.isNamedLogLine(world, text)) return true;
  }
  return isDragScriptLine(world, text) || isPrintedPosition(world, text);
}

// A selection button of a gadget whose scene is not built yet refuses with this warning; the
// game stays where it is. Any other warning is a fault.
bool isMissingSceneWarning(World& world, std::string_view text) {
  constexpr std::string_view prefix = "scene ", suffix = " is not in the build; staying here";
  if (text.size() <= prefix.size() + suffix.size() || text.substr(0, prefix.size()) != prefix ||
      text.substr(text.size() - suffix.size()) != suffix)
    return false;
  const std::string_view number =
      text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
  int index = -1;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
  return ec == std::errc() && end == number.data() + number.size() && index >= 0 &&
         !world.sceneAvailable(index);
}

}  // namespace

std::string logProblem(World& world, const LogEntry& entry) {
  switch (entry.kind) {
    case LogKind::Game:
      if (isGameText(world, entry.text)) return {};
      return "log line \"" + entry.text + "\" is not one of the game's texts";
    case LogKind::Warning:
      if (isMissingSceneWarning(world, entry.text)) return {};
      return "warning \"" + entry.text + "\"";
    default:
      return {};
  }
}

}  // namespace fb::monkey

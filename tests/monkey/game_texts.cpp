#include "tests/monkey/game_texts.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <functional>
#include <string_view>

#include "core/draggable_item.h"
#include "levels/dslr/dslr_manager.h"
#include "platform/world.h"

namespace fb::monkey {
namespace {

constexpr std::array<std::string_view, 3> kFixedTexts = {"indicator", "Soldering Parts",
                                                         "Exit Button Pressed"};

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

// The DSLR's front switch names each of its wire holders as their wires go.
bool isWireHolderName(World& world, std::string_view text) {
  for (DSLRManager* m : world.findObjectsOfType<DSLRManager>())
    for (const ObjectRef& holder : m->Arrayofthreads)
      if (const GameObject* h = holder.get(); h && h->name() == text) return true;
  return false;
}

// The DSLR's cover bin names the back cover as it takes it.
bool isLandingCoverName(World& world, std::string_view text) {
  return anyObject(world, [&](GameObject& o) {
    if (o.name() != text) return false;
    const auto* item = o.get<DraggableItem>();
    return item && item->itemWorking == ItemWorking::collision;
  });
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
  return isDragScriptLine(world, text) || isWireHolderName(world, text) ||
         isLandingCoverName(world, text) || isPrintedPosition(world, text);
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

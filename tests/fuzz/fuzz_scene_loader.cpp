// Any bytes as a scene file: the loader must report errors, never crash, and a scene it accepts
// must survive a few frames of its own scripts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "apps/common/boot.h"
#include "core/register.h"
#include "platform/scene/loader.h"
#include "shell/register.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fb::ScriptRegistry* registry = [] {
    static fb::ScriptRegistry r;
    fb::registerGameScripts(r);
    return &r;
  }();
  const auto json = nlohmann::json::parse(
      std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (json.is_discarded()) return 0;
  fb::resetCoreState();
  fb::resetShellState();
  fb::World world;
  world.log().setKeep(false);
  world.project().layers = {"Background", "Default", "Parts",     "Items",
                            "Drag_Layer", "Hints",   "Foreground"};
  fb::ContentErrors errors;
  if (fb::buildSceneJson(world, *registry, json, "fuzz.json", errors))
    for (int i = 0; i < 3; ++i) world.frame(1.0f / 60);
  fb::resetCoreState();
  fb::resetShellState();
  return 0;
}

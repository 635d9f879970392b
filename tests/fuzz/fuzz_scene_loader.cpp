// Any bytes as a scene file, built into the real game: the loader must report errors, never
// crash, and a scene it accepts must survive a second of its own scripts, with a press, a drag
// and a release in the middle of the screen on the way. FB_FUZZ_VERBOSE=1 prints what the
// loader said about each input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/scene/loader.h"
#include "tests/fuzz/fuzz_game.h"

namespace {

void play(fb::World& world) {
  fb::InputState& input = world.input();
  world.camera().viewport = {0, 0, 1700, 960};
  for (int i = 0; i < 2; ++i) world.frame(1.0f / 60);
  input.pointer = {850, 480};
  input.pointerDown = true;
  for (int i = 0; i < 4; ++i) {
    input.pointer.x += 60;
    world.frame(1.0f / 30);
  }
  input.pointerDown = false;
  for (int i = 0; i < 10; ++i) world.frame(0.1f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool verbose = std::getenv("FB_FUZZ_VERBOSE") != nullptr;
  const auto json = nlohmann::json::parse(
      std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (json.is_discarded()) {
    if (verbose) std::fprintf(stderr, "not JSON\n");
    return 0;
  }
  fb::Game& game = fb::fuzz::fuzzGame();
  fb::fuzz::clearScene(game);
  fb::ContentErrors errors;
  const bool built = fb::buildSceneJson(game.world(), game.scripts(), json, "fuzz.json", errors,
                                        fb::fuzz::templatesDir());
  if (verbose) {
    std::fprintf(stderr, "%s\n", built ? "built" : "refused");
    for (const std::string& m : errors.messages) std::fprintf(stderr, "  %s\n", m.c_str());
  }
  if (built) play(game.world());
  fb::fuzz::clearScene(game);
  return 0;
}

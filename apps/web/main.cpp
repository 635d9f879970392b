// The game in a web page: the page's boot script loads the data package, then main() starts
// the game and hands the frame loop to the browser's animation frames.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "apps/web/web_app.h"
#include "apps/web/web_events.h"
#include "apps/web/web_page.h"
#include "apps/web/web_probe.h"

namespace {

// The page passes its address's query as arguments: ?scene=3&mute=1 -> --scene 3 --mute, and
// ?artScale=1 -> --art-scale 1 (the art drawn at that scale, whatever the screen).
fb::web::WebOptions parseArguments(int argc, char** argv) {
  fb::web::WebOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--mute") {
      options.mute = true;
    } else if (arg == "--scene" && i + 1 < argc) {
      char* end = nullptr;
      const long scene = std::strtol(argv[++i], &end, 10);
      if (end && *end == '\0' && scene >= 0 && scene < 1000)
        options.scene = static_cast<int>(scene);
    } else if (arg == "--art-scale" && i + 1 < argc) {
      char* end = nullptr;
      const float scale = std::strtof(argv[++i], &end);
      if (end && *end == '\0' && scale >= 0.1f && scale <= 4) options.artScale = scale;
    }
  }
  return options;
}

// The app lives as long as the page; the runtime is never torn down.
std::unique_ptr<fb::web::WebApp> theApp;

void tick(void* app) {
  static_cast<fb::web::WebApp*>(app)->tick();
}

}  // namespace

// The page hands over a content pack it fetched for the game (apps/web/web_content.h), or
// says that it could not; the game asks again when it still needs it.
extern "C" {
EMSCRIPTEN_KEEPALIVE void fb_web_pack(const char* name, const char* bytes, int length) {
  if (theApp && name && bytes && length >= 0)
    theApp->packArrived(name, std::string_view(bytes, static_cast<size_t>(length)));
}
EMSCRIPTEN_KEEPALIVE void fb_web_pack_failed(const char* name) {
  if (theApp && name) theApp->packFailed(name);
}
}

int main(int argc, char** argv) {
  std::string error;
  theApp = fb::web::WebApp::start(parseArguments(argc, argv), &error);
  if (!theApp) {
    fb::web::pageFailed(error);
    return 1;
  }
  fb::web::setProbeTarget(theApp.get());
  fb::web::listenToPage(*theApp);
  emscripten_set_main_loop_arg(tick, theApp.get(), 0, EM_FALSE);
  return 0;
}

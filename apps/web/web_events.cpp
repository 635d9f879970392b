/*
 * Registers the browser callbacks and turns their events into calls on the app. Each callback gets
 * the WebApp back through its user data pointer; touches, mouse and back keys go to its
 * PointerLatch, with positions in back-buffer pixels, and the other events go to the app itself.
 * Returning EM_TRUE cancels the browser's own handling of an event, EM_FALSE leaves it. Nothing
 * here unregisters, so the app must outlive the page's events.
 */
#include "apps/web/web_events.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "apps/web/web_app.h"

// Another tab of the game saved: this one takes in its unlocks before it saves again.
extern "C" EMSCRIPTEN_KEEPALIVE void fb_web_storage_changed(void* app) {
  static_cast<fb::web::WebApp*>(app)->storageChangedElsewhere();
}

// clang-format off
EM_JS(void, fb_listen_to_storage, (void* app, const char* item), {
  var name = UTF8ToString(item);
  window.addEventListener("storage", function(e) {
    // Browsers send this event to the other tabs, not to the one that wrote. A null key means the
    // whole storage was cleared, which concerns this item too; the area check leaves out
    // sessionStorage.
    if (e.storageArea === window.localStorage && (e.key === null || e.key === name)) {
      _fb_web_storage_changed(app);
    }
  });
});
// clang-format on

namespace fb::web {
namespace {

WebApp& appOf(void* userData) {
  // The cast is valid because listenToPage() passes a WebApp pointer as the user data of every
  // registration.
  return *static_cast<WebApp*>(userData);
}

EM_BOOL onTouch(int eventType, const EmscriptenTouchEvent* event, void* userData) {
  WebApp& app = appOf(userData);
  PointerLatch& pointer = app.pointer();
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    // The list also holds fingers that did not cause this event. When one of two fingers lifts,
    // both can be listed, and without this check the one still down would be released too.
    if (!t.isChanged) continue;
    const int id = static_cast<int>(t.identifier);
    // Target coordinates count from the canvas's corner in CSS pixels, as toPixels() expects.
    const Vec2 at =
        app.canvas().toPixels(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    switch (eventType) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        pointer.press(id, at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        pointer.move(id, at);
        break;
      default:  // touchend, touchcancel
        // The move comes first so that the release happens where the finger left, even if no
        // touchmove reported that last position.
        pointer.move(id, at);
        pointer.release(id);
        break;
    }
  }
  return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL onMouse(int eventType, const EmscriptenMouseEvent* event, void* userData) {
  // Lets through the main button only. Plain moves pass as well, since browsers report button 0
  // when no button changed.
  if (event->button != 0) return EM_FALSE;
  WebApp& app = appOf(userData);
  const Vec2 at = app.canvas().toPixels(static_cast<double>(event->targetX),
                                        static_cast<double>(event->targetY));
  switch (eventType) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      app.pointer().press(PointerLatch::kMouse, at);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      app.pointer().move(PointerLatch::kMouse, at);
      return EM_FALSE;
    default:
      // The release carries no position: mouse-up is heard on the window, so its target
      // coordinates are not the canvas's.
      app.pointer().release(PointerLatch::kMouse);
      return EM_FALSE;
  }
}

bool isBackKey(const EmscriptenKeyboardEvent& event) {
  return std::strcmp(event.key, "Escape") == 0 || std::strcmp(event.key, "GoBack") == 0 ||
         std::strcmp(event.key, "BrowserBack") == 0;
}

EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void* userData) {
  if (!isBackKey(*event)) return EM_FALSE;  // every other key stays the browser's
  PointerLatch& pointer = appOf(userData).pointer();
  if (eventType == EMSCRIPTEN_EVENT_KEYDOWN) {
    // A held key sends repeated keydown events; only the first counts, so one long hold is one
    // press. The repeats are still kept from the browser by the return below.
    if (!event->repeat) pointer.backDown();
  } else {
    pointer.backUp();
  }
  return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* userData) {
  if (event->hidden) {
    appOf(userData).pageHidden();
  } else {
    appOf(userData).pageShown();
  }
  return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void* userData) {
  appOf(userData).contextLost();
  return EM_TRUE;  // asks the browser to give the context back
}

EM_BOOL onContextRestored(int, const void*, void* userData) {
  appOf(userData).contextRestored();
  return EM_TRUE;
}

}  // namespace

void listenToPage(WebApp& app) {
  const char* canvas = WebCanvas::kSelector;
  void* self = &app;
  emscripten_set_touchstart_callback(canvas, self, EM_FALSE, onTouch);
  emscripten_set_touchmove_callback(canvas, self, EM_FALSE, onTouch);
  emscripten_set_touchend_callback(canvas, self, EM_FALSE, onTouch);
  emscripten_set_touchcancel_callback(canvas, self, EM_FALSE, onTouch);
  emscripten_set_mousedown_callback(canvas, self, EM_FALSE, onMouse);
  emscripten_set_mousemove_callback(canvas, self, EM_FALSE, onMouse);
  // On the window, so a drag that ends off the canvas still lets go.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, onMouse);
  // Keys are heard on the window because a canvas receives them only while it has the focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, onKey);
  emscripten_set_visibilitychange_callback(self, EM_FALSE, onVisibility);
  emscripten_set_webglcontextlost_callback(canvas, self, EM_FALSE, onContextLost);
  emscripten_set_webglcontextrestored_callback(canvas, self, EM_FALSE, onContextRestored);
  // The item's name is copied into a JavaScript string during this call, so the C string need not
  // last longer; the app pointer is kept by the listener.
  fb_listen_to_storage(self, app.storeItem());
}

}  // namespace fb::web

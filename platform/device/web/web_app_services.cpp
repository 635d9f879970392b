#include "platform/device/web/web_app_services.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/services/link_check.h"

// The JavaScript below is laid out by hand.
// clang-format off
EM_JS(int, fb_open_link, (const char* url), {
  try {
    window.open(UTF8ToString(url), "_blank", "noopener");
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, fb_prefers_reduced_motion, (), {
  return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});

EM_JS(int, fb_navigator_online, (), {
  return navigator.onLine ? 1 : 0;
});

// The wake lock is dropped by the browser whenever the page is hidden; it is taken again when
// the page shows, for as long as the game wants it. The wake lock's names are quoted: closure
// does not know that interface and would shorten them.
EM_JS(void, fb_screen_wake_lock, (int on), {
  var state = window.fixbenchWakeLock || (window.fixbenchWakeLock = {wanted: false, lock: null});
  state.wanted = !!on;
  function take() {
    var wakeLock = navigator["wakeLock"];
    if (!state.wanted || state.lock || !wakeLock || document.hidden) return;
    wakeLock["request"]("screen").then(function(lock) {
      state.lock = lock;
      lock.addEventListener("release", function() { state.lock = null; });
      if (!state.wanted) lock["release"]();
    }).catch(function() {});
  }
  if (!state.listening) {
    state.listening = true;
    document.addEventListener("visibilitychange", take);
  }
  if (state.wanted) {
    take();
  } else if (state.lock) {
    state.lock["release"]();
  }
});
// clang-format on

namespace fb {

void WebAppServices::quit() {
  quitRequested_ = true;
  if (report_) report_(AppEvent::Quit, {});
}

bool WebAppServices::openLink(std::string_view url) {
  // A phone's browser cannot open a store link itself: it opens the store's web page, in a new
  // tab, which offers the store app where there is one.
  const std::string link = browserLink(url);
  const bool opened = isAllowedLink(url) && isAllowedLink(link) && fb_open_link(link.c_str()) != 0;
  if (report_) report_(opened ? AppEvent::Link : AppEvent::LinkRefused, url);
  return opened;
}

bool WebAppServices::internetReachable() {
  return fb_navigator_online() != 0;
}

bool WebAppServices::reducedMotion() const {
  return fb_prefers_reduced_motion() != 0;
}

void WebAppServices::setScreenAlwaysOn(bool on) {
  fb_screen_wake_lock(on ? 1 : 0);
}

}  // namespace fb

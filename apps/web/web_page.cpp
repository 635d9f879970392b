#include "apps/web/web_page.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

// The page's boot script puts `window.fixbench` in place before the game starts; these calls
// do nothing where it is missing, so the game also runs on a bare page. The name is quoted so
// that closure, which minifies this script but not the page's, keeps it. The JavaScript is laid
// out by hand.
// clang-format off
EM_JS(void, fb_page_call, (const char* method, const char* text), {
  var page = window["fixbench"];
  var name = UTF8ToString(method);
  if (page && typeof page[name] === "function") page[name](UTF8ToString(text));
});

EM_JS(void, fb_page_console, (int warning, const char* text), {
  if (warning) {
    console.warn(UTF8ToString(text));
  } else {
    console.log(UTF8ToString(text));
  }
});
// clang-format on

namespace fb::web {
namespace {

void call(const char* method, std::string_view text = {}) {
  const std::string copy(text);
  fb_page_call(method, copy.c_str());
}

const char* kindWord(LogKind kind) {
  switch (kind) {
    case LogKind::Game:
      return "log";
    case LogKind::Warning:
      return "warning:";
    case LogKind::Sound:
      return "sound";
    case LogKind::Music:
      return "music";
    case LogKind::Scene:
      return "scene";
    case LogKind::Store:
      return "store";
    case LogKind::Ad:
      return "ad";
    case LogKind::Quit:
      return "quit";
    case LogKind::Link:
      return "link";
  }
  return "log";
}

}  // namespace

void pageFirstFrame(const StartupTimes& times) {
  char json[256];
  std::snprintf(json, sizeof json,
                "{\"content\":%.1f,\"glyphs\":%.1f,\"renderer\":%.1f,\"start\":%.1f,"
                "\"firstFrame\":%.1f}",
                times.contentMs, times.glyphsMs, times.rendererMs, times.startMs,
                times.firstFrameMs);
  call("firstFrame", json);
}

void pagePicture(Vec2 topLeft, Vec2 bottomRight) {
  char json[160];
  std::snprintf(json, sizeof json, "{\"left\":%.2f,\"top\":%.2f,\"right\":%.2f,\"bottom\":%.2f}",
                topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  call("picture", json);
}

void pageFailed(std::string_view message) {
  call("failed", message);
}

void pageQuit() {
  call("quit");
}

void pageNotSaving(bool shown) {
  call("notSaving", shown ? "1" : "");
}

void pageKeepStorage() {
  call("keepStorage");
}

void pageReload(std::string_view reason) {
  call("reload", reason);
}

void pageAudio(bool running) {
  call(running ? "resumeAudio" : "suspendAudio");
}

void pageWantPack(std::string_view name) {
  call("wantPack", name);
}

void pageAllContent() {
  call("allContent");
}

void pageLog(const LogEntry& entry) {
  std::string line = kindWord(entry.kind);
  if (!entry.text.empty()) line += " " + entry.text;
  fb_page_console(entry.kind == LogKind::Warning ? 1 : 0, line.c_str());
}

}  // namespace fb::web

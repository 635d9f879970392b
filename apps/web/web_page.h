#pragma once
// What the game tells the page around it (index.html and its boot script).
#include <string_view>

#include "platform/log.h"
#include "platform/math.h"

namespace fb::web {

// Where the time went between main() and the first frame, in ms.
struct StartupTimes {
  double contentMs = 0;     // project, atlas index, clips, sounds (read and decoded)
  double glyphsMs = 0;      // the glyph atlas
  double rendererMs = 0;    // WebGL context, shaders, glyph texture
  double startMs = 0;       // the menu built and started, then the first scene
  double firstFrameMs = 0;  // the first frame: atlas pages decoded and uploaded, drawn
};

// The first frame is on the canvas: the loader goes, and the page keeps the start-up times.
void pageFirstFrame(const StartupTimes& times);
// The game could not start; the loader shows why.
void pageFailed(std::string_view message);
// The game asked to quit: the page says the game has closed and offers to start it again.
void pageQuit();
// Starts the page again (the progress is in localStorage already).
void pageReload(std::string_view reason);
// Shows or hides the page's notice that progress is not being saved.
void pageNotSaving(bool shown);
// Asks the browser to keep the site's storage when the phone runs short of room.
void pageKeepStorage();
// Pauses or resumes every sound of the page.
void pageAudio(bool running);
// Where the picture is on the page now, in CSS pixels (the full-screen button keeps off it).
void pagePicture(Vec2 topLeft, Vec2 bottomRight);

// Asks the page to fetch a content pack and hand it to fb_web_pack; allContent() says that
// nothing more is to come (the page then keeps the game for offline play).
void pageWantPack(std::string_view name);
void pageAllContent();
// One log entry on the browser console, as "sound Click", "scene 3", "warning: ...".
void pageLog(const LogEntry& entry);

}  // namespace fb::web

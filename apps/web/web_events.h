#pragma once
// Connects the page's events to the game: touches (emscripten's html5 touch callbacks, which
// also keep the browser from sending its emulated mouse events), the mouse on desktop browsers,
// Escape as the back key, page visibility and the WebGL context's loss and return.
namespace fb::web {

class WebApp;

void listenToPage(WebApp& app);

}  // namespace fb::web

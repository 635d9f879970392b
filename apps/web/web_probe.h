#pragma once
// What the page's scripts may ask the running game, for the browser tests and for anyone
// looking at the game from the console (`fixbench.probe("Play Button")`): where a player would
// touch an object, the store, the scene. Nothing here changes the game.
namespace fb::web {

class WebApp;

// The app the probe answers about (none: every answer says so).
void setProbeTarget(WebApp* app);

}  // namespace fb::web

#pragma once
// The real menu, loading and selection scenes built into a bare world, with a tiny stand-in
// level (scene 3) that carries the settings panel. Played through real pointer events.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/audio_manager.h"
#include "core/register.h"
#include "platform/scene/loader.h"
#include "platform/services/headless_app_services.h"
#include "platform/store/store.h"
#include "shell/loading_scene.h"
#include "shell/register.h"
#include "shell/settinghandler.h"

namespace fb::test {

inline const char* const kClipIds[] = {
    "music/menu",     "music/level",         "sfx/hold_releasing", "sfx/anything_place",
    "sfx/back_swipe", "sfx/task_complete",   "sfx/nails_swipe",    "sfx/click",
    "sfx/playbtn",    "sfx/level_selection", "sfx/popup_click"};

struct ShellScenes : ::testing::Test {
  // Declared before the world: scripts keep their class names in the registry.
  ScriptRegistry registry;
  HeadlessAppServices app;
  World w;
  std::string content = FB_TEST_CONTENT_DIR;
  static constexpr float kFrame = 1.0f / 60;
  static constexpr int kStandInLevel = 3;

  void SetUp() override {
    resetCoreState();
    resetShellState();
    registerCoreScripts(registry);
    registerShellScripts(registry);
    w.setServices({nullptr, nullptr, &app, nullptr});
    w.camera().viewport = {0, 0, 1700, 960};
    w.project().layers = {"Background", "Default", "Parts",     "Items",
                          "Drag_Layer", "Hints",   "Foreground"};
    // Levels 4 to 9 are left out, as gadgets whose scenes are not built.
    w.project().scenes = {"scenes/menu.json",
                          "scenes/loading.json",
                          "scenes/selection.json",
                          "stand-in level",
                          "",
                          "",
                          "",
                          "",
                          "",
                          ""};
    loadClips();
    for (const char* id : kClipIds) {
      AudioClip clip;
      clip.id = id;
      clip.sampleRate = 8000;
      clip.samples.assign(std::string_view(id).starts_with("music") ? 80000 : 2400, 0);
      w.audioLibrary().add(clip);
    }
    w.setSceneBuilder([this](World& world, int index) { return build(world, index); });
  }
  void TearDown() override {
    resetCoreState();
    resetShellState();
  }

  void loadClips() {
    std::unordered_map<std::string, std::string> definedIn;
    for (const auto& entry : std::filesystem::directory_iterator(content + "/anim")) {
      if (entry.path().extension() != ".json") continue;
      ContentErrors errors;
      loadAnimationFile(entry.path().string(), entry.path().filename().string(), nullptr,
                        w.animations(), definedIn, errors);
      for (const std::string& m : errors.messages) ADD_FAILURE() << m;
    }
  }

  bool build(World& world, int index) {
    ContentErrors errors;
    bool ok = false;
    if (index == kStandInLevel) {
      const nlohmann::json level = {
          {"version", 1},
          {"objects", nlohmann::json::array({{{"name", "Level"}}, {{"use", "settings_panel"}}})}};
      ok = buildSceneJson(world, registry, level, "stand-in level", errors,
                          content + "/scenes/templates");
    } else {
      const std::string file = world.project().scenes[static_cast<size_t>(index)];
      ok = buildSceneFile(world, registry, content + "/" + file, "content/" + file, errors);
    }
    for (const std::string& m : errors.messages) ADD_FAILURE() << m;
    return ok;
  }

  // Boots as the game does: the menu with the sound service, one frame to start it.
  void boot() {
    w.loadScene(0);
    w.applyPendingLoad();
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.frame(kFrame);
  }
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
  // Lets the loading scene run its bar to the end and hand over.
  void finishLoading() { seconds(2.2f); }

  ObjectRef at(std::string_view path) {
    ObjectRef o = w.findPath(path);
    EXPECT_TRUE(o) << "no object at " << path;
    return o;
  }
  bool active(std::string_view path) {
    ObjectRef o = at(path);
    return o && o->activeInHierarchy();
  }
  Vec2 screenPoint(ObjectRef o) {
    if (w.isUI(*o)) return CanvasSpace::canvasToScreen(w.camera(), w.uiBounds(*o).center());
    return w.camera().worldToScreen(o->get<Collider>()->worldBounds().center());
  }
  // Press and release over the object, one frame apart, as a finger would.
  void tap(std::string_view path) {
    ObjectRef o = at(path);
    if (!o) return;
    const Vec2 p = screenPoint(o);
    w.input().pointer = p;
    w.input().pointerDown = true;
    w.frame(kFrame);
    w.input().pointerDown = false;
    w.frame(kFrame);
  }
  void holdBackKey(int n = 1) {
    w.input().backKey = true;
    frames(n);
    w.input().backKey = false;
  }

  AudioManager& audio() { return *AudioManager::instance; }
  bool musicPlaying(size_t entry) { return audio().music(entry)->isPlaying(); }
  std::vector<std::string> lines(LogKind kind) { return w.log().lines(kind); }
  size_t count(LogKind kind, std::string_view text) {
    size_t n = 0;
    for (const auto& e : w.log().entries()) n += e.kind == kind && e.text == text;
    return n;
  }
};

}  // namespace fb::test

#pragma once
// The desktop window: GLFW with an OpenGL ES 2 context (EGL first, the native API if EGL has
// none), vsync, F11 fullscreen, and the mouse (or a touch screen's pointer) as the game's single
// pointer. Each frame it hands the world the framebuffer's letterboxed view and what the
// player did, in framebuffer pixels.
#include <memory>
#include <string>

#include "platform/device/input/pointer_latch.h"

struct GLFWwindow;

namespace fb {

class World;

struct GlfwWindowOptions {
  std::string title = "Fixbench";
  int width = 0, height = 0;  // window size; 0 picks one that fits the screen
  std::string iconPath;       // a PNG; no icon when empty or unreadable
  bool vsync = true;
  bool visible = true;  // false: the window stays hidden until show()
};

class GlfwWindow {
 public:
  struct OpenResult {
    std::unique_ptr<GlfwWindow> window;
    bool noDisplay = false;  // there is no display to open a window on
    std::string error;       // what went wrong, when window is empty
    std::string notice;      // the size asked for was more than can be drawn: what it is now
  };
  // No side of the window goes past this, nor past what the GPU draws.
  static constexpr int kMaxSide = 8192;
  // Connects to the window system; false when there is no display. open() does this too, but
  // asking first lets a front end fail fast before it does any other work.
  static bool displayAvailable(std::string* error);
  // Makes the process-wide changes (environment, locale) that connecting would otherwise make:
  // call it before starting threads that may read them. displayAvailable() calls it too.
  static void prepareProcess();
  static OpenResult open(const GlfwWindowOptions& options);
  ~GlfwWindow();
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  bool closeRequested() const;
  // Handles pending window events, then sets world.input() (pointer, back key) and
  // world.camera().viewport for this frame.
  void pollInto(World& world);
  void swapBuffers();
  // Whether the window system asked for the picture again since the last call (the window was
  // uncovered or resized): a frame that changed nothing is then shown all the same.
  bool takeRedrawRequest();
  void toggleFullscreen();
  void show();
  void setTitle(const std::string& title);

  int framebufferWidth() const { return fbWidth_; }
  int framebufferHeight() const { return fbHeight_; }
  double seconds() const;  // monotonic, since the window system started
  bool minimised() const;
  bool focused() const;
  // Sleeps until a window event comes or `seconds` pass, and handles the events.
  void waitEvents(double seconds);
  const std::string& contextApi() const { return contextApi_; }  // "EGL" or "native"
  // Whether the back buffer keeps its pixels across a swap (EGL's preserved swap behaviour):
  // a frame may then draw only the parts that changed, straight into it.
  bool keepsBackBuffer() const { return keepsBackBuffer_; }

 private:
  struct WindowDeleter {
    void operator()(GLFWwindow* window) const;
  };
  explicit GlfwWindow(GLFWwindow* window) : window_(window) {}
  static GlfwWindow& self(GLFWwindow* window);
  void refreshFramebufferSize();
  // Cursor positions come in window coordinates; on high-DPI screens the framebuffer is larger.
  Vec2 framebufferPoint(double windowX, double windowY) const;

  std::unique_ptr<GLFWwindow, WindowDeleter> window_;
  std::string contextApi_;
  bool keepsBackBuffer_ = false;
  int fbWidth_ = 0, fbHeight_ = 0;
  // The mouse and the Escape key, as the browser's touches are: a click shorter than a frame
  // still reaches the game.
  PointerLatch pointer_;
  bool fullscreenWanted_ = false;
  bool redrawWanted_ = true;
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
};

}  // namespace fb

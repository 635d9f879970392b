#include "platform/device/glfw/glfw_window.h"
#include <cstdlib>

#define GLFW_INCLUDE_NONE
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_EGL
#include <GLFW/glfw3native.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/render/viewport.h"
#include "platform/world.h"

namespace fb {
namespace {

// GLFW reports errors through a callback; the last one explains a failed call.
std::string& lastError() {
  static std::string text;
  return text;
}

void rememberError(int, const char* description) {
  lastError() = description ? description : "";
}

// Window sizes are 85:48 like the content; this one is the largest that looks right on common
// screens, and smaller ones are chosen to leave room for panels.
constexpr int kPreferredWidth = 1360, kPreferredHeight = 768;

void fittingSize(int& width, int& height) {
  width = kPreferredWidth;
  height = kPreferredHeight;
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  if (!monitor) return;
  int x = 0, y = 0, w = 0, h = 0;
  glfwGetMonitorWorkarea(monitor, &x, &y, &w, &h);
  if (w <= 0 || h <= 0) return;
  const float fit = std::min({1.0f, 0.9f * static_cast<float>(w) / kPreferredWidth,
                              0.9f * static_cast<float>(h) / kPreferredHeight});
  width = static_cast<int>(std::lround(kPreferredWidth * fit));
  height = static_cast<int>(std::lround(kPreferredHeight * fit));
}

// Scales width x height down, keeping its shape, until neither side is past `most`; true when
// it had to.
bool shrinkTo(int most, int& width, int& height) {
  if (width <= most && height <= most) return false;
  const double fit = static_cast<double>(most) / std::max(width, height);
  width = std::clamp(static_cast<int>(width * fit), 1, most);
  height = std::clamp(static_cast<int>(height * fit), 1, most);
  return true;
}

// The largest side the current context draws into: its viewport and renderbuffer limits.
int drawableSide() {
  using GetIntegers = void (*)(GLenum, GLint*);
  const auto get = reinterpret_cast<GetIntegers>(glfwGetProcAddress("glGetIntegerv"));
  if (!get) return GlfwWindow::kMaxSide;
  GLint viewport[2] = {0, 0};
  GLint renderbuffer = 0;
  get(GL_MAX_VIEWPORT_DIMS, viewport);
  get(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  int side = GlfwWindow::kMaxSide;
  for (GLint limit : {viewport[0], viewport[1], renderbuffer})
    if (limit > 0) side = std::min(side, static_cast<int>(limit));
  return side;
}

GLFWwindow* createWindow(const GlfwWindowOptions& options, int width, int height, int api) {
  glfwDefaultWindowHints();
  // Shown once its size is known to be one the GPU draws.
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
  return glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
}

// Asks EGL to keep the back buffer's pixels across a swap, so a frame may draw only what
// changed; true when it does.
bool keepBackBuffer(GLFWwindow* window) {
  const EGLDisplay display = glfwGetEGLDisplay();
  const EGLSurface surface = glfwGetEGLSurface(window);
  if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
  eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
  EGLint behaviour = 0;
  return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) &&
         behaviour == EGL_BUFFER_PRESERVED;
}

void setIcon(GLFWwindow* window, const std::string& path) {
  if (path.empty()) return;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) return;
  const GLFWimage image{w, h, pixels};
  glfwSetWindowIcon(window, 1, &image);
  stbi_image_free(pixels);
}

}  // namespace

void GlfwWindow::WindowDeleter::operator()(GLFWwindow* window) const {
  glfwDestroyWindow(window);
}

void GlfwWindow::prepareProcess() {
  // The game takes no text input: skip parsing X's compose table, a good part of glfwInit's
  // start-up time (a value the player set is kept).
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  // glfwInit sets LC_CTYPE from the environment while it is "C". Done here, and to UTF-8 when
  // the environment names no locale, glfwInit leaves it alone: it changes no process-wide
  // state while the game boots on other threads.
  if (std::strcmp(std::setlocale(LC_CTYPE, nullptr), "C") == 0) std::setlocale(LC_CTYPE, "");
  if (std::strcmp(std::setlocale(LC_CTYPE, nullptr), "C") == 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool GlfwWindow::displayAvailable(std::string* error) {
  glfwSetErrorCallback(rememberError);
  prepareProcess();
  // Initialising twice is harmless: the second call returns at once.
  if (glfwInit()) return true;
  if (error) *error = lastError();
  return false;
}

GlfwWindow::OpenResult GlfwWindow::open(const GlfwWindowOptions& options) {
  OpenResult result;
  if (!displayAvailable(nullptr)) {
    // On X11 the only way glfwInit fails is that no display can be opened.
    result.noDisplay = true;
    result.error = lastError();
    return result;
  }
  int width = options.width, height = options.height;
  if (width <= 0 || height <= 0) fittingSize(width, height);
  const int askedWidth = width, askedHeight = height;
  bool shrunk = shrinkTo(kMaxSide, width, height);

  std::string contextApi = "EGL";
  GLFWwindow* raw = createWindow(options, width, height, GLFW_EGL_CONTEXT_API);
  const std::string eglError = lastError();
  if (!raw) {
    contextApi = "native";
    raw = createWindow(options, width, height, GLFW_NATIVE_CONTEXT_API);
  }
  if (!raw) {
    result.error = "no OpenGL ES 2 context (EGL: " + eglError + "; native: " + lastError() + ")";
    glfwTerminate();
    return result;
  }
  std::unique_ptr<GlfwWindow> w(new GlfwWindow(raw));
  w->contextApi_ = contextApi;
  glfwSetWindowUserPointer(raw, w.get());
  glfwMakeContextCurrent(raw);
  w->keepsBackBuffer_ = contextApi == "EGL" && keepBackBuffer(raw);
  if (shrinkTo(drawableSide(), width, height)) {
    shrunk = true;
    glfwSetWindowSize(raw, width, height);
  }
  if (shrunk) {
    result.notice = "a window of " + std::to_string(askedWidth) + " x " +
                    std::to_string(askedHeight) + " is more than can be drawn; it is " +
                    std::to_string(width) + " x " + std::to_string(height);
  }
  if (options.visible) glfwShowWindow(raw);
  glfwSwapInterval(options.vsync ? 1 : 0);
  setIcon(raw, options.iconPath);

  glfwSetMouseButtonCallback(raw, [](GLFWwindow* win, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    GlfwWindow& me = self(win);
    if (action == GLFW_PRESS) {
      double x = 0, y = 0;
      glfwGetCursorPos(win, &x, &y);
      me.pointer_.press(PointerLatch::kMouse, me.framebufferPoint(x, y));
    } else if (action == GLFW_RELEASE) {
      me.pointer_.release(PointerLatch::kMouse);
    }
  });
  glfwSetCursorPosCallback(raw, [](GLFWwindow* win, double x, double y) {
    GlfwWindow& me = self(win);
    me.pointer_.move(PointerLatch::kMouse, me.framebufferPoint(x, y));
  });
  glfwSetKeyCallback(raw, [](GLFWwindow* win, int key, int, int action, int) {
    GlfwWindow& me = self(win);
    if (key == GLFW_KEY_ESCAPE) {
      if (action == GLFW_PRESS) me.pointer_.backDown();
      if (action == GLFW_RELEASE) me.pointer_.backUp();
    } else if (key == GLFW_KEY_F11 && action == GLFW_PRESS) {
      me.fullscreenWanted_ = true;
    }
  });
  glfwSetWindowRefreshCallback(raw, [](GLFWwindow* win) { self(win).redrawWanted_ = true; });
  w->refreshFramebufferSize();
  result.window = std::move(w);
  return result;
}

GlfwWindow::~GlfwWindow() {
  window_.reset();
  glfwTerminate();
}

GlfwWindow& GlfwWindow::self(GLFWwindow* window) {
  return *static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
}

bool GlfwWindow::closeRequested() const {
  return glfwWindowShouldClose(window_.get());
}

double GlfwWindow::seconds() const {
  return glfwGetTime();
}

bool GlfwWindow::minimised() const {
  return glfwGetWindowAttrib(window_.get(), GLFW_ICONIFIED) == GLFW_TRUE;
}

bool GlfwWindow::focused() const {
  return glfwGetWindowAttrib(window_.get(), GLFW_FOCUSED) == GLFW_TRUE;
}

void GlfwWindow::waitEvents(double seconds) {
  glfwWaitEventsTimeout(seconds);
}

void GlfwWindow::setTitle(const std::string& title) {
  glfwSetWindowTitle(window_.get(), title.c_str());
}

void GlfwWindow::show() {
  glfwShowWindow(window_.get());
}

void GlfwWindow::swapBuffers() {
  glfwSwapBuffers(window_.get());
}

bool GlfwWindow::takeRedrawRequest() {
  const bool wanted = redrawWanted_;
  redrawWanted_ = false;
  return wanted;
}

void GlfwWindow::refreshFramebufferSize() {
  glfwGetFramebufferSize(window_.get(), &fbWidth_, &fbHeight_);
}

void GlfwWindow::toggleFullscreen() {
  GLFWwindow* win = window_.get();
  if (glfwGetWindowMonitor(win)) {
    glfwSetWindowMonitor(win, nullptr, windowedX_, windowedY_, windowedW_, windowedH_, 0);
    return;
  }
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  if (!mode) return;
  glfwGetWindowPos(win, &windowedX_, &windowedY_);
  glfwGetWindowSize(win, &windowedW_, &windowedH_);
  glfwSetWindowMonitor(win, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

void GlfwWindow::pollInto(World& world) {
  glfwPollEvents();
  if (fullscreenWanted_) {
    fullscreenWanted_ = false;
    toggleFullscreen();
  }
  refreshFramebufferSize();
  Camera& camera = world.camera();
  camera.viewport = render::letterbox(fbWidth_, fbHeight_, camera.aspect);

  pointer_.takeInto(world.input());
}

Vec2 GlfwWindow::framebufferPoint(double windowX, double windowY) const {
  int winW = 0, winH = 0;
  glfwGetWindowSize(window_.get(), &winW, &winH);
  const double sx = winW > 0 ? static_cast<double>(fbWidth_) / winW : 1.0;
  const double sy = winH > 0 ? static_cast<double>(fbHeight_) / winH : 1.0;
  return {static_cast<float>(windowX * sx), static_cast<float>(windowY * sy)};
}

}  // namespace fb

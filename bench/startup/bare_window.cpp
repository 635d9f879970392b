// The desktop game's start-up and memory baseline: a bare GLFW window with the context the game
// asks for (GLES 2, EGL first, no depth or stencil, shown once it exists, no vsync as in the
// game's timed runs), one clear and swap, then exit as any small program does. Whatever the game
// takes beyond this is the game's own.
//
//   bare_window [--size WxH]     prints "bare window: first frame after N ms (...)"
#define GLFW_INCLUDE_NONE
#include <GLES2/gl2.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void reportError(int, const char* description) {
  std::fprintf(stderr, "bare_window: %s\n", description ? description : "GLFW error");
}

GLFWwindow* createWindow(int width, int height, int api) {
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
  return glfwCreateWindow(width, height, "bare window", nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const auto start = Clock::now();
  // The game's own size on a 1280 x 720 screen, where the start-up benchmark runs.
  int width = 1148, height = 648;
  if (argc == 3 && std::strcmp(argv[1], "--size") == 0) {
    if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width < 64 || height < 64) {
      std::fprintf(stderr, "bare_window: --size wants WIDTHxHEIGHT\n");
      return 2;
    }
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: bare_window [--size WxH]\n");
    return 2;
  }

  glfwSetErrorCallback(reportError);
  // As the game does: it takes no text input, so X's compose table is not read.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  if (!glfwInit()) return 1;
  const double initMs = millisecondsSince(start);
  const char* api = "EGL";
  GLFWwindow* window = createWindow(width, height, GLFW_EGL_CONTEXT_API);
  if (!window) {
    api = "native";
    window = createWindow(width, height, GLFW_NATIVE_CONTEXT_API);
  }
  if (!window) {
    glfwTerminate();
    return 1;
  }
  glfwMakeContextCurrent(window);
  glfwShowWindow(window);
  glfwSwapInterval(0);
  glfwPollEvents();
  int fbWidth = 0, fbHeight = 0;
  glfwGetFramebufferSize(window, &fbWidth, &fbHeight);
  const double windowMs = millisecondsSince(start);

  glViewport(0, 0, fbWidth, fbHeight);
  glClearColor(0.11f, 0.12f, 0.14f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glfwSwapBuffers(window);
  glFinish();
  const double frameMs = millisecondsSince(start);
  std::printf(
      "bare window: first frame after %.1f ms (init %.1f, window %.1f, frame %.1f; %s context, "
      "%d x %d)\n",
      frameMs, initMs, windowMs - initMs, frameMs - windowMs, api, fbWidth, fbHeight);
  // The benchmark reads this line as the moment of the first frame.
  std::fflush(stdout);

  glfwDestroyWindow(window);
  glfwTerminate();
  return 0;
}

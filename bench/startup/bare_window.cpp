// The desktop game's start-up and memory baseline: a bare GLFW window with the context the game
// asks for (GLES 2, EGL first, no depth or stencil, shown once it exists, no vsync as in the
// game's timed runs), one clear and swap, then exit as any small program does. Whatever the game
// takes beyond this is the game's own.
//
// With --textured-quad the frame also draws one blended, textured quad from a small texture
// with a shader like the game's: what the GL driver itself takes for a first real draw.
//
//   bare_window [--size WxH] [--textured-quad]   prints "bare window: first frame after N ms"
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

constexpr const char* kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aTexel;
varying vec2 vTexCoord;
void main() {
  gl_Position = vec4(aPosition, 0.0, 1.0);
  vTexCoord = aTexel;
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vTexCoord;
void main() {
  gl_FragColor = texture2D(uTexture, vTexCoord);
}
)";

GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// A 64 x 64 half-transparent checker over the whole view, blended as the game blends.
void drawTexturedQuad() {
  const GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, kVertexShader));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
  glBindAttribLocation(program, 0, "aPosition");
  glBindAttribLocation(program, 1, "aTexel");
  glLinkProgram(program);
  glUseProgram(program);

  unsigned char texels[64 * 64 * 4];
  for (int i = 0; i < 64 * 64; ++i) {
    const unsigned char v = ((i % 64) / 8 + (i / 64) / 8) % 2 ? 128 : 0;
    texels[4 * i] = texels[4 * i + 1] = texels[4 * i + 2] = texels[4 * i + 3] = v;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);

  const GLfloat corners[] = {-1, -1, 0, 1, 1, -1, 1, 1, -1, 1, 0, 0, 1, 1, 1, 0};
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), corners);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), corners + 2);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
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
  bool texturedQuad = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--textured-quad") == 0) {
      texturedQuad = true;
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
               std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width >= 64 &&
               height >= 64) {
      ++i;
    } else {
      std::fprintf(stderr, "usage: bare_window [--size WxH] [--textured-quad]\n");
      return 2;
    }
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
  if (texturedQuad) drawTexturedQuad();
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

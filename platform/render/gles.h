#pragma once
// OpenGL ES 2.0 (WebGL 1 on the web): the only GL the renderer may use.
#include <GLES2/gl2.h>

/* The Ogg Vorbis decoder, for builds without the system's prebuilt stb library (the web). */
#include <stb/stb_vorbis.h>

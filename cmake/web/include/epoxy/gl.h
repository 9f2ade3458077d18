#pragma once
// In a browser the GL is WebGL2, which is OpenGL ES 3.0: its header stands in for libepoxy's,
// and the renderer calls only what both have.
#include <GLES3/gl3.h>

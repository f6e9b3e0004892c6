// stb_image's code, compiled in for the browser build (the window build
// links Debian's libstb). The sheets are BMP files, so only that reader.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#include <stb/stb_image.h>

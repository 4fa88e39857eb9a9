// The OpenEXR decoder's implementation, compiled into the plug-in (with the
// system zlib) so the bundle needs no library beside it.
#define TINYEXR_IMPLEMENTATION
#include <tinyexr.h>

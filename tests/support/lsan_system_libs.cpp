// Linked into every test binary of the sanitizer build. The system's GL and desktop libraries
// keep a few allocations until exit (Mesa's driver, D-Bus under SDL). They are not ours: the leak
// checker is told to ignore them, and the libraries are kept loaded so their frames can be named.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libLLVM\n";
}

namespace {
struct KeepLoaded {
    KeepLoaded() {
        for (const char* lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libGLX_mesa.so.0", "libglapi.so.0"})
            dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    }
} keepLoaded;
}  // namespace

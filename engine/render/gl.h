#pragma once
/// Private to the render module: the GL headers (OpenGL 3.3 core through glcorearb.h, whose
/// functions libGL exports) and the context bookkeeping that lets GPU objects outlive a context
/// safely.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

namespace mk::gl {

/// True while the renderer's GL context is current on the main thread.
bool contextLive();
/// Changes each time a context is created or destroyed; GPU names from an older generation are
/// dead and must not be deleted.
unsigned contextGeneration();
/// The GL renderer calls these around its context's life.
void contextCreated();
void contextDestroyed();

}  // namespace mk::gl

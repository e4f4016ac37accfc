// The bare window bench_startup measures the game against: a tiny program that only opens an
// SDL window with an OpenGL 3.3 core context (the window and attributes the game asks for,
// engine/platform/gl_attributes.h), presents one cleared frame, and says so on standard output
// ("first"). It links SDL and GL alone, so the game's own libraries and start-up are all on
// the game's side of the comparison. With MK_STARTUP_TRACE set it traces its steps as the game
// does (app/startup_trace.h), so the two starts can be lined up step by step.

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>

#include "app/startup_trace.h"
#include "engine/platform/gl_attributes.h"

int main() {
    mk::app::startupTrace("main");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    mk::app::startupTrace("display");
    mk::setGameGLAttributes();
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, mk::kGameWindowFlags);
    if (!w) return 1;
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) return 1;
    mk::app::startupTrace("window");
    SDL_PumpEvents();
    glClearColor(0.05f, 0.06f, 0.08f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(w);
    glFinish();
    mk::app::startupTrace("first frame");
    std::fputs("first\n", stdout);
    std::fflush(stdout);
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

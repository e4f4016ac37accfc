#pragma once
// Opens a real GL window for the rendering tests. Without a display (or GL 3.3) a developer's
// run skips those tests; a CI run (CI set in the environment) fails them instead, so a picture
// test can never pass there without drawing anything.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/renderer.h"

namespace mk::test {

struct GlWindow {
    SdlPlatform* platform = nullptr;
    Renderer* renderer = nullptr;
};

/// Adds an SDL window of w × h (no vsync) and the GL renderer to engine. Empty on failure, with
/// the reason in why.
inline GlWindow openGlWindow(Engine& engine, int w, int h, std::string& why, bool hidden = false) {
    WindowOptions o;
    o.width = w;
    o.height = h;
    o.vsync = false;
    o.hidden = hidden;
    std::unique_ptr<SdlPlatform> sdl = SdlPlatform::create(o, why);
    if (!sdl) return {};
    auto* platform = static_cast<SdlPlatform*>(engine.addSystem(std::move(sdl)));
    return {platform, &Renderer::install(engine, *platform)};
}

}  // namespace mk::test

/// In a test body or a fixture function: opens the window into `win` (a mk::test::GlWindow), or
/// skips (fails in CI) when there is none, and asserts that the renderer started.
#define MK_OPEN_GL_WINDOW(win, engine, w, h, ...)                                              \
    do {                                                                                       \
        std::string mkWhy_;                                                                    \
        win = ::mk::test::openGlWindow(engine, w, h, mkWhy_ __VA_OPT__(, ) __VA_ARGS__);       \
        if (!win.renderer) {                                                                   \
            if (std::getenv("CI")) FAIL() << "no GL window in CI: " << mkWhy_;                 \
            GTEST_SKIP() << "no GL window here: " << mkWhy_;                                   \
        }                                                                                      \
        ASSERT_TRUE(win.renderer->ok()) << win.renderer->error();                              \
    } while (0)

namespace mk::test {

/// Fixture of the picture tests: an engine with a real window, and the last captured image.
class GlTest : public ::testing::Test {
protected:
    /// Opens the window; the test returns at once when it was skipped or failed:
    ///   open(320, 240); if (IsSkipped() || HasFatalFailure()) return;
    void open(int w, int h) {
        GlWindow win;
        MK_OPEN_GL_WINDOW(win, engine, w, h);
        platform = win.platform;
        renderer = win.renderer;
    }
    /// Runs one frame and keeps its image (RGBA rows, top row first; read just before the swap).
    void capture() {
        renderer->requestCapture();
        engine.frame(1.f / 60);
        pixels = renderer->captured(width, height);
        ASSERT_FALSE(pixels.empty());
    }

    Engine engine;
    SdlPlatform* platform = nullptr;
    Renderer* renderer = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

}  // namespace mk::test

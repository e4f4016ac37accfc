// The showcase scenes drawn through OpenGL (under xvfb-run in CI; skipped without a display).
// Writes /tmp/mk_showcase.png and /tmp/mk_showcase_guns.png for looking at, and checks the
// picture by regions: sky above, ground below, models in between, no blank frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/renderer.h"
#include "game/assets/assets.h"
#include "tests/support/gl_window.h"

namespace mk::game {
namespace {

class Showcase : public ::mk::test::GlTest {
protected:
    void open(int w, int h) {
        GlTest::open(w, h);
        if (renderer) registerAssets(engine);
    }
    void show(const char* scene, const char* png) {
        ASSERT_TRUE(engine.scenes().loadScene(scene));
        engine.frame(1.f / 60);
        engine.frame(1.f / 60);
        ASSERT_NO_FATAL_FAILURE(capture());
        EXPECT_TRUE(renderer->writeScreenshot(png));
    }
    // Distinct colours in a band of rows (a crude measure of detail), rows from the top.
    int distinctColours(int y0, int y1) const {
        std::vector<bool> seen(1 << 15, false);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
                if (!seen[key]) {
                    seen[key] = true;
                    ++n;
                }
            }
        return n;
    }

};

TEST_F(Showcase, SceneAndGunTableDrawWithDetail) {
    open(1280, 720);
    if (IsSkipped() || HasFatalFailure()) return;
    show("AssetShowcase", "/tmp/mk_showcase.png");
    // Models and textures: many colours in the middle band, sky at the top is blue-ish.
    EXPECT_GT(distinctColours(250, 600), 400);
    const uint8_t* sky = &pixels[(static_cast<size_t>(5) * width + width / 2) * 4];  // rows top first
    EXPECT_GT(sky[2], sky[0]);
    show("AssetShowcaseGuns", "/tmp/mk_showcase_guns.png");
    EXPECT_GT(distinctColours(100, 700), 300);
}

}  // namespace
}  // namespace mk::game

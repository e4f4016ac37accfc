// The GL programs themselves: kept binaries between runs, and the shadow filter's shape. Draws
// under a (virtual) display like the other picture tests; skips without one (fails in CI).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_kit.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/program_cache.h"
#include "engine/render/renderer.h"
#include "tests/support/gl_window.h"

namespace mk {
namespace {

namespace fs = std::filesystem;

// A fresh engine on a small window: ground, a few posts and a slab casting soft-edged shadows
// under the sun, a camera over the sky; its second frame's picture (the first links the 3D
// programs and the lean variants). Empty when no window could be had.
std::vector<uint8_t> shadowedPicture(bool& skipped) {
    Engine engine;
    test::GlWindow win;
    std::string why;
    win = test::openGlWindow(engine, 200, 150, why);
    skipped = win.renderer == nullptr;
    if (skipped) {
        if (std::getenv("CI")) ADD_FAILURE() << "no GL window in CI: " << why;
        std::fprintf(stderr, "no GL window: %s\n", why.c_str());
        return {};
    }
    EXPECT_TRUE(win.renderer->ok()) << win.renderer->error();
    GameObject* cam = engine.createObject("Camera");
    cam->transform().setPosition({0, 5, -6});
    cam->transform().lookAt(Vec3{0, 0, 1});
    cam->addComponent<Camera>()->clearFlags = CameraClearFlags::Skybox;
    GameObject* sun = engine.createObject("Sun");
    sun->transform().setRotation(Quat::lookRotation(Vec3{-0.5f, -0.75f, 0.45f}.normalized()));
    sun->addComponent<Light>()->shadows = true;
    win.renderer->settings().shadowDistance = 12;
    auto solid = [&](Vec3 pos, Vec3 size, Color c) {
        GameObject* g = engine.createObject("Solid");
        g->transform().setPosition(pos);
        g->addComponent<MeshFilter>(size.y > 0 ? MeshKit::box(size) : MeshKit::plane(size.x, size.z));
        g->addComponent<MeshRenderer>(Material::create(c));
    };
    solid({0, 0, 0}, {60, 0, 60}, Color{0.5f, 0.6f, 0.4f, 1});
    for (int i = 0; i < 5; ++i)  // thin posts: shadows a few texels wide, mostly penumbra
        solid({static_cast<float>(i) * 1.3f - 2.6f, 1.5f, 2}, {0.08f + 0.05f * i, 3, 0.08f}, Color{0.7f, 0.7f, 0.7f, 1});
    solid({1, 2.5f, -1}, {3, 0.2f, 2}, Color{0.6f, 0.5f, 0.4f, 1});
    engine.frame(1.f / 60);
    win.renderer->requestCapture();
    engine.frame(1.f / 60);
    int w = 0, h = 0;
    EXPECT_TRUE(win.renderer->ok()) << win.renderer->error();
    return win.renderer->captured(w, h);
}

size_t differingBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance = 0) {
    size_t n = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += std::abs(a[i] - b[i]) > tolerance;
    return n;
}

std::vector<fs::path> keptFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".glprog") files.push_back(e.path());
    return files;
}

// A second run takes every program from its kept binary and draws the same picture; damaged,
// cut short or emptied files are refused, built afresh from the text and kept again.
TEST(GlProgramCache, KeptProgramsDrawTheSamePictureAndDamagedOnesAreBuiltAfresh) {
    const fs::path dir = fs::path(MK_BINARY_DIR) / "program_cache_test";
    fs::remove_all(dir);
    setProgramCacheDir(dir);
    ProgramCacheCounts& counts = programCacheCounts();
    counts = {};
    bool skipped = false;
    const std::vector<uint8_t> built = shadowedPicture(skipped);
    if (skipped) {
        setProgramCacheDir({});
        GTEST_SKIP() << "no GL window here";
    }
    ASSERT_FALSE(built.empty());
    if (counts.built == 0 && keptFiles(dir).empty()) {
        setProgramCacheDir({});
        GTEST_SKIP() << "this driver gives no program binaries";
    }
    EXPECT_EQ(counts.loaded, 0);
    EXPECT_GE(counts.built, 6) << "the 2D, mesh (whole and lean), shadow, sky and vertex-colour programs";
    const int programs = counts.built;
    ASSERT_EQ(keptFiles(dir).size(), static_cast<size_t>(programs));

    // A shared virtual display can refuse a window now and then: no window, no test.
    auto again = [&] {
        std::vector<uint8_t> px = shadowedPicture(skipped);
        if (skipped) setProgramCacheDir({});
        return skipped ? built : px;
    };
    counts = {};
    EXPECT_EQ(differingBytes(again(), built), 0u);
    if (skipped) GTEST_SKIP() << "no GL window here";
    EXPECT_EQ(counts.loaded, programs);
    EXPECT_EQ(counts.built, 0);
    EXPECT_EQ(counts.rejected, 0);

    // Damage every kept file a different way: a flipped byte inside the binary, cut short,
    // emptied, another program's file under this one's name.
    std::vector<fs::path> files = keptFiles(dir);
    for (size_t i = 0; i < files.size(); ++i) {
        std::string bytes;
        {
            std::ifstream in(files[i], std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            bytes = ss.str();
        }
        switch (i % 4) {
            case 0: bytes[bytes.size() / 2] ^= 0x5a; break;
            case 1: bytes.resize(bytes.size() - 9); break;
            case 2: bytes.clear(); break;
            case 3: fs::copy_file(files[i - 1], files[i], fs::copy_options::overwrite_existing); continue;
        }
        std::ofstream out(files[i], std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    counts = {};
    EXPECT_EQ(differingBytes(again(), built), 0u);
    if (skipped) GTEST_SKIP() << "no GL window here";
    EXPECT_EQ(counts.loaded, 0);
    EXPECT_EQ(counts.rejected, programs);
    EXPECT_EQ(counts.built, programs);

    counts = {};
    EXPECT_EQ(differingBytes(again(), built), 0u);
    if (skipped) GTEST_SKIP() << "no GL window here";
    EXPECT_EQ(counts.loaded, programs) << "the rebuilt programs were kept again";
    setProgramCacheDir({});
}

// The mesh shader draws its sun shadow's nine filtered taps in four (weights moved between
// texels). The same scene with the nine taps written out, from a shader directory of the
// test's own, gives the same picture but for rounding; and the filter is seen: the posts'
// thin shadows make pixels between lit and shaded.
TEST(GlShadowFilter, FourTapsGiveTheShadowOfNine) {
    setProgramCacheDir({});
    bool skipped = false;
    const std::vector<uint8_t> four = shadowedPicture(skipped);
    if (skipped) GTEST_SKIP() << "no GL window here";
    ASSERT_FALSE(four.empty());

    const fs::path src = fs::path(MK_CONTENT_DIR).parent_path() / "engine/render/shaders";
    const fs::path dir = fs::path(MK_BINARY_DIR) / "nine_tap_shaders";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& f : fs::directory_iterator(src)) fs::copy_file(f.path(), dir / f.path().filename());
    std::string frag;
    {
        std::ifstream in(src / "mesh.frag");
        std::stringstream ss;
        ss << in.rdbuf();
        frag = ss.str();
    }
    const std::string from = "    vec2 size = vec2(textureSize(uShadowMap, 0));", to = "    lit /= 9.0;";
    const size_t a = frag.find(from), b = frag.find(to);
    ASSERT_TRUE(a != std::string::npos && b != std::string::npos && a < b)
        << "mesh.frag's shadow filter no longer starts and ends as this test expects";
    frag.replace(a, b - a,
                 "    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));\n"
                 "    float lit = 0.0;\n"
                 "    for (int y = -1; y <= 1; ++y)\n"
                 "        for (int x = -1; x <= 1; ++x)\n"
                 "            lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * texel, p.z - bias));\n");
    {
        std::ofstream out(dir / "mesh.frag", std::ios::trunc);
        out << frag;
    }
    setenv("MK_SHADER_DIR", dir.c_str(), 1);
    const std::vector<uint8_t> nine = shadowedPicture(skipped);
    unsetenv("MK_SHADER_DIR");
    if (skipped) GTEST_SKIP() << "no GL window here";
    ASSERT_EQ(nine.size(), four.size());
    EXPECT_EQ(differingBytes(four, nine, 1), 0u) << "bytes apart by more than rounding";

    // Grey levels of the ground: fully lit, fully shaded and, for a filter, many between.
    std::vector<int> levels(256, 0);
    for (size_t i = 0; i + 3 < nine.size(); i += 4) ++levels[nine[i + 1]];
    int distinct = 0;
    for (int n : levels) distinct += n > 0;
    EXPECT_GT(distinct, 40) << "no soft shadow edges in the picture";
}

}  // namespace
}  // namespace mk

// The player's options file: defaults, saving and reading back, bad files, the console.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/components.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/data/console.h"
#include "game/core/options.h"
#include "game/game.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;

// Checks the player's options twice over: as a file that has to survive restarts and bad content,
// and as settings that have to reach a running engine. The file tests open a PlayerOptions on a
// path, change values as text, flush, and then open a second object on the same path, so what they
// compare has been through the disk. setFromText answers with an empty string when it accepts a
// value and with a reason when it refuses one. The engine tests take the engine's own options and
// run one frame before looking at audio, renderer or platform.
class OptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart, and the test name does
        // the same for tests within one process.
        dir = fs::temp_directory_path() / ("mk-options-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a directory left by an interrupted run could carry this
        // very name. Removing it first means the tests begin without an options file.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / kOptionsFileName;
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a test opens the file. Opening it this way drops any earlier content.
    void write(const std::string& text) { std::ofstream(file) << text; }
    std::string read() {
        // A missing file gives an empty string here, not an error.
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir, file;
};

TEST_F(OptionsFileTest, ChoicesOutliveARestartAndResetBringsTheDefaults) {
    {
        // This object lives in its own block and is gone before the second one opens the file, so
        // the second can know the choices only from disk.
        PlayerOptions o;
        o.open(file);
        EXPECT_EQ(o.loadProblem(), "") << "a missing file is no problem";
        EXPECT_FALSE(fs::exists(file)) << "nothing is written before a change";
        EXPECT_EQ(o.setFromText("invertY", "on"), "");
        EXPECT_EQ(o.setFromText("lookSensitivity", "1.73"), "");
        EXPECT_EQ(o.setFromText("bulletCamera", "off"), "");
        EXPECT_EQ(o.setFromText("keyHoldBreath", "right ctrl"), "");
        EXPECT_TRUE(o.flush());
    }
    PlayerOptions again;
    again.open(file);
    EXPECT_EQ(again.loadProblem(), "");
    EXPECT_TRUE(again.flag("invertY"));
    EXPECT_FLOAT_EQ(again.number("lookSensitivity"), 1.7f) << "snapped to the slider's step";
    EXPECT_EQ(again.text("bulletCamera"), "off");
    EXPECT_EQ(again.text("keyHoldBreath"), "right ctrl");
    // The reset counts as a change like any other: the options are dirty afterwards and wait for a
    // flush.
    again.resetAll();
    EXPECT_FALSE(again.flag("invertY"));
    EXPECT_EQ(again.text("bulletCamera"), "full");
    EXPECT_FLOAT_EQ(again.number("masterVolume"), 1.f);
    EXPECT_TRUE(again.dirty());
}

TEST_F(OptionsFileTest, BadFilesGiveDefaultsForWhatCannotBeUsedAndAreRewrittenOnTheNextChange) {
    struct Case {
        const char* name;
        std::string text;
        bool keepsInvert;  // the good value in the file survives
    };
    // The first three rows and the oversized one yield no usable object, so even invertY falls
    // back to its default. In the other rows one bad entry costs only itself, and the true next to
    // it is kept.
    const std::vector<Case> cases = {
        {"not json", "{ \"invertY\": tr", false},
        {"not an object", "[1, 2, 3]", false},
        {"empty", "", false},
        {"unknown key", R"({"invertY": true, "fieldOfView": 90})", true},
        {"out of range", R"({"invertY": true, "masterVolume": 4, "lookSensitivity": -1})", true},
        {"wrong kinds", R"({"invertY": true, "shadows": "yes", "bulletCamera": "sometimes", "keyFire": 7})", true},
        {"too large", std::string(kMaxOptionsFileBytes + 10, ' '), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.text);
        PlayerOptions o;
        o.open(file);
        // A problem is reported even when part of the file was usable.
        EXPECT_NE(o.loadProblem(), "");
        EXPECT_EQ(o.flag("invertY"), c.keepsInvert);
        // These defaults hold for every row: a masterVolume of 4 and a lookSensitivity of -1 both
        // read as 1, and a number given for keyFire reads as space.
        EXPECT_FLOAT_EQ(o.number("masterVolume"), 1.f);
        EXPECT_FLOAT_EQ(o.number("lookSensitivity"), 1.f);
        EXPECT_TRUE(o.flag("shadows"));
        EXPECT_EQ(o.text("bulletCamera"), "full");
        EXPECT_EQ(o.text("keyFire"), "space");
        EXPECT_EQ(read(), c.text) << "the file stays as it was until a change";
        // No row mentions fpsCap, so this change triggers the rewrite without touching a value
        // under test.
        EXPECT_EQ(o.setFromText("fpsCap", "30"), "");
        ASSERT_TRUE(o.flush());
        PlayerOptions after;
        after.open(file);
        EXPECT_EQ(after.loadProblem(), "") << "the rewrite is a clean file";
        EXPECT_EQ(after.text("fpsCap"), "30");
        // The good value has to survive the rewrite as well as the load.
        EXPECT_EQ(after.flag("invertY"), c.keepsInvert);
    }
}

TEST_F(OptionsFileTest, TheWriteReplacesASymlinkInsteadOfFollowingIt) {
    const fs::path target = dir / "elsewhere.txt";
    std::ofstream(target) << "keep me";
    // The options path is now a link to a file that holds no options. A write that followed the
    // link would overwrite the text there.
    fs::create_symlink(target, file);
    PlayerOptions o;
    o.open(file);
    ASSERT_EQ(o.setFromText("shadows", "off"), "");
    ASSERT_TRUE(o.flush());
    // is_symlink looks at the directory entry itself, so this shows that the link gave way to a
    // file of its own.
    EXPECT_FALSE(fs::is_symlink(file));
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "no temporary left";
}

TEST_F(OptionsFileTest, RefusedValuesChangeNothing) {
    PlayerOptions o;
    o.open(file);
    // Taken after the open, so only the refused calls below could move it.
    const int rev = o.revision();
    // A volume of 1.5 is refused outright, not pulled back to the nearest limit. The list also
    // covers words in place of numbers, unknown choices, an empty and a malformed key name, and an
    // option that does not exist.
    for (auto [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"masterVolume", "1.5"}, {"masterVolume", "loud"}, {"invertY", "maybe"},
             {"holdBreath", "forever"}, {"keyPause", ""}, {"keyPause", "ESC!"}, {"noSuchOption", "1"}}) {
        SCOPED_TRACE(std::string(name) + " " + value);
        EXPECT_NE(o.setFromText(name, value), "");
    }
    EXPECT_EQ(o.revision(), rev);
    EXPECT_FALSE(o.dirty());
}

TEST(OptionsAudio, AVolumeOfZeroSilencesItsGroupAtOnce) {
    registerEngineComponents();
    game::registerAll();
    Engine engine;
    AudioSystem& audio = AudioSystem::install(engine, /*silent=*/true);
    auto* music = engine.createObject("Music")->addComponent<AudioSource>();
    // This flag puts the source under the music volume. The shot is left without it and follows
    // the effects volume.
    music->music = true;
    auto* shot = engine.createObject("Shot")->addComponent<AudioSource>();
    music->volume = shot->volume = 0.5f;
    PlayerOptions& o = PlayerOptions::of(engine);
    struct Case {
        const char* master;
        const char* musicVolume;
        const char* effects;
        float musicGain, shotGain;
    };
    // A gain is the source's own volume times master times its group. In the last row music gets
    // 0.5 * 0.5 * 0.5 = 0.125 and the shot 0.5 * 0.5 * 1 = 0.25.
    for (const Case& c : {Case{"1", "0", "1", 0.f, 0.5f}, Case{"1", "1", "0", 0.5f, 0.f},
                          Case{"0", "1", "1", 0.f, 0.f}, Case{"0.5", "0.5", "1", 0.125f, 0.25f}}) {
        SCOPED_TRACE(std::string(c.master) + " " + c.musicVolume + " " + c.effects);
        // All three volumes are set in each pass, so no row depends on what the one before it left
        // behind.
        ASSERT_EQ(o.setFromText("masterVolume", c.master), "");
        ASSERT_EQ(o.setFromText("musicVolume", c.musicVolume), "");
        ASSERT_EQ(o.setFromText("effectsVolume", c.effects), "");
        engine.frame(1.f / 60);
        EXPECT_FLOAT_EQ(audio.gainOf(*music), c.musicGain);
        EXPECT_FLOAT_EQ(audio.gainOf(*shot), c.shotGain);
    }
}

TEST(OptionsRenderer, GraphicsChoicesReachTheRendererAndTheFrameCap) {
    registerEngineComponents();
    game::registerAll();
    Engine engine;
    Renderer& r = Renderer::of(engine);
    PlayerOptions& o = PlayerOptions::of(engine);
    // All three values differ from the defaults checked after the reset, so an option that never
    // arrived would fail the first group of checks.
    ASSERT_EQ(o.setFromText("shadows", "off"), "");
    ASSERT_EQ(o.setFromText("resolutionScale", "0.5"), "");
    ASSERT_EQ(o.setFromText("fpsCap", "30"), "");
    engine.frame(1.f / 60);
    EXPECT_FALSE(r.shadowsEnabled());
    EXPECT_FLOAT_EQ(r.resolutionScale(), 0.5f);
    EXPECT_EQ(Platform::of(engine).targetFrameRate(), 30);
    o.resetAll();
    engine.frame(1.f / 60);
    EXPECT_TRUE(r.shadowsEnabled());
    EXPECT_FLOAT_EQ(r.resolutionScale(), 1.f);
    EXPECT_EQ(Platform::of(engine).targetFrameRate(), 60);
}

TEST(OptionsConsole, ReadsAndSetsOptions) {
    registerEngineComponents();
    game::registerAll();
    Engine engine;
    nlohmann::json last;
    Console console(engine, [&](const std::string& l) { last = nlohmann::json::parse(l); });
    // Returns the latest reply, which relies on runLine answering before it returns. A command
    // without a reply would hand back the previous one.
    auto run = [&](const std::string& line) {
        console.runLine(line);
        return last;
    };
    EXPECT_EQ(run("option bulletCamera")["value"]["bulletCamera"], "full");
    EXPECT_EQ(run("option bulletCamera short")["value"]["bulletCamera"], "short");
    EXPECT_EQ(PlayerOptions::of(engine).text("bulletCamera"), "short");
    // The value contains a space, so everything after the option's name has to be taken as one
    // value.
    EXPECT_EQ(run("option keyHoldBreath right shift")["value"]["keyHoldBreath"], "right shift");
    EXPECT_FALSE(run("option masterVolume 2")["ok"]);
    EXPECT_FALSE(run("option nothing")["ok"]);
    // Without a name the command lists the whole table, one entry per option.
    EXPECT_EQ(run("option")["value"].size(), PlayerOptions::table().size());
    EXPECT_EQ(run("option reset")["value"]["bulletCamera"], "full");
}

}  // namespace
}  // namespace mk::test

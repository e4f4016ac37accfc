// The automation console in-process: one JSON line per command, time and input commands that
// span frames, queries through the registry, expectations and the exit status.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/console.h"
#include "engine/data/data_scenes.h"
#include "engine/data/templates.h"
#include "engine/platform/platform.h"
#include "tests/engine/data/test_components.h"

namespace mk::test {
namespace {

using Json = nlohmann::json;

class ConsoleTest : public ::testing::Test {
protected:
    // The types are registered before a test can load text that names them. The headless platform
    // gives the input commands a place to act without a window.
    void SetUp() override {
        registerTestComponents();
        engine.addSystem(std::make_unique<HeadlessPlatform>(800, 600));
    }
    // Runs a script to its end the way the app does (headless 60 Hz frames); returns the lines.
    std::vector<Json> run(const std::vector<std::string>& script, int maxFrames = 2000) {
        // Replies collect in out, which is not cleared here: a second run() in the same test would
        // return the first one's lines as well.
        Console console(engine, [this](const std::string& s) { out.push_back(s); });
        console.pushLines(script);
        // Marks the script as complete, so that betweenFrames() can return false once the last
        // command is through.
        console.endOfInput();
        // The console acts before each frame and its false ends the run; maxFrames bounds a script
        // that does not finish. Only frames really run are counted.
        for (int i = 0; i < maxFrames && console.betweenFrames(); ++i) {
            engine.frame(1.f / 60.f);
            ++frames;
        }
        status = console.exitStatus();
        std::vector<Json> parsed;
        // Json::parse throws on malformed text, so a reply that is not valid JSON fails the test
        // here.
        for (auto& l : out) parsed.push_back(Json::parse(l));
        return parsed;
    }
    Engine engine;
    std::vector<std::string> out;
    int frames = 0;
    // Neither 0 nor 1, the values the tests expect, so a status that was not set cannot pass for a
    // result.
    int status = -1;
};

TEST_F(ConsoleTest, TimeCommandsRunFramesOfTheFixedClock) {
    // Six lines give four replies, since the comment and the empty line give none. A timescale
    // with a number sets it; without one it reads it back.
    auto r = run({"frames 3", "wait 0.5", "# a comment", "", "timescale 0.5", "timescale"});
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0]["cmd"], "frames 3");
    EXPECT_EQ(r[0]["ok"], true);
    EXPECT_EQ(r[1]["line"], 2);
    // Half a second at 60 frames a second is 30 frames, on top of the 3 asked for by count.
    EXPECT_EQ(frames, 3 + 30);
    EXPECT_FLOAT_EQ(r[3]["value"].get<float>(), 0.5f);
    EXPECT_EQ(status, 0);
}

TEST_F(ConsoleTest, RenderFiguresQueryAnswersHeadlessToo) {
    auto r = run({"render", "render extra"});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["ok"], true);
    // The figures must be present even with nothing drawn, so a script can read the same keys in
    // both modes; the headless flag tells the two apart.
    for (const char* k : {"drawCalls", "triangles", "objects", "shadowCasters", "shadowDrawCalls"})
        EXPECT_EQ(r[0]["value"][k], 0) << k;
    EXPECT_EQ(r[0]["value"]["headless"], true);
    EXPECT_EQ(r[1]["ok"], false);
}

TEST_F(ConsoleTest, QueriesAndExpectations) {
    auto made = readSceneText(TemplateLibrary::of(engine), R"({"objects": [
        {"name": "Boss", "components": {"Health": {"hp": 40, "team": "Blue", "label": "big one"}},
         "children": [{"name": "Hidden", "active": false}]}]})", "c.json");
    ASSERT_TRUE(made.ok()) << made.error;
    std::string error;
    ASSERT_TRUE(addSceneObjects(engine, *made.desc, error)) << error;
    Log::info("Loading complete");
    auto r = run({
        "get Boss Health hp",                 // 0
        "expect get Boss Health hp == 40",    // 1
        "expect get Boss Health hp > 50",     // 2 fails
        "expect get Boss Health team == Blue",
        "expect get Boss Health label contains \"big o\"",
        "expect active Boss/Hidden == false",
        "setpref COINS 2500",
        "expect prefs contains COINS",
        "expect log 5 contains \"Loading complete\"",
        "get Boss Health nothing",            // 9 fails
        "get Nobody Health hp",               // 10 fails
        "expect scene == \"\"",
        "bogus",                              // 12 fails
        "expect timescale ~ 1",               // 13 fails
        "prefs",
    });
    ASSERT_EQ(r.size(), 15u);
    EXPECT_EQ(r[0]["value"], 40);
    EXPECT_EQ(r[1]["ok"], true);
    EXPECT_EQ(r[2]["ok"], false);
    // The reason shows the wanted number as 50.0 and the field as 40: the bound was read as
    // floating point while hp stays an integer.
    EXPECT_EQ(r[2]["reason"], "expected > 50.0, got 40");
    // The enum compares by its registered name, quotes keep "big o" together as one word, and the
    // path reaches Hidden although it is inactive.
    for (int i : {3, 4, 5, 6, 7, 8, 11}) EXPECT_EQ(r[size_t(i)]["ok"], true) << r[size_t(i)].dump();
    EXPECT_NE(r[9]["reason"].get<std::string>().find("no field \"nothing\" on Health"), std::string::npos);
    EXPECT_EQ(r[10]["reason"], "no object at \"Nobody\"");
    EXPECT_NE(r[12]["reason"].get<std::string>().find("unknown command \"bogus\""), std::string::npos);
    EXPECT_NE(r[13]["reason"].get<std::string>().find("unknown operator"), std::string::npos);
    EXPECT_EQ(r[14]["value"]["COINS"], 2500);
    EXPECT_EQ(engine.prefs().getInt("COINS"), 2500);
    // Five lines failed, but the status is 1, not a count, and the lines after each failure still
    // ran.
    EXPECT_EQ(status, 1);
}

// Records what the input looked like in each frame.
struct InputProbe : Component {
    std::vector<std::string> seen;
    void update() override {
        // The checks run in this order, so events falling in the same frame are listed as down,
        // up, move, space. Positions are cut to whole pixels.
        Input& in = Input::current();
        if (in.mouseButtonDown(0)) seen.push_back("down " + std::to_string(int(in.mousePosition().x)));
        if (in.mouseButtonUp(0)) seen.push_back("up " + std::to_string(int(in.mousePosition().x)));
        // The count is tested first, so touch(0) is read only when there is a touch. The moves of
        // a mouse drag are expected to show up here as touch moves.
        if (in.touchCount() && in.touch(0).phase == TouchPhase::Moved)
            seen.push_back("move " + std::to_string(int(in.touch(0).position.x)));
        if (in.keyDown("space")) seen.push_back("space");
    }
};

TEST_F(ConsoleTest, InputCommandsGoThroughTheRealInputPath) {
    auto* probe = engine.createObject("Probe")->addComponent<InputProbe>();
    auto r = run({"tap 100 200", "drag 0 10 60 10 0.05", "key space", "quit", "frames 100"});
    ASSERT_EQ(r.size(), 4u) << "nothing runs after quit";
    // The drag takes 0.05 s, which is 3 frames, so it covers 60 / 3 = 20 pixels in each: moves at
    // 20 and 40, then the release at 60 takes the place of a third move.
    std::vector<std::string> want = {"down 100", "up 100", "down 0", "move 20", "move 40", "up 60", "space"};
    EXPECT_EQ(probe->seen, want);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(ConsoleTest, BadLinesFailAndTheRunGoesOn) {
    // Each of the first six breaks in its own way: a negative time, a word for a count, a missing
    // coordinate, an incomplete expectation, a fraction for a preference and an open quote. The
    // last is valid and shows the run went on.
    auto r = run({"wait -1", "frames x", "tap 1", "expect text", "setpref K 1.5", "echo \"unclosed", "frames 1"});
    ASSERT_EQ(r.size(), 7u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(r[i]["ok"], false) << r[i].dump();
        EXPECT_FALSE(r[i]["reason"].get<std::string>().empty());
    }
    EXPECT_EQ(r[6]["ok"], true);
    EXPECT_EQ(status, 1);
}

// Lines that once crashed the game or slipped through: each gives one line (blank ones none)
// and the run goes on to its end with the failing status.
TEST_F(ConsoleTest, HostileLinesGiveOneLineEachAndTheRunGoesOn) {
    // addCommand is static, so the command belongs to no single console and can be added before
    // run() makes its own.
    Console::addCommand("boom", [](Console&, const Console::Args&) -> Console::Outcome {
        throw std::runtime_error("kaboom");
    }, "boom");
    Log::info("one line");
    auto r = run({
        "\v", "\f", "\r\r", " \t\v\f\r",  // white space only: blank lines
        "expect scene == \"\xff\xfe\"",      // 0 fails: bytes that are not UTF-8
        "expect log 1 == \xc3",                 // 1 fails
        "log 1e300",                           // 2 every line the log keeps
        "log 1e400",                           // 3 fails: not a number in range
        "tap 1e300 5",                         // 4 fails
        "quit now",                            // 5 fails: extra words
        "prefs all",                           // 6 fails
        "timescale 1 2",                       // 7 fails
        "frames",                              // 8 fails: a word missing
        "boom",                                // 9 fails: the handler threw
        "frames 1",                            // 10
    });
    ASSERT_EQ(r.size(), 11u);
    // Only entry 2 succeeds: 1e300 still fits a double and just asks for more lines than there
    // are, while 1e400 is beyond its range.
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(r[i]["ok"], i == 2) << r[i].dump();
    // These three bytes are U+FFFD in UTF-8, the replacement character: the bad bytes are swapped
    // for it, which keeps the reply valid JSON.
    EXPECT_NE(r[0]["reason"].get<std::string>().find("\xef\xbf\xbd"), std::string::npos) << r[0].dump();
    EXPECT_TRUE(r[2]["value"].is_array());
    EXPECT_EQ(r[5]["reason"], "usage: quit");
    EXPECT_EQ(r[8]["reason"], "usage: frames N");
    EXPECT_NE(r[9]["reason"].get<std::string>().find("kaboom"), std::string::npos);
    EXPECT_EQ(r[10]["ok"], true);
    EXPECT_EQ(r[10]["line"], 15);
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_EQ(status, 1);
}

// Lines from another thread (standard input): waiting for the next one sleeps instead of running
// frames, so the frames a run takes are the ones its commands ask for.
TEST_F(ConsoleTest, WaitingForInputRunsNoFrames) {
    // Declared before the thread that holds a reference to it, and it must outlive that thread,
    // hence the join before the checks.
    Console console(engine, [this](const std::string& s) { out.push_back(s); });
    std::thread reader([&console] {
        for (const char* line : {"frames 2", "frames 3"}) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            console.pushLine(line);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        console.endOfInput();
    });
    // With true the call may sleep until a line arrives. The loop ends only after the reader has
    // called endOfInput() and the queued commands are done.
    while (console.betweenFrames(true)) {
        engine.frame(1.f / 60.f);
        ++frames;
    }
    reader.join();
    // 2 + 3 frames; the reader's pauses must add none.
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(console.exitStatus(), 0);
}

TEST_F(ConsoleTest, GameCodeAddsCommands) {
    Console::addCommand("status", [](Console&, const Console::Args&) -> Console::Outcome {
        return ConsoleReply::of("GAME_PLAY");
    }, "status", true);
    // The same handler answers both lines: its value becomes the reply in the first and the left
    // side of the comparison in the second.
    auto r = run({"status", "expect status == GAME_PLAY"});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["value"], "GAME_PLAY");
    EXPECT_EQ(r[1]["ok"], true);
}

}  // namespace
}  // namespace mk::test

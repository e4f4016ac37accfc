// Headless runs of the real game: with a seed, a run is the same frame for frame (the mission's
// asynchronous load ends by frame count, not by the worker's wall-clock time), and the headless
// clock can be fast-forwarded whatever the game does with its time scale.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/run_exe.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mk_headless_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    /// Runs script from fresh progress; returns the console's lines.
    std::string run(const std::string& script, int run, int status = 0) {
        const fs::path file = dir_ / "script.txt", data = dir_ / ("data" + std::to_string(run));
        std::ofstream(file) << script;
        std::string out;
        EXPECT_EQ(runExe("--headless --seed 7 --data-dir " + data.string() + " --script " + file.string(), out, true), status)
            << out;
        return out;
    }
    fs::path dir_;
};

// From the menu through the weapon shop, the briefing and the loading screen into the mission,
// a shot and its aftermath: the countdown and the mission's state read the same in both runs,
// line for line. The briefing's interstitial is held back so its start can be pressed.
TEST_F(HeadlessRun, ASeededMenuToMissionRunIsTheSameFrameForFrame) {
    std::string script = "wait 4\nadctl video interstitial notready\nadctl mobile interstitial notready\npress play\n"
                         "press sniper\npress \"chapter 1\"\npress 1\nwait 1.2\npress play\npress start\nwait 3\n"
                         "press start\n";
    for (int i = 0; i < 8; ++i) script += "frames 5\nstatus\n";
    script += "scene\nwait 2\naim Soldier1\nframes 10\nshoot\nframes 120\nstatus\n";
    const std::string first = run(script, 1), second = run(script, 2);
    ASSERT_NE(first.find("\"name\":\"GameSniper\""), std::string::npos) << "the mission never loaded:\n" << first;
    ASSERT_NE(first.find("\"countdownRunning\":true"), std::string::npos) << first;
    const auto a = linesOf(first), b = linesOf(second);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "line " << i + 1;
}

// The splash moves on after 3.5 s of game time: 210 frames of the 60 Hz clock, 21 at ten times.
TEST_F(HeadlessRun, FastForwardRunsTheClockAhead) {
    const std::string out = run("fastforward 10\nframes 30\nscene\nfastforward 1\nfastforward 99\n", 1, 1);
    const auto lines = linesOf(out);
    ASSERT_EQ(lines.size(), 5u) << out;
    EXPECT_NE(lines[2].find("\"name\":\"Menu\""), std::string::npos) << lines[2];
    EXPECT_NE(lines[4].find("\"ok\":false"), std::string::npos) << lines[4];
}

}  // namespace
}  // namespace mk::test

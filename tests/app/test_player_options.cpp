// The player's options across a restart of the real game: kept in options.json beside prefs.dat
// with --data-dir, in $XDG_CONFIG_HOME/marksman without it, and a damaged file is one log line
// and the defaults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/run_exe.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;

// Each process gets a scratch directory named by its id, so parallel test processes keep apart.
// Tests within one process share the path one after another, so SetUp empties it before use.
class PlayerOptionsRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mk_player_options_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Each call starts the executable afresh, so two calls make a restart and only files on disk
    // carry over. The output includes standard error, so log lines are caught on either stream.
    std::string run(const std::string& args, const std::string& script) {
        const fs::path file = dir_ / "script.txt";
        // The temporary stream closes at the end of the statement, so the script is complete on
        // disk before the game opens it.
        std::ofstream(file) << script;
        std::string out;
        EXPECT_EQ(runExe("--headless --scene Menu " + args + " --script " + file.string(), out), 0) << out;
        return out;
    }
    fs::path dir_;
};

TEST_F(PlayerOptionsRun, ChoicesOutliveARestartBesidePrefsOrInTheConfigDirectory) {
    const std::string data = "--data-dir " + (dir_ / "data").string();
    run(data, "option invertY on\noption keyFire f\noption bulletCamera short\n");
    EXPECT_TRUE(fs::exists(dir_ / "data" / "options.json"));
    // An option named without a value is read back, not changed, so these values must come from
    // the first run's file.
    const std::string again = run(data, "option invertY\noption keyFire\noption bulletCamera\n");
    EXPECT_NE(again.find("\"invertY\":\"on\""), std::string::npos) << again;
    EXPECT_NE(again.find("\"keyFire\":\"f\""), std::string::npos) << again;
    EXPECT_NE(again.find("\"bulletCamera\":\"short\""), std::string::npos) << again;

    // Without --data-dir: the config directory, not the data directory.
    const std::string config = (dir_ / "config").string(), share = (dir_ / "share").string();
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // A later setenv may invalidate what getenv returned, so the values are copied now; the old
    // pointers then only tell whether each variable was set.
    const std::string keepConfig = oldConfig ? oldConfig : "", keepData = oldData ? oldData : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_DATA_HOME", share.c_str(), 1);
    run("", "option shadows off\n");
    const std::string read = run("", "option shadows\n");
    // A variable that was unset is removed again, not left as an empty string for later tests.
    if (oldConfig) ::setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
    if (oldData) ::setenv("XDG_DATA_HOME", keepData.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(fs::exists(dir_ / "config" / "marksman" / "options.json"));
    EXPECT_FALSE(fs::exists(dir_ / "share" / "marksman" / "options.json"));
    EXPECT_NE(read.find("\"shadows\":\"off\""), std::string::npos) << read;
}

TEST_F(PlayerOptionsRun, ADamagedFileIsOneLineAndTheDefaults) {
    fs::create_directories(dir_ / "data");
    // The closing brace is missing, so the whole text fails to parse. Even the well-formed invertY
    // before the break must not be taken over: the game reports off.
    std::ofstream(dir_ / "data" / "options.json") << "{\"invertY\": true, \"masterVolume\": 9, \"zoomSpeed\": 2";
    const std::string out = run("--data-dir " + (dir_ / "data").string(), "option invertY\noption masterVolume\n");
    EXPECT_NE(out.find("\"invertY\":\"off\""), std::string::npos) << "not JSON at all: every default\n" << out;
    EXPECT_NE(out.find("\"masterVolume\":\"1\""), std::string::npos) << out;
    // Counts the log prefix, not lines of output, since the replies to the two option commands are
    // in the same text.
    size_t lines = 0;
    for (size_t at = out.find("Options: "); at != std::string::npos; at = out.find("Options: ", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << out;
}

}  // namespace
}  // namespace mk::test

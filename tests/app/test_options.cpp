// The command line: every option parses, bad input fails with a reason, and the real
// executable exits with status 2 and the usage on an unknown option.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/options.h"

using mk::app::parseOptions;

namespace {

TEST(Options, ParseValuesAndFlags) {
    auto r = parseOptions({"--headless", "--data-dir", "/tmp/x", "--seed=42", "--frames", "10",
                           "--scene", "GameSniper", "--mode", "sniper", "--level", "3", "--gun",
                           "2", "--size", "800x600", "--quit-after", "1.5"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(*r.options.seed, 42u);
    EXPECT_EQ(r.options.frames, 10);
    EXPECT_EQ(r.options.scene, "GameSniper");
    EXPECT_EQ(r.options.level, 3);
    EXPECT_EQ(r.options.gun, 2);
    EXPECT_EQ(r.options.width, 800);
    EXPECT_DOUBLE_EQ(r.options.quitAfter, 1.5);
}

TEST(Options, BadInputFailsWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {"--nope"}, {"--seed"}, {"--seed", "x"}, {"--frames", "-1"}, {"--mode", "tank"},
        {"--size", "10x10"}, {"--size", "800"}, {"--level", "3.5"}, {"positional"},
        {"--headless=1"}};
    for (const auto& args : bad) {
        auto r = parseOptions(args);
        EXPECT_FALSE(r.ok) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}

int runExe(const std::string& args, std::string& out) {
    std::string cmd = std::string(MK_MARKSMAN_EXE) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    int status = p ? pclose(p) : -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(App, UnknownOptionPrintsUsageAndExitsWithTwo) {
    std::string out;
    EXPECT_EQ(runExe("--bogus", out), 2);
    EXPECT_NE(out.find("unknown option '--bogus'"), std::string::npos);
    EXPECT_NE(out.find("usage: marksman"), std::string::npos);
}

TEST(App, UnwritableDataDirGivesOneMessageAndTheGameRuns) {
    auto base = std::filesystem::temp_directory_path() / "mk_app_test_file";
    { std::ofstream(base) << "not a directory"; }
    std::string out;
    EXPECT_EQ(runExe("--headless --frames 5 --data-dir " + base.string() + "/sub", out), 0) << out;
    EXPECT_NE(out.find(base.string()), std::string::npos) << out;
    std::filesystem::remove(base);
}

}  // namespace

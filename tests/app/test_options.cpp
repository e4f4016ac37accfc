// The command line: every option parses, bad input fails with a reason, and the real
// executable exits with status 2 and the usage on an unknown option.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include <sys/wait.h>

#include "app/options.h"
#include "tests/app/run_exe.h"

using mk::app::parseOptions;
using mk::test::linesOf;
using mk::test::runExe;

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
        {"--size", "10x10"}, {"--size", "800"}, {"--level", "3.5"}, {"--level", "0"}, {"--level", "-1"}, {"positional"},
        {"--headless=1"}};
    for (const auto& args : bad) {
        auto r = parseOptions(args);
        EXPECT_FALSE(r.ok) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(App, UnknownOptionPrintsUsageAndExitsWithTwo) {
    std::string out;
    EXPECT_EQ(runExe("--bogus", out), 2);
    EXPECT_NE(out.find("unknown option '--bogus'"), std::string::npos);
    EXPECT_NE(out.find("usage: marksman"), std::string::npos);
}

TEST(App, UnwritableDataDirGivesOneMessageAndTheGameRuns) {
    // Named per process: test runs of other checkouts share the temporary directory.
    auto base = std::filesystem::temp_directory_path() / ("mk_app_test_file_" + std::to_string(::getpid()));
    { std::ofstream(base) << "not a directory"; }
    std::string out;
    EXPECT_EQ(runExe("--headless --frames 5 --data-dir " + base.string() + "/sub", out), 0) << out;
    EXPECT_NE(out.find(base.string()), std::string::npos) << out;
    std::filesystem::remove(base);
}

// Start-up content that cannot load stops the game with one line naming the file and the
// reason and exit status 3, instead of an empty scene forever with status 0; a mission number
// the scene does not have is refused like a bad gun.
TEST(App, ContentThatCannotLoadStopsWithOneLineAndStatusThree) {
    namespace fs = std::filesystem;
    const fs::path content = fs::temp_directory_path() / ("mk_app_content_" + std::to_string(::getpid()));
    fs::remove_all(content);
    fs::copy(MK_CONTENT_DIR, content, fs::copy_options::recursive);
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::string args;
        int status;
        std::string named;  // in the one line
    };
    const std::string headless = "--headless --data-dir " + (content / "data").string() + " ";
    const Case cases[] = {
        {"no content directory", [] {}, "--frames 5 --content-dir " + (content / "nowhere").string(), 3, "nowhere"},
        {"broken first scene", [&] { std::ofstream(content / "scenes" / "Splash.json") << "{\"objects\": [ {"; },
         "--frames 5 --content-dir " + content.string(), 3, "Splash.json"},
        // The splash moves on to the menu after 3.5 s (210 frames).
        {"missing later scene", [&] { fs::copy(MK_CONTENT_DIR "/scenes/Splash.json", content / "scenes" / "Splash.json",
                                               fs::copy_options::overwrite_existing);
                                      fs::remove(content / "scenes" / "Menu.json"); },
         "--frames 400 --content-dir " + content.string(), 3, "Menu.json"},
        {"a mission the scene lacks", [] {}, "--frames 5 --scene GameSniper --level 99", 2, "--level 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        std::string out;
        EXPECT_EQ(runExe(headless + c.args, out), c.status) << out;
        const auto lines = linesOf(out);
        ASSERT_EQ(lines.size(), 1u) << out;
        EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
    }
    fs::remove_all(content);
}

}  // namespace

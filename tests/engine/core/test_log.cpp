/*
 * Exercises the shared Log: what it stores, what it drops when full, what it echoes to stderr, how
 * a keyed message is held to one line, and what happens with several writers at once. Its buffer,
 * echo setting and keys are static, so they outlive a test; the fixture clears the log and
 * silences the echo before each test and puts the start-up echo back afterwards. The tests write
 * through the logging calls, then read back through all, last, size and contains.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace mk {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        Log::setEcho(false);
    }
    void TearDown() override {
        Log::clear();
        Log::resetEcho();
    }
};

TEST_F(LogTest, StoresPlainMessagesInOrder) {
    Log::info("Init Prefs");
    Log::warn("low ammo");
    Log::error("missing clip");
    Log::write(LogLevel::Info, "");

    EXPECT_EQ(Log::all(), (std::vector<std::string>{"Init Prefs", "low ammo", "missing clip", ""}));
    // last returns the newest lines oldest first, and the empty message counts as a line of its
    // own.
    EXPECT_EQ(Log::last(2), (std::vector<std::string>{"missing clip", ""}));
    EXPECT_EQ(Log::last(100).size(), 4u);
    EXPECT_TRUE(Log::last(0).empty());
    EXPECT_TRUE(Log::contains("Init Prefs"));
    EXPECT_TRUE(Log::contains("ammo"));
    EXPECT_FALSE(Log::contains("warning:"));  // the level prefix is only in the echo

    Log::clear();
    EXPECT_TRUE(Log::all().empty());
    EXPECT_FALSE(Log::contains("Init Prefs"));
}

TEST_F(LogTest, KeepsOnlyTheNewestLinesWhenFull) {
    const std::size_t total = kLogCapacity + 500;
    for (std::size_t i = 0; i < total; ++i) Log::info("line " + std::to_string(i));

    const auto lines = Log::all();
    ASSERT_EQ(lines.size(), kLogCapacity);
    EXPECT_EQ(lines.front(), "line 500");
    EXPECT_EQ(lines.back(), "line " + std::to_string(total - 1));
    EXPECT_EQ(Log::last(2), (std::vector<std::string>{"line " + std::to_string(total - 2),
                                                      "line " + std::to_string(total - 1)}));
    EXPECT_FALSE(Log::contains("line 499"));
    EXPECT_EQ(Log::size(), kLogCapacity);
}

TEST_F(LogTest, EchoesToStderrByLevel) {
    struct Case {
        const char* name;
        int echo;  // -1 start-up default, 0 off, 1 on
        const char* expected;
    };
    const Case cases[] = {
        {"default", -1, "warning: w\nerror: e\n"},
        {"off", 0, ""},
        {"on", 1, "i\nwarning: w\nerror: e\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The default is neither of the two setEcho states: it shows warnings and errors but no
        // info, so it needs its own call.
        if (c.echo < 0) Log::resetEcho();
        else Log::setEcho(c.echo == 1);
        ::testing::internal::CaptureStderr();
        Log::info("i");
        Log::warn("w");
        Log::error("e");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
    }
}

TEST_F(LogTest, OnceLogsAKeyOnlyTheFirstTime) {
    EXPECT_TRUE(logOnce("save-failed", LogLevel::Error, "could not save"));
    // Only the key decides: the text differs here and is still dropped.
    EXPECT_FALSE(logOnce("save-failed", LogLevel::Error, "could not save again"));
    EXPECT_TRUE(Log::once("other", LogLevel::Warning, "another fault"));
    EXPECT_EQ(Log::all(), (std::vector<std::string>{"could not save", "another fault"}));

    Log::clear();  // a fresh start forgets the keys too
    EXPECT_TRUE(logOnce("save-failed", LogLevel::Error, "could not save"));
}

TEST_F(LogTest, ConcurrentWritersKeepLinesWholeAndInOrder) {
    constexpr int kThreads = 4, kPerThread = 400;  // 1600 lines: all fit in the buffer
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i) {
                Log::info("t" + std::to_string(t) + " " + std::to_string(i));
                if (i % 50 == 0) (void)Log::contains("t0");  // readers at the same time
            }
        });
    for (auto& th : threads) th.join();

    const auto lines = Log::all();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kPerThread));
    // next[t] is the number expected next from thread t. Threads may interleave freely, but each
    // one's own lines must read 0, 1, 2 and so on.
    std::vector<int> next(kThreads, 0);
    for (const auto& line : lines) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "t%d %d", &t, &i), 2) << line;
        // Must stop the test before next is indexed with a bad t.
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        EXPECT_EQ(i, next[t]++) << "thread " << t << " lines out of order";
    }
}

}  // namespace
}  // namespace mk

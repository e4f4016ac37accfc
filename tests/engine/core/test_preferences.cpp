/*
 * Tests the preference store on real files: typed values are set in memory, written by flush or
 * the destructor, and read back by a later open. Tests usually open a path in a fresh directory,
 * set and flush, then reopen it or inspect the raw bytes and the log. An open store holds a lock
 * on its file, so it must be destroyed or switched with openInMemory before another store can open
 * that file for saving. The failure tests check that the store stays usable, that earlier data
 * survives and that the log tells of the trouble once.
 */
#include "engine/core/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace fs = std::filesystem;

namespace mk {
namespace {

// Binary mode returns the bytes as stored. A file that cannot be opened reads as an empty string,
// so comparing with non-empty text also proves that the file is there.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole content. The stream closes on return, so the next open of the file sees all
// the bytes.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lets floats be compared by bit pattern: with == the values 0.0f and -0.0f are equal and a NaN
// differs from itself. memcpy reads the bits without breaking the aliasing rules.
uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The inverse of bitsOf, needed to build a NaN with chosen payload bits.
float floatFromBits(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

/// Each test gets its own empty directory and a quiet, empty log.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart; the counter does the same
        // for the tests within one process.
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("mk-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a directory left by an earlier run that was cut short may
        // have this very name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / kPreferencesFileName;
        Log::clear();
        Log::setEcho(false);
    }
    void TearDown() override {
        // With an error_code a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
        Log::clear();
        Log::resetEcho();
    }

    /// Files in the directory whose name contains part.
    std::vector<fs::path> filesWith(const std::string& part) const {
        // Looks only at the top level, and directory_iterator gives no fixed order, so callers
        // count the results or sort what they read from them.
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(part) != std::string::npos)
                out.push_back(e.path());
        return out;
    }

    fs::path dir_, file_;
};

TEST_F(PrefsTest, ValuesRoundTripExactlyAcrossReopen) {
    // Keys that would break a careless one-line-per-entry format: empty, blank, with line breaks,
    // with text that looks like an escape, or not valid UTF-8. The length 8 is needed because the
    // zero byte would otherwise end the string after "nul".
    const std::string keys[] = {"",          " ",        "a b",           "line\nbreak",
                                "back\\slash", "\\x41",  "tab\there",     std::string("nul\0byte", 8),
                                "ünïcödé 🎯",  "\x7f\x01", "\xff\xfe bad utf8", "Case"};
    const int32_t ints[] = {0, -1, 1, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    const float floats[] = {0.1f, -0.0f, 3.14159265f, FLT_MAX, -FLT_MIN, FLT_TRUE_MIN,
                            INFINITY, -INFINITY, floatFromBits(0x7fc12345u) /* NaN payload */};
    const std::string strings[] = {"", "multi\nline\r\n", "\t", " lead and trail ", "日本語 ✓",
                                   "\\x41 not an escape", std::string(1, '\0'),
                                   std::string(100000, 'z')};
    {
        Preferences p;
        ASSERT_TRUE(p.open(file_));
        for (std::size_t i = 0; i < std::size(keys); ++i) p.setString(keys[i], "key " + std::to_string(i));
        p.setString("case", "lower");  // keys are case-sensitive
        for (std::size_t i = 0; i < std::size(ints); ++i) p.setInt("i" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < std::size(floats); ++i) p.setFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < std::size(strings); ++i) p.setString("s" + std::to_string(i), strings[i]);
        ASSERT_TRUE(p.flush());
    }
    Preferences p;
    ASSERT_TRUE(p.open(file_));
    EXPECT_FALSE(p.dirty());
    for (std::size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(p.getString(keys[i]), "key " + std::to_string(i)) << "key #" << i;
    EXPECT_EQ(p.getString("case"), "lower");
    // "Case" is the key at index 11, and the later set of "case" must not have replaced it.
    EXPECT_EQ(p.getString("Case"), "key 11");
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(p.getInt("i" + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(bitsOf(p.getFloat("f" + std::to_string(i))), bitsOf(floats[i])) << "float #" << i;
    for (std::size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(p.getString("s" + std::to_string(i)), strings[i]) << "string #" << i;
    // 12 keys, the extra "case", 5 ints, 9 floats and 8 strings make 35 entries, so no two of the
    // odd keys were merged.
    EXPECT_EQ(p.entries().size(),
              std::size(keys) + 1 + std::size(ints) + std::size(floats) + std::size(strings));
    EXPECT_TRUE(Log::all().empty());

    // Every entry is one line: header, entries, trailer.
    const std::string bytes = readBytes(file_);
    EXPECT_EQ(bytes.rfind("marksman-prefs 1\n", 0), 0u);
    // 35 entries with header and trailer give 37 line breaks. A raw line break from a key or from
    // "multi\nline\r\n" would raise the count, so they must be stored escaped.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
              static_cast<long>(p.entries().size() + 2));
}

TEST_F(PrefsTest, MissingKeysAndOtherTypesReadTheDefault) {
    Preferences p;
    p.openInMemory();
    EXPECT_TRUE(p.memoryOnly());
    EXPECT_EQ(p.getInt("nope"), 0);
    EXPECT_EQ(p.getInt("nope", 7), 7);
    EXPECT_EQ(p.getFloat("nope", 1.5f), 1.5f);
    EXPECT_EQ(p.getString("nope", "dflt"), "dflt");
    EXPECT_FALSE(p.hasKey("nope"));

    p.setFloat("money", 2.5f);
    // The stored 2.5 is not converted to an int; a value of another type counts as missing and the
    // caller's default comes back.
    EXPECT_EQ(p.getInt("money", -1), -1);
    EXPECT_EQ(p.getString("money", "x"), "x");
    EXPECT_EQ(p.getFloat("money"), 2.5f);

    p.setInt("money", 300);  // a set of another type replaces the value
    EXPECT_EQ(p.getInt("money"), 300);
    EXPECT_EQ(p.getFloat("money", -1.f), -1.f);
    p.setString("money", "lots");
    EXPECT_EQ(p.getInt("money", -1), -1);
    EXPECT_EQ(p.getString("money"), "lots");

    p.setInt("Level", 3);
    p.setFloat("Sens", 0.1f);
    // entries is sorted by key: money was set first but comes last. A float is shown with nine
    // significant digits, enough to give back the same float.
    EXPECT_EQ(p.entries(), (std::vector<std::pair<std::string, std::string>>{
                               {"Level", "3"}, {"Sens", "0.100000001"}, {"money", "lots"}}));

    p.deleteKey("money");
    p.deleteKey("never there");
    EXPECT_FALSE(p.hasKey("money"));
    EXPECT_TRUE(p.hasKey("Level"));
    p.deleteAll();
    EXPECT_TRUE(p.entries().empty());
}

TEST_F(PrefsTest, FlushWritesOnlyWhenSomethingChanged) {
    {
        Preferences p;
        ASSERT_TRUE(p.open(file_));
        EXPECT_FALSE(p.dirty());
        EXPECT_TRUE(p.flush());
        EXPECT_FALSE(fs::exists(file_));  // nothing changed: nothing written

        p.setInt("level", 2);
        EXPECT_TRUE(p.dirty());
        EXPECT_TRUE(p.flush());
        EXPECT_FALSE(p.dirty());
        ASSERT_TRUE(fs::exists(file_));

        // Setting what is already stored, or deleting a missing key, changes nothing.
        fs::remove(file_);
        // The file was removed above only to make a write visible. The store compares with its
        // values in memory, so it stays clean and flush does not bring the file back.
        p.setInt("level", 2);
        p.deleteKey("absent");
        EXPECT_FALSE(p.dirty());
        EXPECT_TRUE(p.flush());
        EXPECT_FALSE(fs::exists(file_));

        p.setFloat("f", 0.0f);
        EXPECT_TRUE(p.flush());
        p.setFloat("f", -0.0f);  // float sameness is by bits
        EXPECT_TRUE(p.dirty());
        p.setString("unsaved", "kept by the destructor");
    }
    Preferences p;
    ASSERT_TRUE(p.open(file_));
    // level was not changed after its file was removed, so finding it shows that a save writes the
    // whole store and not just the changed keys.
    EXPECT_EQ(p.getInt("level"), 2);
    EXPECT_TRUE(std::signbit(p.getFloat("f")));
    EXPECT_EQ(p.getString("unsaved"), "kept by the destructor");
}

// A writer killed at a random moment must leave one complete version on disk: never a mix,
// never a damaged file, never an older version than one already seen.
TEST_F(PrefsTest, KilledWriterLeavesACompleteVersion) {
    constexpr int kKeys = 16;
    constexpr int kRounds = 200;
    // Gives all 16 keys the same number and derives the label and the float from it, so a file
    // mixing two versions would contradict itself.
    auto writeVersion = [](Preferences& p, int v) {
        for (int k = 0; k < kKeys; ++k) p.setInt("key" + std::to_string(k), v);
        p.setString("label", "version " + std::to_string(v));
        p.setFloat("half", static_cast<float>(v) * 0.5f);
    };
    {
        // Version 0 is on disk before the first fork, so even a child killed before its first save
        // leaves a complete file to check.
        Preferences p;
        ASSERT_TRUE(p.open(file_));
        writeVersion(p, 0);
        ASSERT_TRUE(p.flush());
    }
    Random rng(1234);
    int lastVersion = 0;
    int leftoverTemps = 0;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this branch: it saves until it is killed. On failure it uses
        // _exit, which skips the fixture's teardown and the output buffers copied from the parent;
        // code 2 means the open failed, 3 a save.
        if (child == 0) {
            Preferences p;
            if (!p.open(file_)) ::_exit(2);
            // Going on from the version on disk keeps the numbers rising over all rounds, which
            // the check against lastVersion relies on.
            for (int v = p.getInt("key0") + 1;; ++v) {
                writeVersion(p, v);
                if (!p.flush()) ::_exit(3);
            }
        }
        // From a few microseconds to several ms, spread evenly over the orders of magnitude.
        const int scale = 1 << rng.range(2, 13);
        // The second field is in nanoseconds: a scale of 4 waits 4 to 8 microseconds, a scale of
        // 4096 about 4 to 8 milliseconds.
        const timespec delay{0, 1000L * (scale + rng.range(0, scale))};
        ::nanosleep(&delay, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        // The child must be gone, and its lock with it, before the open below, which would
        // otherwise fall back to memory.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;

        // Counted before the open below, which removes such leftovers. The number is only
        // recorded, since no round is sure to hit the middle of a write.
        if (!filesWith(".tmp").empty()) ++leftoverTemps;
        Preferences p;
        ASSERT_TRUE(p.open(file_));
        ASSERT_TRUE(Log::all().empty()) << "round " << round << ": " << Log::all().front();
        ASSERT_EQ(p.entries().size(), static_cast<std::size_t>(kKeys + 2)) << "round " << round;
        const int v = p.getInt("key0", -1);
        for (int k = 1; k < kKeys; ++k) ASSERT_EQ(p.getInt("key" + std::to_string(k), -1), v);
        ASSERT_EQ(p.getString("label"), "version " + std::to_string(v));
        ASSERT_EQ(p.getFloat("half"), static_cast<float>(v) * 0.5f);
        // An equal version is fine, as the child may have died before it finished a save; a lower
        // one means that a finished save was lost.
        ASSERT_GE(v, lastVersion) << "an older version came back";
        lastVersion = v;
        ASSERT_TRUE(filesWith(".tmp").empty()) << "leftover not removed";
    }
    EXPECT_TRUE(filesWith("corrupt").empty());
    // Without this the test would pass even if each child died before saving anything.
    EXPECT_GT(lastVersion, 0) << "the writer never got to write";
    RecordProperty("versions_written", lastVersion);
    RecordProperty("kills_mid_write", leftoverTemps);
}

TEST_F(PrefsTest, LeftoverTemporaryFileIsIgnoredAndRemoved) {
    {
        Preferences p;
        ASSERT_TRUE(p.open(file_));
        p.setInt("stars", 9);
        ASSERT_TRUE(p.flush());
    }
    const fs::path tmp = file_.string() + ".tmp";
    writeBytes(tmp, "marksman-prefs 1\ni stars 1");  // a write killed half way
    Preferences p;
    ASSERT_TRUE(p.open(file_));
    EXPECT_EQ(p.getInt("stars"), 9);
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_TRUE(Log::all().empty());
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
    std::string good;
    {
        Preferences p;
        ASSERT_TRUE(p.open(file_));
        p.setInt("level", 12);
        p.setString("name", "sniper");
        p.setFloat("sens", 0.75f);
        ASSERT_TRUE(p.flush());
        good = readBytes(file_);
    }
    // Flips the lowest bit of one byte, leaving the length as it was.
    auto flip = [](std::string s, std::size_t at) {
        s[at] ^= 0x01;
        return s;
    };
    // Points at the 1 of the saved 12. Cutting the file just after it leaves what reads as level
    // 1, and flipping it gives 02, so both damaged lines still look like plausible entries.
    const std::size_t levelAt = good.find("12");
    ASSERT_NE(levelAt, std::string::npos);
    std::string countOff = good;  // a trailer that still matches the checksum but not the count
    // Relies on the trailer starting with the entry count, 3 here. If that form changes, find
    // returns npos and replace throws, which fails the test at this point.
    countOff.replace(countOff.find("end 3 "), 6, "end 4 ");

    struct Damage {
        const char* name;
        std::string bytes;
    };
    // A file marked with a newer format version belongs here too: it is put aside, neither read
    // nor overwritten.
    const Damage damages[] = {
        {"garbage", "\x89PNG\r\n\x1a\n not prefs at all \x00\xff"},
        {"empty file", ""},
        {"truncated mid-line", good.substr(0, levelAt + 1)},
        {"trailer cut short", good.substr(0, good.size() - 3)},
        {"last newline missing", good.substr(0, good.size() - 1)},
        {"flipped byte in a value", flip(good, levelAt)},
        {"flipped byte in the checksum", flip(good, good.size() - 2)},
        {"wrong header", "prefs 1" + good.substr(good.find('\n'))},
        {"newer version", "marksman-prefs 2" + good.substr(good.find('\n'))},
        {"count disagrees", countOff},
        {"only the header", "marksman-prefs 1\n"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Each case expects exactly one file put aside, so the one from the case before has to go
        // first.
        for (const auto& f : filesWith("corrupt")) fs::remove(f);
        Log::clear();
        writeBytes(file_, d.bytes);

        Preferences p;
        // Damage costs the old content but not the ability to save, so open still reports success.
        EXPECT_TRUE(p.open(file_));
        EXPECT_FALSE(p.memoryOnly());
        EXPECT_TRUE(p.entries().empty());
        // In some cases the level entry itself is intact; the default shows that nothing is
        // salvaged from a damaged file.
        EXPECT_EQ(p.getInt("level", -1), -1);

        const auto aside = filesWith(".corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), d.bytes) << "the damaged bytes must be kept as they were";
        EXPECT_FALSE(fs::exists(file_));
        // One line must name both the damaged file and the place it was moved to, so that the
        // player can find the old bytes.
        const auto lines = Log::all();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(file_.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];

        // The fresh store is fully usable.
        p.setInt("level", 1);
        ASSERT_TRUE(p.flush());
        p.openInMemory();  // closes the file (and its lock) for the next open
        Preferences again;
        ASSERT_TRUE(again.open(file_));
        EXPECT_EQ(again.getInt("level"), 1);
    }
}

// A file far too big to be preferences is never read whole (a 2 GB file once took 2 GB of
// memory on every start): it is moved aside untouched like any damaged file.
TEST_F(PrefsTest, AHugeFileIsNotReadAndIsMovedAside) {
    {
        std::ofstream(file_) << "marksman-prefs 1\n";
    }
    // 3 GiB. The ull suffix is needed because 3 << 30 does not fit in a 32-bit int.
    fs::resize_file(file_, 3ull << 30);  // sparse: no disk space, and no memory if not read
    Preferences p;
    EXPECT_TRUE(p.open(file_));
    EXPECT_TRUE(p.entries().empty());
    const auto aside = filesWith(".corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::file_size(aside[0]), 3ull << 30);
    // The wording shows that the size limit refused the file, not a failed attempt to parse it.
    EXPECT_TRUE(Log::contains("larger than")) << Log::all().front();
    p.setInt("level", 2);
    EXPECT_TRUE(p.flush());
}

// A file that is there but cannot be read may hold good progress: it stays as it is, the
// player is told, and this session keeps its progress in memory.
TEST_F(PrefsTest, AFileThatCannotBeReadIsLeftUntouched) {
    fs::create_directory(file_);  // reading fails (EISDIR) even for root
    std::ofstream(file_ / "inside") << "kept";
    Preferences p;
    EXPECT_FALSE(p.open(file_));
    EXPECT_TRUE(p.memoryOnly());
    EXPECT_TRUE(filesWith(".corrupt-").empty());
    EXPECT_EQ(readBytes(file_ / "inside"), "kept");
    ASSERT_EQ(Log::all().size(), 1u);
    EXPECT_TRUE(Log::contains("left it untouched")) << Log::all().front();
    p.setInt("level", 3);
    // A store that fell back to memory reports each save as failed, and the directory standing in
    // for the file must still be there afterwards.
    EXPECT_FALSE(p.flush());
    EXPECT_TRUE(fs::is_directory(file_));

    if (::geteuid() != 0) {  // permissions mean nothing to root
        fs::remove_all(file_);
        {
            Preferences w;
            ASSERT_TRUE(w.open(file_));
            w.setInt("level", 7);
            ASSERT_TRUE(w.flush());
        }
        const std::string bytes = readBytes(file_);
        fs::permissions(file_, fs::perms::none);
        Preferences q;
        EXPECT_FALSE(q.open(file_));
        // Read permission must return before the comparison, or readBytes would give an empty
        // string.
        fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readBytes(file_), bytes);
        EXPECT_TRUE(filesWith(".corrupt-").empty());
    }
}

// The temporary file of a save is created new: a symlink planted where the old fixed name was
// never redirects the write.
TEST_F(PrefsTest, ASavesTemporaryFileNeverFollowsASymlink) {
    const fs::path victim = dir_ / "victim";
    writeBytes(victim, "do not touch");
    Preferences p;
    ASSERT_TRUE(p.open(file_));
    // Planted after the open, because open clears a leftover of this name and the link would be
    // gone before the save.
    fs::create_symlink(victim, file_.string() + ".tmp");
    p.setInt("level", 4);
    ASSERT_TRUE(p.flush());
    EXPECT_EQ(readBytes(victim), "do not touch");
    // The link must not have been renamed into place as the preferences file either.
    EXPECT_FALSE(fs::is_symlink(file_));
    p.openInMemory();
    Preferences again;
    ASSERT_TRUE(again.open(file_));
    EXPECT_EQ(again.getInt("level"), 4);
    // symlink_status looks at the link itself, so a link whose target is gone would still be
    // noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(file_.string() + ".tmp")))) << "the lock holder clears it";
    EXPECT_EQ(readBytes(victim), "do not touch");
}

// Two games on one data directory: the second one sees the progress, keeps its own in memory
// and says so; the first one's saves all arrive.
TEST_F(PrefsTest, ASecondGameOnTheSameDirectoryKeepsItsProgressInMemory) {
    // optional lets the test end each store at a chosen moment: reset runs the destructor, which
    // saves unsaved changes and releases the lock if the store holds it.
    std::optional<Preferences> first(std::in_place), second(std::in_place);
    ASSERT_TRUE(first->open(file_));
    first->setInt("level", 5);
    ASSERT_TRUE(first->flush());

    EXPECT_FALSE(second->open(file_));
    EXPECT_TRUE(second->memoryOnly());
    EXPECT_TRUE(second->sharedElsewhere());
    // A false result from open does not mean an empty store: the values on disk were still loaded.
    EXPECT_EQ(second->getInt("level"), 5);
    ASSERT_EQ(Log::all().size(), 1u);
    EXPECT_TRUE(Log::contains("in use by another running copy")) << Log::all().front();
    second->setInt("level", 1);
    EXPECT_FALSE(second->flush());

    for (int v = 6; v < 9; ++v) {
        first->setInt("level", v);
        ASSERT_TRUE(first->flush());
    }
    // This store goes with an unsaved level of 1. If its destructor wrote that, the open below
    // would read 1 instead of 8.
    second.reset();
    first.reset();
    Preferences next;
    ASSERT_TRUE(next.open(file_)) << "the lock went with the first game";
    EXPECT_EQ(next.getInt("level"), 8);
}

TEST_F(PrefsTest, SecondDamageInTheSameSecondGetsItsOwnName) {
    // Both rounds normally fall within one second, so a name built from the time alone would clash
    // and one of the two files would be lost.
    for (int i = 0; i < 2; ++i) {
        writeBytes(file_, "junk " + std::to_string(i));
        Preferences p;
        p.open(file_);
    }
    const auto aside = filesWith(".corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{readBytes(aside[0]), readBytes(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"junk 0", "junk 1"}));
}

TEST_F(PrefsTest, UnusableDirectoryFallsBackToMemory) {
    writeBytes(dir_ / "blocker", "a regular file");  // works even when tests run as root
    // No directory can be created below a regular file, so preparing this path fails for any user.
    const fs::path file = dir_ / "blocker" / "sub" / kPreferencesFileName;
    Preferences p;
    EXPECT_FALSE(p.open(file));
    EXPECT_TRUE(p.memoryOnly());
    EXPECT_EQ(p.path(), file);
    ASSERT_EQ(Log::all().size(), 1u);
    EXPECT_TRUE(Log::contains(file.string()));
    EXPECT_TRUE(Log::contains("memory"));

    p.setInt("level", 4);
    p.setString("name", "kept");
    EXPECT_EQ(p.getInt("level"), 4);
    EXPECT_EQ(p.getString("name"), "kept");
    EXPECT_FALSE(p.flush());  // cannot save, and says so without logging again
    EXPECT_FALSE(p.flush());
    EXPECT_TRUE(p.dirty());
    // The single line came from open; the two failed saves added none.
    EXPECT_EQ(Log::all().size(), 1u);
}

TEST_F(PrefsTest, WriteFailureIsLoggedOnceAndRetried) {
    const fs::path sub = dir_ / "data";
    const fs::path file = sub / kPreferencesFileName;
    Preferences p;
    // The directory does not exist yet, so the flush below can succeed only if the store creates
    // it.
    ASSERT_TRUE(p.open(file));
    p.setInt("level", 5);
    ASSERT_TRUE(p.flush());

    // The directory vanishes and a file takes its place: every write now fails.
    fs::remove_all(sub);
    writeBytes(sub, "in the way");
    p.setInt("level", 6);
    EXPECT_FALSE(p.flush());
    EXPECT_FALSE(p.flush());
    // A failed save must leave the store dirty, since that is what makes the later flush try
    // again.
    EXPECT_TRUE(p.dirty());
    ASSERT_EQ(Log::all().size(), 1u);
    EXPECT_TRUE(Log::contains(file.string()));

    fs::remove(sub);
    fs::create_directories(sub);
    // The same store saves the waiting 6 once the path is usable, without another set or a reopen.
    EXPECT_TRUE(p.flush());
    EXPECT_FALSE(p.dirty());
    Preferences again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getInt("level"), 6);
    EXPECT_EQ(Log::all().size(), 1u);
}

TEST(PrefsDataDirTest, FollowsXdgThenHomeThenWorkingDirectory) {
    // Copies the value, since a later setenv may invalidate the pointer from getenv. nullopt keeps
    // an unset variable apart from an empty one, so each can be restored exactly.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    // A null value removes the variable while "" sets it to empty; the cases below need both.
    auto set = [](const char* name, const char* value) {
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    };
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty variable counts as unset: "" for the first falls through to HOME, and an empty HOME
    // leads to the relative directory.
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data/marksman"},
        {"", "/home/p", "/home/p/.local/share/marksman"},
        {nullptr, "/home/p", "/home/p/.local/share/marksman"},
        {nullptr, "", "marksman-data"},
        {nullptr, nullptr, "marksman-data"},
    };
    for (const Case& c : cases) {
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        // This has to stay an EXPECT: an ASSERT would return at once, skip the restoring calls
        // after the loop and leave later tests with a changed environment.
        EXPECT_EQ(defaultDataDir(), fs::path(c.expected))
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
    set("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    set("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace mk

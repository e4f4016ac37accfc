#pragma once
/// The persistent key-value store that holds all of the player's progress.
///
/// Usage: open() the file once at start-up, read and write keys freely during the frame, and
/// let the loop call flush() at the end of each frame; flush writes only when something changed.
/// The store is main-thread only (not thread-safe).
///
/// Values: a key holds one of int32, float or string at a time; a set of another type replaces
/// it. A getter returns its default when the key is missing *or holds another type*: getInt of
/// a float key returns the int default, getFloat of an int key the float default, and so on
/// (no conversions, so a type mix-up shows instead of silently reading a rounded value).
/// Keys are case-sensitive and may hold any bytes, including spaces, newlines and NUL.
///
/// File (text, UTF-8 clean; bytes <= 0x20, 0x7f and '\' inside keys and strings are written
/// as \xHH, so every entry is one line without inner spaces):
///     marksman-prefs 1
///     i <key> <decimal int32>
///     f <key> <8 hex digits: the float's IEEE-754 bit pattern, so it reads back bit for bit>
///     s <key> <string>
///     end <entry count> <CRC-32 of every byte before this line, 8 hex digits>
/// Entries are sorted by key. Every line ends in '\n', the trailer included, so a file cut off
/// anywhere fails the trailer or checksum check.
///
/// Safety: flush writes a new "<file>.tmp-XXXXXX" in the same directory (created fresh, never
/// through a symlink), fsyncs it, renames it over the file and fsyncs the directory, so a crash
/// at any moment leaves the old or the new complete file. A file larger than kMaxFileBytes is
/// never read. On open:
///  - the store takes "<file>.lock" (flock) for as long as it is open. When another running game
///    holds it, this store reads the values but runs memory-only (one log line), so neither
///    instance loses the other's progress;
///  - leftover temporaries of killed writes are removed (by the lock holder only);
///  - a damaged file (bad bytes, too large) is moved aside to "<file>.corrupt-YYYYmmdd-HHMMSS[-N]"
///    with its bytes untouched, one log line names both paths, and the store starts empty;
///  - a file that exists but cannot be read (permissions, a disk error) is left untouched and
///    the store runs memory-only (one log line), since saving would replace it.
/// If the directory cannot be created or written the store runs memory-only for the session
/// (one log line) and the game goes on.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace mk {

/// Name of the preference file inside the data directory.
inline constexpr const char* kPreferencesFileName = "prefs.dat";
/// The largest preference file read (a full game's progress is a few kilobytes).
inline constexpr std::size_t kMaxFileBytes = 4u << 20;

/// Where the game keeps its data: $XDG_DATA_HOME/marksman when XDG_DATA_HOME is set and not
/// empty, else $HOME/.local/share/marksman, else ./marksman-data. The directory is not created.
std::filesystem::path defaultDataDir();

/// The persistent preference store. See the header comment for the rules.
class Preferences {
public:
    /// A closed store: memory-only with no file until open() is called.
    Preferences() = default;
    /// Flushes pending changes (a failure is logged, never thrown).
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// Flushes any pending changes to the current file, then loads file (creating its directory
    /// if needed). Returns true when the store is backed by file, including when file was
    /// missing (empty store) or damaged (moved aside, empty store). Returns false, and goes
    /// memory-only with one log line, when the directory cannot be created or written, when
    /// another running game has it (values are still loaded) or when the file cannot be read.
    bool open(const std::filesystem::path& file);
    /// Drops the file link and every value: an empty memory-only store (tests, tools).
    void openInMemory();

    /// Int value of key, or def when missing or not an int.
    int32_t getInt(std::string_view key, int32_t def = 0) const;
    /// Float value of key, or def when missing or not a float.
    float getFloat(std::string_view key, float def = 0) const;
    /// String value of key, or def when missing or not a string.
    std::string getString(std::string_view key, std::string def = "") const;

    /// Sets key to an int (replacing any value of any type). Setting the same value again
    /// does not mark the store dirty; float equality is by bit pattern.
    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    /// True when key holds a value of any type.
    bool hasKey(std::string_view key) const;
    /// Removes key; nothing happens when it is missing.
    void deleteKey(std::string_view key);
    /// Removes every key.
    void deleteAll();

    /// Every key with its value as text (ints in decimal, floats with %.9g, strings raw),
    /// sorted by key bytes. For the console's prefs command.
    std::vector<std::pair<std::string, std::string>> entries() const;

    /// Writes the store if it changed since the last successful flush. Returns true when the
    /// file is up to date. Returns false on a write failure (logged once until a write succeeds
    /// again; the changes stay pending and the next flush retries) and when a memory-only store
    /// has changes it cannot save (not logged: open() already said so).
    bool flush();
    /// True when there are changes not yet written.
    bool dirty() const { return dirty_; }
    /// The file backing the store (empty for openInMemory / a closed store; kept when open()
    /// fell back to memory-only, so messages can name it).
    const std::filesystem::path& path() const { return path_; }
    /// True when changes are not being saved to disk.
    bool memoryOnly() const { return memoryOnly_; }
    /// True when another running game holds the file (this store is memory-only).
    bool sharedElsewhere() const { return sharedElsewhere_; }

private:
    using Value = std::variant<int32_t, float, std::string>;

    void set(std::string_view key, Value value);
    void load();
    void moveAside(const std::string& reason);
    void releaseLock();

    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path path_;
    bool memoryOnly_ = true;
    bool dirty_ = false;
    bool writeFailureLogged_ = false;
    bool sharedElsewhere_ = false;
    int lockFd_ = -1;  ///< holds the flock on "<file>.lock" while open
};

}  // namespace mk

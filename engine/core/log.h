#pragma once
/// Process-wide debug log.
///
/// One explicit singleton behind static calls; every call is thread-safe (one mutex) and may be
/// made from any thread. The log keeps the last kLogCapacity lines in memory so the console and
/// tests can read them back; each line is stored as the plain message, without level or time.
///
/// Echo to stderr: by default warnings and errors are echoed with a "warning: " / "error: "
/// prefix and info lines are not. setEcho(true) echoes every level (info without a prefix);
/// setEcho(false) silences the echo entirely. The in-memory buffer is filled either way.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

/// Severity of a log line.
enum class LogLevel { Info, Warning, Error };

/// Number of lines the log keeps; older lines are dropped first.
inline constexpr std::size_t kLogCapacity = 2000;

/// The process-wide debug log. All members are static; there is no instance to create.
class Log {
public:
    Log() = delete;

    /// Logs an informational line.
    static void info(std::string_view message);
    /// Logs a warning (echoed to stderr by default).
    static void warn(std::string_view message);
    /// Logs an error (echoed to stderr by default).
    static void error(std::string_view message);
    /// Logs a line at the given level.
    static void write(LogLevel level, std::string_view message);

    /// The newest n lines (or fewer if the log holds fewer), oldest first.
    static std::vector<std::string> last(std::size_t n);
    /// Every line still held, oldest first.
    static std::vector<std::string> all();
    /// Drops every line and forgets the keys seen by logOnce, so a test starts from nothing.
    static void clear();
    /// True when any held line contains needle as a substring.
    static bool contains(std::string_view needle);
    /// true: echo every level to stderr; false: echo nothing. See the header comment for the
    /// default.
    static void setEcho(bool toStderr);
    /// Back to the start-up echo: warnings and errors on, info off.
    static void resetEcho();
    /// Number of lines currently held (at most kLogCapacity).
    static std::size_t size();

    /// Logs message only the first time key is seen since start-up (or the last clear()).
    /// Returns true when the line was written. For faults that would otherwise repeat every
    /// frame, such as a failing preference write.
    static bool once(std::string_view key, LogLevel level, std::string_view message);
};

/// Free-function form of Log::once.
inline bool logOnce(std::string_view key, LogLevel level, std::string_view message) {
    return Log::once(key, level, message);
}

}  // namespace mk

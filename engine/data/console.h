#pragma once
/// The automation console: tests, benchmarks and the built-in player drive the real game with
/// one command per line, run between frames. Each command prints one JSON object on one line:
///   {"cmd": "<the line>", "line": 3, "ok": true, "value": ...}
///   {"cmd": "<the line>", "line": 4, "ok": false, "reason": "..."}
///
/// Script lines: words separated by white space; "double quotes" hold spaces (\" and \\ inside);
/// blank lines (nothing but white space: spaces, tabs, \v, \f, \r) and lines starting with '#'
/// are skipped. Screen coordinates are pixels with the
/// origin at the bottom-left corner (as Input reports them). Commands that take time (wait,
/// frames, click, tap, drag, key) let frames run and answer when they are done.
///
/// Commands live in one table: the engine's are registered on first use, the app adds its own
/// (screenshot) and game code adds more (`Console::addCommand("status", handler, "status [FIELD]")`)
/// at start-up. The usage text is also the command's word count: after the name, each WORD is
/// required, each [WORD] optional and a last WORD... takes any number more. A line with too few
/// or too many words fails with the usage before the handler runs (no usage: no check), so a
/// handler only checks what its words mean. Numbers go through consoleNumber (console_util.h).
/// A handler that throws fails its own command; the run goes on.
/// Main thread only, except pushLine, which any thread may call (the stdin reader).

#include <cstdint>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace mk {

class Engine;
class Input;

/// What a command answers.
struct ConsoleReply {
    bool ok = true;
    nlohmann::json value;  ///< null: no "value" is printed
    std::string reason;    ///< why it failed

    static ConsoleReply fail(std::string why) { return {false, nullptr, std::move(why)}; }
    static ConsoleReply of(nlohmann::json v) { return {true, std::move(v), {}}; }
};

class Console {
public:
    using Args = std::vector<std::string>;
    /// Polled once after every frame until it answers (a command that takes frames).
    using Pending = std::function<std::optional<ConsoleReply>()>;
    /// A command answers at once (reply) or after some frames (pending).
    struct Outcome {
        std::optional<ConsoleReply> reply;
        Pending pending;
        Outcome(ConsoleReply r) : reply(std::move(r)) {}
        Outcome(Pending p) : pending(std::move(p)) {}
    };
    /// args[0] is the command's name.
    using Handler = std::function<Outcome(Console&, const Args&)>;

    /// Adds or replaces a command. query: it answers at once with a value, so `expect` can use it.
    static void addCommand(std::string name, Handler handler, std::string usage = {}, bool query = false);

    /// out receives each JSON line (without the newline); by default they go to stdout.
    explicit Console(Engine& engine, std::function<void(const std::string&)> out = {});
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    /// Queues script lines. endOfInput: no more lines will come.
    void pushLine(std::string line);
    void pushLines(const std::vector<std::string>& lines);
    void endOfInput();

    /// Runs commands until one needs frames or the input runs dry. Call before each frame.
    /// Returns false when the run should end: after quit, or when every line has run and the
    /// input has ended. waitForInput: when no command is running and no line has come yet,
    /// sleep until one comes (or the input ends) instead of letting a frame run: a headless run
    /// reading standard input neither spins nor lets game time pass between commands.
    bool betweenFrames(bool waitForInput = false);
    /// Runs one line now (tests); a command that needs frames stays pending.
    void runLine(const std::string& line);

    /// 0 when every command and expectation held, 1 otherwise.
    int exitStatus() const { return failures_ ? 1 : 0; }
    int failures() const { return failures_; }
    int commandsRun() const { return commandsRun_; }
    bool quitRequested() const { return quit_; }
    /// Ends the run after the current command (the quit command).
    void requestQuit() { quit_ = true; }

    Engine& engine() { return engine_; }
    /// Input events for the next frame, applied right after the platform read its own events.
    void queueInput(std::function<void(Input&)> event);
    /// Splits a line into words (quotes, escapes). False when a quote is not closed.
    static bool split(const std::string& line, Args& out);

private:
    struct Command {
        Handler handler;
        std::string usage;
        bool query = false;
        size_t minWords = 0, maxWords = SIZE_MAX;  ///< after the name, from the usage text
    };
    static std::map<std::string, Command>& table();
    static void registerBuiltins();
    friend void registerConsoleCommands();
    friend void registerConsoleUiCommands();

    Outcome execute(const Args& args);
    Outcome call(const Command& command, const Args& args);
    Outcome expect(const Args& args);
    void emit(const ConsoleReply& r);

    Engine& engine_;
    std::function<void(const std::string&)> out_;
    std::mutex linesMutex_;
    std::condition_variable linesCame_;
    std::deque<std::string> lines_;
    bool inputEnded_ = false;
    Pending pending_;
    std::string currentLine_;
    int lineNumber_ = 0;
    int failures_ = 0;
    int commandsRun_ = 0;
    bool quit_ = false;
};

/// Registers the engine's commands (called by the console on first use).
void registerConsoleCommands();
/// The UI commands: click, slider, text, buttons, press.
void registerConsoleUiCommands();
/// buttons (the visible, interactable buttons: path and label) and press TEXT (presses the one
/// visible button with that label, case-insensitive, through the touch input).
void registerConsoleButtonCommands();

}  // namespace mk

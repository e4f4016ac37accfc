/*
 * Runs script lines between frames and hands out one JSON answer per command. Lines wait in a
 * mutex-guarded queue; betweenFrames takes them out one by one, runLine splits each into words,
 * and execute finds the handler in a table shared by all consoles. A handler answers at once, or
 * leaves a pending function that later betweenFrames calls poll and that holds back the next line
 * until it answers. Input made by commands goes through a separate queue, which an engine system
 * empties at the start of a frame.
 */
#include "engine/data/console.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"

namespace mk {

using Json = nlohmann::json;

namespace {

// Applies the console's input events after the platform has begun the frame (and read the
// window's own events), so a press queued between frames is seen as a press in the next one.
class ConsoleInputSystem : public EngineSystem {
public:
    int order() const override { return kPlatformOrder + 1; }
    void beginFrame(Engine& engine) override {
        if (queue_.empty()) return;
        Input& in = Platform::of(engine).input();
        // The queue is moved out before the events run, so an event that queues another leaves it
        // for the next frame and does not disturb this loop.
        auto q = std::move(queue_);
        queue_.clear();
        for (auto& e : q) e(in);
    }
    std::vector<std::function<void(Input&)>> queue_;
};

// The right-hand side of an expectation: "quoted" is a string, true/false a bool, a number a
// number, anything else a string.
Json parseOperand(const std::string& raw, bool quoted) {
    if (quoted) return raw;
    if (raw == "true") return true;
    if (raw == "false") return false;
    if (raw == "null") return nullptr;
    char* end = nullptr;
    double d = std::strtod(raw.c_str(), &end);
    // The number must fill the whole word and be finite: 12.5 becomes a number, while 12px, inf
    // and nan stay strings.
    if (!raw.empty() && end == raw.c_str() + raw.size() && std::isfinite(d)) return d;
    return raw;
}

// Values can hold any bytes (a label, a key, a script word): invalid UTF-8 prints as U+FFFD
// instead of throwing.
std::string dumped(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string asText(const Json& j) { return j.is_string() ? j.get<std::string>() : dumped(j); }

// The words a usage text asks for after the command's name: WORD required, [WORD] optional,
// a last WORD... any number more.
void wordCounts(const std::string& usage, size_t& min, size_t& max) {
    min = 0;
    max = SIZE_MAX;
    if (usage.empty()) return;
    Console::Args words;
    Console::split(usage, words);
    max = 0;
    // Starts after the command's name. "setpref KEY INTEGER" gives 2 to 2, "render [partgroups]
    // [on|off]" 0 to 2 and "press TEXT..." 1 to SIZE_MAX.
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.size() >= 3 && w.compare(w.size() - 3, 3, "...") == 0) {
            if (w != "..." && w[0] != '[') ++min;
            max = SIZE_MAX;
            return;
        }
        if (w[0] != '[') ++min;
        ++max;
    }
}

// A number written in a text ("4" on a label) equals the number.
bool asNumber(const Json& j, double& out) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
}

// A number on either side makes this a numeric comparison if the other side reads as one, within
// 1e-6: the label "4" equals 4, and a float 0.1 widened to double still equals 0.1. Otherwise a
// string on either side compares as text, so the strings "4" and "4.0" differ.
bool equalValues(const Json& a, const Json& b) {
    double x, y;
    if ((a.is_number() || b.is_number()) && asNumber(a, x) && asNumber(b, y)) return std::fabs(x - y) <= 1e-6;
    if (a.is_string() || b.is_string()) return asText(a) == asText(b);
    return a == b;
}

}  // namespace

std::map<std::string, Console::Command>& Console::table() {
    static std::map<std::string, Command> t;
    return t;
}

void Console::addCommand(std::string name, Handler handler, std::string usage, bool query) {
    // The built-ins go in first, so a command added under one of their names replaces it and is
    // not overwritten by them later.
    registerBuiltins();
    Command c{std::move(handler), std::move(usage), query};
    wordCounts(c.usage, c.minWords, c.maxWords);
    table()[std::move(name)] = std::move(c);
}

void Console::registerBuiltins() {
    static bool done = false;
    if (done) return;
    // Set before registering, because registerConsoleCommands calls addCommand, which comes back
    // here.
    done = true;
    registerConsoleCommands();
    registerConsoleUiCommands();
}

Console::Console(Engine& engine, std::function<void(const std::string&)> out)
    : engine_(engine), out_(std::move(out)) {
    registerBuiltins();
    if (!out_)
        out_ = [](const std::string& s) {
            std::fwrite(s.data(), 1, s.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        };
}

Console::~Console() = default;

void Console::pushLine(std::string line) {
    {
        std::lock_guard lock(linesMutex_);
        lines_.push_back(std::move(line));
    }
    linesCame_.notify_one();
}

void Console::pushLines(const std::vector<std::string>& lines) {
    {
        std::lock_guard lock(linesMutex_);
        lines_.insert(lines_.end(), lines.begin(), lines.end());
    }
    linesCame_.notify_one();
}

// Lines already queued still run; betweenFrames ends the run only once the queue is empty too.
void Console::endOfInput() {
    {
        std::lock_guard lock(linesMutex_);
        inputEnded_ = true;
    }
    linesCame_.notify_one();
}

void Console::queueInput(std::function<void(Input&)> event) {
    auto* sys = engine_.systemOr<ConsoleInputSystem>([] { return std::make_unique<ConsoleInputSystem>(); });
    sys->queue_.push_back(std::move(event));
}

// Words are cut at white space, but a quote at a word's start runs to the closing one: press "PLAY
// NOW" gives press and \x01PLAY NOW. The marker is added even for "", so an empty quoted word
// still counts as a word. On false, out holds the words before the open quote.
bool Console::split(const std::string& line, Args& out) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size()) word += line[i++];
                else if (c == '"') {
                    closed = true;
                    break;
                } else word += c;
            }
            if (!closed) return false;
            // A marker so expect can tell "5" from 5: quoted words start with \x01.
            word.insert(word.begin(), '\x01');
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return true;
}

void Console::emit(const ConsoleReply& r) {
    Json j;
    // While a command is pending, betweenFrames takes no other line, so currentLine_ and
    // lineNumber_ still belong to it when its late answer is printed.
    j["cmd"] = currentLine_;
    j["line"] = lineNumber_;
    j["ok"] = r.ok;
    if (!r.value.is_null()) j["value"] = r.value;
    if (!r.ok) j["reason"] = r.reason;
    ++commandsRun_;
    if (!r.ok) ++failures_;
    out_(dumped(j));
}

Console::Outcome Console::call(const Command& command, const Args& args) {
    // args must hold at least the name, or this subtraction wraps round; runLine skips blank
    // lines, so split finds a word.
    const size_t words = args.size() - 1;
    if (words < command.minWords || words > command.maxWords) return ConsoleReply::fail("usage: " + command.usage);
    // The game loop never throws across a frame: a command that throws fails on its own.
    try {
        return command.handler(*this, args);
    } catch (const std::exception& e) {
        return ConsoleReply::fail(std::string("the command failed: ") + e.what());
    }
}

Console::Outcome Console::execute(const Args& args) {
    if (args[0] == "expect") return expect(args);
    auto it = table().find(args[0]);
    if (it == table().end()) {
        std::vector<std::string> names;
        for (auto& [n, c] : table()) names.push_back(n);
        std::string list;
        for (auto& n : names) list += (list.empty() ? "" : " ") + n;
        return ConsoleReply::fail("unknown command \"" + args[0] + "\"; commands: expect " + list);
    }
    return call(it->second, args);
}

Console::Outcome Console::expect(const Args& args) {
    static const char* ops[] = {"==", "!=", "<=", ">=", "<", ">", "contains"};
    if (args.size() < 4)
        return ConsoleReply::fail("usage: expect <query...> <op> <value>, op one of == != < <= > >= contains");
    const std::string& op = args[args.size() - 2];
    bool known = false;
    for (const char* o : ops) known = known || op == o;
    if (!known) return ConsoleReply::fail("unknown operator \"" + op + "\"; expected == != < <= > >= contains");
    // In expect get Hud Label text == "5", the query is get Hud Label text: the first word and the
    // last two are dropped. The value is therefore a single word, and a text with spaces needs
    // quotes. The check for 4 words leaves the query at least one.
    Args query(args.begin() + 1, args.end() - 2);
    for (auto& a : query)
        if (!a.empty() && a[0] == '\x01') a.erase(a.begin());
    auto it = table().find(query[0]);
    if (it == table().end() || !it->second.query)
        return ConsoleReply::fail("\"" + query[0] + "\" is not a query (text, active, get, prefs, scene, log, timescale...)");
    Outcome q = call(it->second, query);
    // The query flag is only a promise by whoever registered the command, so a pending outcome is
    // caught and dropped here.
    if (!q.reply) return ConsoleReply::fail("\"" + query[0] + "\" did not answer at once");
    if (!q.reply->ok) return *q.reply;
    Json lhs = q.reply->value;
    const std::string& rawRhs = args.back();
    bool quoted = !rawRhs.empty() && rawRhs[0] == '\x01';
    Json rhs = parseOperand(quoted ? rawRhs.substr(1) : rawRhs, quoted);
    // A scene answers {"name", "index"}: compare its index with a number, else its name.
    if (lhs.is_object() && lhs.contains("name") && op != "contains")
        lhs = rhs.is_number() && lhs.contains("index") ? lhs["index"] : lhs["name"];
    bool held = false;
    if (op == "==") held = equalValues(lhs, rhs);
    else if (op == "!=") held = !equalValues(lhs, rhs);
    else if (op == "contains") {
        // The needle is sought in a string, in each element of an array, or among an object's
        // keys: expect log contains X looks through the log lines, expect prefs contains X asks
        // whether key X exists.
        std::string needle = asText(rhs);
        if (lhs.is_string()) held = lhs.get<std::string>().find(needle) != std::string::npos;
        else if (lhs.is_array()) {
            for (auto& e : lhs) held = held || asText(e).find(needle) != std::string::npos;
        } else if (lhs.is_object()) held = lhs.contains(needle);
        else held = asText(lhs).find(needle) != std::string::npos;
    } else {
        // Ordering needs real JSON numbers on both sides; unlike with ==, the label "4" is not
        // read as 4.
        if (!lhs.is_number() || !rhs.is_number())
            return ConsoleReply{false, lhs, "\"" + op + "\" compares numbers; got " + dumped(lhs) + " and " + dumped(rhs)};
        double a = lhs.get<double>(), b = rhs.get<double>();
        held = op == "<" ? a < b : op == "<=" ? a <= b : op == ">" ? a > b : a >= b;
    }
    if (held) return ConsoleReply::of(lhs);
    return ConsoleReply{false, lhs, "expected " + op + " " + dumped(rhs) + ", got " + dumped(lhs)};
}

void Console::runLine(const std::string& raw) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Counted before blank lines and comments are skipped, so the printed number is the line's
    // place in the input.
    ++lineNumber_;
    size_t first = 0;
    while (first < line.size() && std::isspace(static_cast<unsigned char>(line[first]))) ++first;
    if (first == line.size() || line[first] == '#') return;  // blank (any white space) or a comment
    currentLine_ = line.substr(first);
    Args args;
    if (!split(currentLine_, args)) {
        emit(ConsoleReply::fail("a quote is not closed"));
        return;
    }
    // Quote markers matter only to expect's value.
    if (args[0] != "expect")
        for (auto& a : args)
            if (!a.empty() && a[0] == '\x01') a.erase(a.begin());
    if (!args.empty() && !args[0].empty() && args[0][0] == '\x01') args[0].erase(args[0].begin());
    Outcome o = execute(args);
    if (o.reply) emit(*o.reply);
    else pending_ = std::move(o.pending);
}

bool Console::betweenFrames(bool waitForInput) {
    if (pending_) {
        std::optional<ConsoleReply> r = pending_();
        if (!r) return true;
        pending_ = nullptr;
        emit(*r);
    }
    while (!quit_) {
        std::string line;
        {
            std::unique_lock lock(linesMutex_);
            // The predicate covers lines pushed before the wait began, as well as spurious
            // wake-ups.
            if (waitForInput) linesCame_.wait(lock, [this] { return !lines_.empty() || inputEnded_; });
            if (lines_.empty()) return !inputEnded_;
            line = std::move(lines_.front());
            lines_.pop_front();
        }
        // Run outside the lock, so a handler can push lines itself and a slow command does not
        // hold up the reader thread.
        runLine(line);
        if (pending_) return true;
    }
    return false;
}

}  // namespace mk

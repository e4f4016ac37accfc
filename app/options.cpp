/*
 * Parses the command line through two tables: flags, which map a name to a bool in the result, and
 * valued options, whose setters convert the text, store it and say whether it is acceptable. The
 * loop looks an argument up among the flags first, then among the setters, and the first error
 * ends the parse. A setter may store its value before refusing it, so the options of a failed
 * result are not meant for use.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>

namespace mk::app {

namespace {

// Succeeds only when the whole string is one number. Empty text is refused up front.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        // strtod stops at the first character it cannot use, so "2.5s" leaves end at the "s" and
        // is refused.
        if (end != s.c_str() + s.size()) return false;
        out = static_cast<T>(v);
        return true;
    } else {
        // from_chars reports overflow through ec and takes a minus sign only for signed types, so
        // "-1" fails for the unsigned seed. For "12x" ec is clear but p stops at the "x", hence
        // the second test.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}

}  // namespace

std::string usage() {
    return "usage: marksman [options]\n"
           "  --headless            run without a window, GPU or sound (fixed 60 Hz clock)\n"
           "  --data-dir DIR        where progress (and options.json) is kept (default $XDG_DATA_HOME/marksman,\n"
           "                        else ~/.local/share/marksman)\n"
           "  --content-dir DIR     scene and template files (default: the game's content/)\n"
           "  --seed N              seed for the random numbers\n"
           "  --quit-after S        quit after S seconds\n"
           "  --frames N            quit after N frames\n"
           "  --scene NAME          start in scene NAME instead of the splash\n"
           "  --mode sniper|assault with --scene: the game mode\n"
           "  --level N             with --scene: start mission N directly\n"
           "  --gun K               with --scene: use gun K (1 to 5)\n"
           "  --script FILE         run automation console commands from FILE ('-': stdin)\n"
           "  --autoplay            the built-in marksman plays the mission\n"
           "  --screenshot FILE     write a PNG of the last frame at exit\n"
           "  --size WxH            window size (default 1280x720)\n"
           "  --fullscreen          start in fullscreen (F11 toggles)\n"
           "  --help                show this text\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](std::string msg) {
        r.ok = false;
        r.error = std::move(msg);
        return r;
    };
    using Setter = std::function<bool(const std::string&)>;
    // Options that take a value.
    std::map<std::string, Setter> valued = {
        {"--data-dir", [&](const std::string& v) { o.dataDir = v; return !v.empty(); }},
        {"--content-dir", [&](const std::string& v) { o.contentDir = v; return !v.empty(); }},
        {"--seed", [&](const std::string& v) { unsigned long long s; if (!parseNumber(v, s)) return false; o.seed = s; return true; }},
        {"--quit-after", [&](const std::string& v) { return parseNumber(v, o.quitAfter) && o.quitAfter >= 0; }},
        {"--frames", [&](const std::string& v) { return parseNumber(v, o.frames) && o.frames >= 0; }},
        {"--scene", [&](const std::string& v) { o.scene = v; return !v.empty(); }},
        {"--mode", [&](const std::string& v) { o.mode = v; return v == "sniper" || v == "assault"; }},
        {"--level", [&](const std::string& v) { return parseNumber(v, o.level) && o.level >= 1; }},
        {"--gun", [&](const std::string& v) { return parseNumber(v, o.gun); }},
        {"--script", [&](const std::string& v) { o.script = v; return !v.empty(); }},
        {"--screenshot", [&](const std::string& v) { o.screenshot = v; return !v.empty(); }},
        {"--size", [&](const std::string& v) {
             // Splits at the first "x": "1280x720" gives 1280 and 720, while "1280x720x2" leaves
             // "720x2", which parseNumber refuses.
             size_t x = v.find('x');
             return x != std::string::npos && parseNumber(v.substr(0, x), o.width) &&
                    parseNumber(v.substr(x + 1), o.height) && o.width >= 64 && o.height >= 64 &&
                    o.width <= 16384 && o.height <= 16384;
         }},
    };
    // These pointers, like the setters' captures, refer to r inside this call, so neither table
    // may outlive it.
    std::map<std::string, bool*> flags = {
        {"--headless", &o.headless}, {"--autoplay", &o.autoplay},
        {"--fullscreen", &o.fullscreen}, {"--help", &o.help}, {"-h", &o.help}};

    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string value;
        bool inlineValue = false;
        // Only the first "=" splits, so "--data-dir=/a=b" keeps "/a=b" as its value.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            inlineValue = true;
        }
        // A flag takes no inline value: "--headless=1" falls through to the valued table and is
        // reported as unknown.
        if (auto f = flags.find(a); f != flags.end() && !inlineValue) {
            *f->second = true;
            continue;
        }
        auto v = valued.find(a);
        if (v == valued.end()) return fail("unknown option '" + args[i] + "'");
        // Tests inlineValue rather than an empty value, so "--scene=" is a bad value and does not
        // swallow the next argument.
        if (!inlineValue) {
            if (i + 1 >= args.size()) return fail("option " + a + " needs a value");
            // The next argument is taken whatever it looks like, and the increment keeps the loop
            // from reading it again as an option.
            value = args[++i];
        }
        if (!v->second(value)) return fail("bad value '" + value + "' for " + a);
    }
    return r;
}

}  // namespace mk::app

// libFuzzer target for the automation console on the real game's menu scene: any script must
// give one line per command (blank lines and comments none) and end, never a crash or a hang.
// Each input runs at most a second of the headless clock.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/console.h"
#include "tests/fuzz/fuzz_game.h"

namespace {

mk::Engine& fuzzEngine() {
    static mk::Engine* engine = [] {
        mk::Engine* e = mk::fuzz::newHeadlessGame();
        e->scenes().setLoadFrames(30);
        e->scenes().loadNow(e->scenes().buildIndexOf("Menu"));
        return e;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mk::Engine& engine = fuzzEngine();
    int lines = 0;
    mk::Console console(engine, [&lines](const std::string& s) {
        // Every answer is one line of valid JSON.
        if (s.find('\n') != std::string::npos || !nlohmann::json::accept(s)) std::abort();
        ++lines;
    });
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        console.pushLine(std::string(text.substr(at, end - at)));
        at = end + 1;
    }
    console.endOfInput();
    for (int frame = 0; frame < 60 && console.betweenFrames(); ++frame) engine.frame(1.f / 60.f);
    if (console.commandsRun() != lines) std::abort();
    engine.setTimeScale(1);
    engine.time().clockRate = 1;
    mk::Log::clear();
    return 0;
}

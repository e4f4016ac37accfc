#include "app/console_app.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"

namespace mk::app {

std::unique_ptr<Console> openScriptConsole(Engine& engine, const std::string& script, std::string& error) {
    auto console = std::make_unique<Console>(engine);
    if (script == "-") {
        // The reader blocks in getline; it is detached so a run that quits does not wait for
        // the next line. It only touches the console's locked line queue.
        Console* c = console.get();
        std::thread([c] {
            std::string line;
            while (std::getline(std::cin, line)) c->pushLine(line);
            c->endOfInput();
        }).detach();
        return console;
    }
    std::ifstream in(script, std::ios::binary);
    if (!in) {
        error = "cannot read the script '" + script + "'";
        return nullptr;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    if (in.bad()) {
        error = "cannot read the script '" + script + "'";
        return nullptr;
    }
    console->pushLines(lines);
    console->endOfInput();
    return console;
}

void addWindowCommands() {
    // Draws one more frame into the file; fails when the renderer could not write it.
    Console::addCommand("screenshot", [](Console& c, const Console::Args& a) -> Console::Outcome {
        if (a.size() != 2) return ConsoleReply::fail("usage: screenshot FILE");
        Renderer& r = Renderer::of(c.engine());
        const int before = r.screenshotFailures();
        r.requestScreenshot(a[1]);
        std::string file = a[1];
        return Console::Pending([&r, before, file]() -> std::optional<ConsoleReply> {
            if (r.screenshotFailures() > before) return ConsoleReply::fail("could not write " + file);
            return ConsoleReply::of(file);
        });
    }, "screenshot FILE");
    // What a player does to the window: F11 and dragging its border.
    Console::addCommand("fullscreen", [](Console& c, const Console::Args& a) -> Console::Outcome {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return ConsoleReply::fail("usage: fullscreen on|off");
        Platform& p = Platform::of(c.engine());
        p.setFullscreen(a[1] == "on");
        return ConsoleReply::of(nlohmann::json{{"fullscreen", p.fullscreen()}});
    }, "fullscreen on|off");
    Console::addCommand("resize", [](Console& c, const Console::Args& a) -> Console::Outcome {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        if (a.size() != 2 || std::sscanf(a[1].c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 1 || h < 1)
            return ConsoleReply::fail("usage: resize WxH (pixels, e.g. 1560x720)");
        Platform::of(c.engine()).setWindowSize(w, h);
        return ConsoleReply::of(nlohmann::json{{"requested", a[1]}});
    }, "resize WxH");
}

}  // namespace mk::app

/*
 * Turns the command line into options and passes them to the game's run, whose result becomes the
 * exit status; a bad option ends with status 2 before that.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    mk::app::ParseResult parsed = mk::app::parseOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "marksman: %s\n%s", parsed.error.c_str(), mk::app::usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", mk::app::usage().c_str());
        return 0;
    }
    return mk::app::run(parsed.options);
}

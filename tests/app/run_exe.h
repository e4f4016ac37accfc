#pragma once
// Runs the real executable for the app tests.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace mk::test {

/// Runs marksman with args; out gets its standard output (and its standard error unless
/// stdoutOnly). Returns the exit status, -1 when it did not exit normally.
inline int runExe(const std::string& args, std::string& out, bool stdoutOnly = false) {
    std::string cmd = std::string(MK_MARKSMAN_EXE) + " " + args + (stdoutOnly ? " 2>/dev/null" : " 2>&1");
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    int status = p ? pclose(p) : -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The non-empty lines of out.
inline std::vector<std::string> linesOf(const std::string& out) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        if (end > at) lines.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

}  // namespace mk::test

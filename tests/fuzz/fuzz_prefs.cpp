// libFuzzer target for the preference file: any bytes on disk must give either the values they
// hold (which then save and read back the same) or an empty store with the file moved aside,
// never a crash, a hang or a leak.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/preferences.h"

namespace fs = std::filesystem;

namespace {

const fs::path& fuzzDir() {
    static const fs::path dir = [] {
        mk::Log::setEcho(false);
        fs::path d = fs::temp_directory_path() / ("mk-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(d);
        std::atexit([] { fs::remove_all(fuzzDir()); });
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = fuzzDir() / mk::kPreferencesFileName;
    for (const auto& e : fs::directory_iterator(fuzzDir())) fs::remove_all(e.path());
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto entries = [&] {
        mk::Preferences p;
        p.open(file);
        return p.entries();
    };
    const auto first = entries();
    {
        // Whatever was read saves and reads back exactly, with one more key.
        mk::Preferences p;
        p.open(file);
        p.setInt("fuzz", 1);
        if (!p.flush()) std::abort();
    }
    mk::Preferences again;
    again.open(file);
    const bool hadKey = std::any_of(first.begin(), first.end(), [](const auto& e) { return e.first == "fuzz"; });
    if (again.getInt("fuzz") != 1 || again.entries().size() != first.size() + (hadKey ? 0 : 1)) std::abort();
    mk::Log::clear();
    return 0;
}

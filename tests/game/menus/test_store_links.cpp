// The store links as a deployment writes them: good ones open, anything else gives one log
// line and opens nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "engine/platform/platform.h"
#include "game/menus/store_links.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;

// Every case gets a clean content directory and a new engine, so neither a file nor an opened
// address can carry over from the case before.
TEST(StoreLinks, OnlyAWellFormedHttpsOrMarketAddressOpens) {
    struct Case {
        const char* file;  // nullptr: no settings file at all
        // Doubles as the expected result: nullptr means that the call returns false and no address
        // is opened.
        const char* opened;
    };
    const Case cases[] = {
        {R"({"crossPromoLink": "https://play.google.com/store/apps/details?id=a.b"})",
         "https://play.google.com/store/apps/details?id=a.b"},
        {R"({"crossPromoLink": "market://details?id=a.b"})", "market://details?id=a.b"},
        {nullptr, nullptr},
        {"{\"crossPromoLink\": ", nullptr},
        {R"(["https://x.org"])", nullptr},
        {R"({"gameStoreLink": "https://x.org"})", nullptr},
        {R"({"crossPromoLink": 42})", nullptr},
        {R"({"crossPromoLink": ""})", nullptr},
        {R"({"crossPromoLink": "http://play.google.com/store"})", nullptr},
        {R"({"crossPromoLink": "file:///etc/passwd"})", nullptr},
        {R"({"crossPromoLink": "https://x.org/a b"})", nullptr},
    };
    const fs::path dir = fs::path(MK_BINARY_DIR) / "store-links-content";
    // The refused cases log on purpose, so the echo is off for the loop and restored after it.
    Log::setEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        fs::remove_all(dir);
        fs::create_directories(dir / "settings");
        // The stream is a temporary that is destroyed at the end of this statement, so the file is
        // flushed and closed before the engine reads it.
        if (c.file) std::ofstream(dir / "settings" / "StoreLinks.json") << c.file;
        Engine engine;
        TemplateLibrary::of(engine).setContentDir(dir);
        // Cleared after the setup, so the count below covers only what openStoreLink logs.
        Log::clear();
        const bool opened = openStoreLink(engine, StoreLink::CrossPromo);
        const auto lines = Log::all();
        EXPECT_EQ(opened, c.opened != nullptr);
        EXPECT_EQ(Platform::of(engine).lastOpenedURL(), c.opened ? c.opened : "");
        // The rule of exactly one log line is checked for refused links only.
        if (c.opened) continue;
        ASSERT_EQ(lines.size(), 1u) << "one line says why";
        // The line has to name both the key and the file, so that whoever deploys it knows what to
        // correct.
        EXPECT_NE(lines.back().find("crossPromoLink"), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find("StoreLinks.json"), std::string::npos) << lines.back();
    }
    Log::resetEcho();
}

}  // namespace
}  // namespace mk::test

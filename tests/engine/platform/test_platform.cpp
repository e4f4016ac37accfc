/*
 * Checks which addresses a Platform opens, how it shares its Input with the engine, and how a
 * missing display is reported. Most of it runs on a headless platform, where opening an address is
 * observed through lastOpenedURL and the log. The last test asks SDL for a real window under a bad
 * DISPLAY and reads the error text.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_platform.h"

namespace mk {
namespace {

TEST(Platform, OnlyHttpsAndMarketAddressesAreOpened) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The scheme matches in either letter case, https needs something after the slashes, and a
    // space or newline refuses the address wherever it stands, even in front.
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=x", true},
        {"HTTPS://example.com", true},
        {"market://details?id=com.example.game", true},
        {"http://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"", false},
        {" https://example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Platform::urlAllowed(c.url), c.allowed) << c.url;
}

TEST(Platform, HeadlessOpenLogsTheAddressAndRefusalIsLogged) {
    Engine engine;
    // No platform was added to this engine, yet one is returned, and it is headless.
    Platform& p = Platform::of(engine);
    EXPECT_TRUE(p.headless());
    EXPECT_TRUE(p.openURL("https://example.com/dev"));
    EXPECT_EQ(p.lastOpenedURL(), "https://example.com/dev");
    bool logged = false;
    // Searching the last five lines lets other messages follow the address.
    for (const auto& l : Log::last(5)) logged |= l.find("https://example.com/dev") != std::string::npos;
    EXPECT_TRUE(logged);

    EXPECT_FALSE(p.openURL("ftp://example.com"));
    // A refusal leaves the last opened address as it was.
    EXPECT_EQ(p.lastOpenedURL(), "https://example.com/dev");
    EXPECT_NE(Log::last(1).front().find("refused"), std::string::npos);
}

TEST(Platform, InputCurrentIsTheEnginesPlatformInputAndStartsEachFrame) {
    Engine engine;
    // The engine takes ownership through the unique_ptr; p only borrows, so it must not outlive
    // engine.
    auto* p = static_cast<HeadlessPlatform*>(engine.addSystem(std::make_unique<HeadlessPlatform>(640, 480)));
    EXPECT_EQ(&Input::current(), &p->input());
    EXPECT_EQ(Input::current().screenWidth(), 640);
    p->setScreenSize(0, -3);  // nonsense sizes stay usable
    // Both 0 and -3 come out as 1, which keeps a width to height ratio finite.
    EXPECT_EQ(Input::current().screenWidth(), 1);
    EXPECT_EQ(Input::current().screenHeight(), 1);

    p->input().touchBegan(1, {5, 5});
    engine.frame(1.f / 60);  // the platform's beginFrame turns Began into Stationary
    EXPECT_EQ(Input::current().touch(0).phase, TouchPhase::Stationary);
}

TEST(Platform, NoDisplayGivesOneClearLineNotACrash) {
    // SDL with a display name that cannot exist: the window cannot open.
    const char* old = std::getenv("DISPLAY");
    // Copied before setenv, which may invalidate the pointer from getenv; afterwards old only
    // tells whether the variable was set.
    std::string saved = old ? old : "";
    setenv("DISPLAY", ":9999", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    auto p = SdlPlatform::create(WindowOptions{}, error);
    EXPECT_EQ(p, nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_NE(error.find("cannot open the display \":9999\""), std::string::npos) << error;
    // Without a driver asked for, SDL falls back to a driver with no window: the player is
    // told which display could not be opened, not which driver was left.
    unsetenv("SDL_VIDEODRIVER");
    p = SdlPlatform::create(WindowOptions{}, error);
    EXPECT_EQ(p, nullptr);
    EXPECT_NE(error.find("cannot open the display \":9999\" (DISPLAY)"), std::string::npos) << error;
    EXPECT_EQ(error.find("driver"), std::string::npos) << error;
    // The environment belongs to the whole process, so later tests would otherwise inherit the bad
    // display.
    if (old) setenv("DISPLAY", saved.c_str(), 1);
    else unsetenv("DISPLAY");
}

}  // namespace
}  // namespace mk

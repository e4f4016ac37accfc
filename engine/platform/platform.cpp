/*
 * Holds what does not depend on a window: finding or creating the engine's platform, opening a
 * frame, and vetting addresses. Each frame the input state is aged first, then the derived class's
 * pollEvents writes new events into it. An address must pass one check in openURL before the
 * virtual opener sees it.
 */
#include "engine/platform/platform.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace mk {

Platform& Platform::of(Engine& engine) {
    return *engine.systemOr<Platform>([] { return std::make_unique<HeadlessPlatform>(); });
}

void Platform::beginFrame(Engine& engine) {
    // Goes before polling: run afterwards, it would wipe the presses that had just arrived.
    input_.beginFrame();
    pollEvents(engine);
}

bool Platform::urlAllowed(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;  // a scheme with nothing after it
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWith("https://") && !startsWith("market://")) return false;
    // Control characters and spaces have no place in an address handed to another program.
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x21 || u == 0x7f;
    });
}

bool Platform::openURL(std::string_view url) {
    if (!urlAllowed(url)) {
        Log::warn("refused to open '" + std::string(url) +
                  "': only https:// and market:// addresses are opened");
        return false;
    }
    lastURL_ = std::string(url);
    openAllowedURL(lastURL_);
    return true;
}

void Platform::openAllowedURL(const std::string& url) { Log::info("open URL (headless): " + url); }

void HeadlessPlatform::setScreenSize(int w, int h) { input_.setScreenSize(std::max(1, w), std::max(1, h)); }

}  // namespace mk

/*
 * Keeps the player's options as JSON values checked against one table, saves them to a file and
 * pushes some of them into the engine. Loading and setting both go through check(), so a stored
 * value fits its option's kind and range. A real change raises revision_ and sets dirty_: the next
 * beginFrame sees the new revision and applies sound, frame rate, graphics and text size, and
 * endFrame writes the file. Options not applied there are left to the typed getters.
 */
#include "game/core/options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace mk {

namespace {

constexpr float kLargeTextStep = 1.2f;

OptionInfo numberOption(std::string_view name, std::string_view label, double min, double max, double step, double def) {
    return {name, label, OptionKind::Number, min, max, step, {}, def};
}
OptionInfo flagOption(std::string_view name, std::string_view label, bool def) {
    return {name, label, OptionKind::Flag, 0, 0, 0, {}, def};
}
OptionInfo choice(std::string_view name, std::string_view label, std::vector<std::string_view> choices, std::string_view def) {
    return {name, label, OptionKind::Choice, 0, 0, 0, std::move(choices), std::string(def)};
}
OptionInfo key(std::string_view name, std::string_view label, std::string_view def) {
    return {name, label, OptionKind::Key, 0, 0, 0, {}, std::string(def)};
}

// Key names are the platform's (SDL's names, lower case): "space", "r", "left shift", "f1".
bool validKeyName(const std::string& k) {
    // Tests the shape of the name, not whether the platform has such a key. Capitals fail, so
    // "left shift" passes and "Left Shift" does not.
    if (k.empty() || k.size() > 24) return false;
    return std::all_of(k.begin(), k.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '=' ||
               c == '[' || c == ']' || c == ';' || c == '\'' || c == ',' || c == '.' || c == '/' || c == '`';
    });
}

// "" when value fits info (and snaps a number into out), else what is wrong with it.
std::string check(const OptionInfo& info, const json& value, json& out) {
    switch (info.kind) {
        case OptionKind::Number: {
            if (!value.is_number()) return "a number is wanted";
            const double v = value.get<double>();
            // NaN compares false with both bounds and would pass the range tests, hence isfinite.
            // The 1e-9 slack admits a bound that is off by a rounding error; the clamp below
            // brings it back into range.
            if (!std::isfinite(v) || v < info.min - 1e-9 || v > info.max + 1e-9) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "out of range (%g to %g)", info.min, info.max);
                return buf;
            }
            // Steps are counted from min, not from 0: with min 0.2 and step 0.1, 0.87 is 6.7 steps
            // up, rounds to 7 and becomes 0.9.
            double snapped = info.step > 0 ? info.min + std::round((v - info.min) / info.step) * info.step : v;
            snapped = std::clamp(snapped, info.min, info.max);
            // Three decimals remove the noise of the step arithmetic, so the same step compares
            // equal in set() and prints cleanly in the file. A step finer than 0.001 would be lost
            // here.
            out = std::round(snapped * 1000.0) / 1000.0;
            return {};
        }
        case OptionKind::Flag:
            if (!value.is_boolean()) return "on or off is wanted";
            out = value;
            return {};
        case OptionKind::Choice: {
            if (!value.is_string()) return "one of its words is wanted";
            const std::string s = value.get<std::string>();
            if (std::find(info.choices.begin(), info.choices.end(), s) == info.choices.end()) {
                std::string list;
                for (auto c : info.choices) list += (list.empty() ? "" : ", ") + std::string(c);
                return "not one of " + list;
            }
            out = s;
            return {};
        }
        case OptionKind::Key: {
            if (!value.is_string() || !validKeyName(value.get<std::string>())) return "a key name is wanted";
            out = value;
            return {};
        }
    }
    return "unknown kind";
}

}  // namespace

const std::vector<OptionInfo>& PlayerOptions::table() {
    // Built once and not changed afterwards, so the pointers info() hands out stay valid. The
    // names are also the keys in the file: after renaming one, an older file's entry counts as
    // unknown and its value is not loaded.
    static const std::vector<OptionInfo> t = {
        numberOption("lookSensitivity", "LOOK SENSITIVITY", 0.2, 3.0, 0.1, 1.0),
        numberOption("scopedSensitivity", "SCOPED SENSITIVITY", 0.2, 3.0, 0.1, 1.0),
        flagOption("invertY", "INVERT Y", false),
        flagOption("leftHanded", "LEFT-HANDED LAYOUT", false),
        numberOption("masterVolume", "MASTER VOLUME", 0.0, 1.0, 0.05, 1.0),
        numberOption("musicVolume", "MUSIC VOLUME", 0.0, 1.0, 0.05, 1.0),
        numberOption("effectsVolume", "EFFECTS VOLUME", 0.0, 1.0, 0.05, 1.0),
        choice("bulletCamera", "BULLET CAMERA", {"full", "short", "off"}, "full"),
        choice("holdBreath", "HOLD BREATH", {"hold", "toggle"}, "hold"),
        choice("reticleColor", "RETICLE COLOUR", {"classic", "white", "yellow", "cyan", "magenta"}, "classic"),
        choice("textSize", "TEXT SIZE", {"normal", "large"}, "normal"),
        flagOption("shadows", "SHADOWS", true),
        numberOption("resolutionScale", "RESOLUTION SCALE", 0.5, 1.0, 0.05, 1.0),
        choice("fpsCap", "FRAME RATE CAP", {"30", "60"}, "60"),
        key("keyFire", "FIRE KEY", "space"),
        key("keyReload", "RELOAD KEY", "r"),
        key("keyHoldBreath", "BREATH KEY", "left shift"),
        key("keyZoomIn", "ZOOM IN KEY", "e"),
        key("keyZoomOut", "ZOOM OUT KEY", "q"),
        key("keyPause", "PAUSE KEY", "escape"),
    };
    return t;
}

const OptionInfo* PlayerOptions::info(std::string_view name) {
    for (const OptionInfo& i : table())
        if (i.name == name) return &i;
    return nullptr;
}

fs::path defaultOptionsDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return fs::path(xdg) / "marksman";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".config" / "marksman";
    return fs::path("marksman-config");
}

PlayerOptions& PlayerOptions::of(Engine& e) {
    return *e.systemOr<PlayerOptions>([] { return std::make_unique<PlayerOptions>(); });
}

PlayerOptions::PlayerOptions() {
    // Gives each option a slot before any file is opened. dirty_ stays false, so defaults alone
    // cause no write.
    for (const OptionInfo& i : table()) values_[std::string(i.name)] = i.def;
}

PlayerOptions::~PlayerOptions() {
    // Saves a change made after the last endFrame.
    if (dirty_) flush();
}

void PlayerOptions::open(const fs::path& file) {
    path_ = file;
    loadProblem_.clear();
    // Changes still pending for an earlier file are not carried over; call flush() first if they
    // matter.
    dirty_ = false;
    // Defaults go in first, so nothing lingers from an earlier file and a key absent from this one
    // still has a value.
    for (const OptionInfo& i : table()) values_[std::string(i.name)] = i.def;
    // Raises the revision before the early return for a missing file, so the next beginFrame
    // applies the values either way. The dirty flag it sets is cleared again, because loading is
    // not a change to save.
    changed();
    dirty_ = false;
    std::string bytes;
    const int err = safe_file::readFile(file, bytes, kMaxOptionsFileBytes);
    if (err == ENOENT) return;
    if (err != 0) {
        loadProblem_ = err == EFBIG ? "it is larger than 64 KiB" : safe_file::errnoText(err);
    } else {
        // Without exceptions, a parse error yields a discarded value whose is_object() is false,
        // so broken text and a valid array take the same branch.
        const json doc = json::parse(bytes, nullptr, /*allow_exceptions=*/false);
        if (!doc.is_object()) {
            loadProblem_ = "it is not a JSON object";
        } else {
            std::vector<std::string> unknown, bad;
            for (const auto& [name, value] : doc.items()) {
                const OptionInfo* i = info(name);
                if (!i) {
                    unknown.push_back(name);
                    continue;
                }
                json snapped;
                // A refused value leaves the default in its slot. An accepted one is stored
                // snapped: a lookSensitivity of 0.87 loads as 0.9 without marking the options
                // dirty.
                if (check(*i, value, snapped).empty()) values_[name] = snapped;
                else bad.push_back(name);
            }
            auto join = [](const std::vector<std::string>& v) {
                std::string s;
                for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
                return s;
            };
            // Both lists share one message, such as "unknown foo; unusable fpsCap". An fpsCap
            // given as the number 60 is unusable, since its choices are words.
            if (!unknown.empty()) loadProblem_ = "unknown " + join(unknown);
            if (!bad.empty()) loadProblem_ += (loadProblem_.empty() ? "" : "; ") + std::string("unusable ") + join(bad);
        }
    }
    if (!loadProblem_.empty())
        Log::error("Options: " + file.string() + ": " + loadProblem_ +
                   "; the defaults stand in for what cannot be used (the file is rewritten on the next change)");
}

float PlayerOptions::number(std::string_view name) const {
    auto it = values_.find(name);
    // An unknown name or an option of another kind reads as 0; flag() gives false and text() an
    // empty string in the same case.
    return it != values_.end() && it->second.is_number() ? it->second.get<float>() : 0.f;
}

bool PlayerOptions::flag(std::string_view name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second.is_boolean() && it->second.get<bool>();
}

std::string PlayerOptions::text(std::string_view name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second.is_string() ? it->second.get<std::string>() : std::string();
}

std::string PlayerOptions::display(std::string_view name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return {};
    const json& v = it->second;
    if (v.is_boolean()) return v.get<bool>() ? "on" : "off";
    if (v.is_string()) return v.get<std::string>();
    char buf[32];
    // %g drops trailing zeros: 1.0 shows as "1" and 0.80 as "0.8".
    std::snprintf(buf, sizeof buf, "%g", v.get<double>());
    return buf;
}

std::string PlayerOptions::set(std::string_view name, const json& value) {
    const OptionInfo* i = info(name);
    if (!i) return "no option named '" + std::string(name) + "'";
    json snapped;
    if (std::string why = check(*i, value, snapped); !why.empty()) return std::string(name) + ": " + why;
    json& slot = values_[std::string(name)];
    // Compared after snapping, so a slider moved from 0.87 to 0.91 stays at 0.9 and causes neither
    // a new revision nor a write.
    if (slot != snapped) {
        slot = snapped;
        changed();
    }
    return {};
}

std::string PlayerOptions::setFromText(std::string_view name, std::string_view text) {
    const OptionInfo* i = info(name);
    if (!i) return "no option named '" + std::string(name) + "'";
    const std::string t(text);
    switch (i->kind) {
        case OptionKind::Number: {
            char* end = nullptr;
            const double v = std::strtod(t.c_str(), &end);
            // The whole text must be consumed: "0.5x" stops early and is refused. strtod also
            // accepts "nan" and "inf"; check() turns those down.
            if (t.empty() || end != t.c_str() + t.size()) return std::string(name) + ": a number is wanted";
            return set(name, v);
        }
        case OptionKind::Flag:
            if (t == "on" || t == "true" || t == "1") return set(name, true);
            if (t == "off" || t == "false" || t == "0") return set(name, false);
            return std::string(name) + ": on or off is wanted";
        default:
            // Choices and key names are taken as typed; set() checks them.
            return set(name, t);
    }
}

void PlayerOptions::reset(std::string_view name) {
    // Going through set() means an option already at its default counts as no change.
    if (const OptionInfo* i = info(name)) set(name, i->def);
}

void PlayerOptions::resetKeys() {
    for (const OptionInfo& i : table())
        if (i.kind == OptionKind::Key) set(i.name, i.def);
}

void PlayerOptions::resetAll() {
    for (const OptionInfo& i : table()) set(i.name, i.def);
}

void PlayerOptions::changed() {
    ++revision_;
    dirty_ = true;
}

bool PlayerOptions::flush() {
    if (!dirty_) return true;
    // The change stays pending, but still reaches the engine, since beginFrame looks only at the
    // revision.
    if (path_.empty()) return false;  // memory-only (tests, no place given)
    json doc = json::object();
    // Written from the table, not from the loaded file, so unknown keys disappear at the first
    // save and unusable values are replaced by what is in use.
    for (const OptionInfo& i : table()) doc[std::string(i.name)] = values_[std::string(i.name)];
    std::error_code ec;
    // The error code is not examined: without the directory, the write below fails and supplies
    // the message.
    fs::create_directories(safe_file::directoryOf(path_), ec);
    const std::string failure = safe_file::writeAtomically(path_, doc.dump(1) + "\n");
    if (!failure.empty()) {
        // dirty_ stays set, so endFrame tries again every frame; the flag keeps that to one log
        // line until a write succeeds.
        if (!writeFailureLogged_) Log::error("Options: " + failure + "; the change is kept for this session");
        writeFailureLogged_ = true;
        return false;
    }
    writeFailureLogged_ = false;
    dirty_ = false;
    return true;
}

void PlayerOptions::beginFrame(Engine& e) {
    // applied_ starts at 0 and revision_ at 1, so the first frame applies the options even if
    // nothing changed.
    if (applied_ == revision_) return;
    applied_ = revision_;
    applyToEngine(e);
}

void PlayerOptions::applyToEngine(Engine& e) {
    AudioSystem& audio = AudioSystem::of(e);
    audio.setVolume(number("masterVolume"));
    audio.setGroupVolume(AudioGroup::Music, number("musicVolume"));
    audio.setGroupVolume(AudioGroup::Effects, number("effectsVolume"));
    // Any word but "30" means 60, so a new cap in the table needs a case here too.
    const int fps = text("fpsCap") == "30" ? 30 : 60;
    e.time().targetFrameRate = fps;
    // Platform and Renderer may be absent; their settings are then skipped and the rest still
    // applies.
    if (Platform* p = e.system<Platform>()) p->setTargetFrameRate(fps);
    if (Renderer* r = e.system<Renderer>()) {
        r->setShadowsEnabled(flag("shadows"));
        r->setResolutionScale(number("resolutionScale"));
    }
    Text::setSizeStep(text("textSize") == "large" ? kLargeTextStep : 1.f);
}

Color reticleColorFor(std::string_view c) {
    // A word without a line here draws as classic, so a colour added to the table must be added
    // here as well.
    if (c == "white") return {1, 1, 1, 1};
    if (c == "yellow") return {1.f, 0.86f, 0.1f, 1};
    if (c == "cyan") return {0.1f, 0.9f, 1.f, 1};
    if (c == "magenta") return {1.f, 0.25f, 0.85f, 1};
    return {0.02f, 0.02f, 0.02f, 1};  // classic: the scope's black ink
}

}  // namespace mk

#pragma once
/// The player's options: comfort, accessibility, controls and graphics choices that outlive a
/// run. They live in their own file, options.json, apart from the progress in prefs.dat:
///     { "lookSensitivity": 1.0, "invertY": false, "bulletCamera": "full", "keyFire": "space", ... }
/// Every option has a default, a kind (number in a range, on/off, one of a few words, a key
/// name) and one meaning; the table in options.cpp lists them all.
///
/// Loading never fails: a missing file gives the defaults silently; a damaged file (not JSON,
/// not an object, too large) or one with unknown keys, values of the wrong kind or out of
/// range keeps every value it can use, takes the defaults for the rest and says so in one log
/// line. The file on disk is left as it was until the next change, which rewrites it whole and
/// crash-safely (a fresh temporary beside it, never through a symlink, fsync, rename).
/// Changes are written at the end of the frame they were made in (endFrame), so a slider
/// dragged through a hundred values writes once a frame at most.
/// Reach it with PlayerOptions::of(engine); main thread only.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace mk {

/// Name of the options file.
inline constexpr const char* kOptionsFileName = "options.json";
/// The largest options file read (a full one is well under a kilobyte).
inline constexpr std::size_t kMaxOptionsFileBytes = 64u << 10;

/// Where options.json lives: $XDG_CONFIG_HOME/marksman when set and not empty, else
/// $HOME/.config/marksman, else ./marksman-config. Not created here.
std::filesystem::path defaultOptionsDir();

enum class OptionKind { Number, Flag, Choice, Key };

/// One option of the table: its name in the file and the console, what it may hold.
struct OptionInfo {
    std::string_view name;
    std::string_view label;  ///< as the options screen shows it
    OptionKind kind;
    double min = 0, max = 0, step = 0;          ///< numbers
    std::vector<std::string_view> choices;      ///< choices (the first is not always the default)
    nlohmann::json def;
};

class PlayerOptions : public EngineSystem {
public:
    /// The engine's options, created (memory-only, defaults) on first use.
    static PlayerOptions& of(Engine& e);
    /// Every option, in the order the screen and the console list them.
    static const std::vector<OptionInfo>& table();
    static const OptionInfo* info(std::string_view name);

    PlayerOptions();
    ~PlayerOptions() override;

    /// Reads file (see the header comment). Later changes are saved there.
    void open(const std::filesystem::path& file);
    const std::filesystem::path& path() const { return path_; }

    /// Typed reads of an option (the default when the name has another kind).
    float number(std::string_view name) const;
    bool flag(std::string_view name) const;
    std::string text(std::string_view name) const;
    /// The value as the console shows it ("0.8", "on", "toggle", "left shift").
    std::string display(std::string_view name) const;

    /// Sets an option. Returns "" or why it was refused (unknown name, wrong kind, out of
    /// range); a refused value changes nothing. Numbers are snapped to the option's step.
    std::string set(std::string_view name, const nlohmann::json& value);
    /// Sets from a word as typed on the console or in a script ("0.5", "on", "short", "f").
    std::string setFromText(std::string_view name, std::string_view text);
    /// Back to the default: one option, every key binding, or everything.
    void reset(std::string_view name);
    void resetKeys();
    void resetAll();

    /// Bumped on every change, so users can re-read only when something moved.
    int revision() const { return revision_; }
    bool dirty() const { return dirty_; }
    /// Writes the file when something changed. Returns false on a write failure (logged once
    /// until a write succeeds again; the change stays pending).
    bool flush();

    int order() const override { return 900; }
    void beginFrame(Engine& e) override;
    void endFrame(Engine&) override { if (dirty_) flush(); }

    /// What loading the file found wrong ("" for a clean or missing file), for tests.
    const std::string& loadProblem() const { return loadProblem_; }

private:
    void changed();
    void applyToEngine(Engine& e);

    std::map<std::string, nlohmann::json, std::less<>> values_;
    std::filesystem::path path_;
    std::string loadProblem_;
    int revision_ = 1;
    int applied_ = 0;
    bool dirty_ = false;
    bool writeFailureLogged_ = false;
};

/// The colour a reticle choice draws with ("classic": the scope's own black ink).
Color reticleColorFor(std::string_view choice);

namespace game {
/// `option NAME [VALUE]` on the automation console; `option` alone lists them all.
void registerOptionsConsole();
}  // namespace game

}  // namespace mk

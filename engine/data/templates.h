#pragma once
/// Templates: object trees in content/templates/<Name>.json that scenes place and game code
/// creates at run time ("Bullet", "Soldier").
///
///   GameObject* b = Templates::instantiate(engine, "Bullet", muzzle, aim);
///
/// A template is read and checked the first time it is asked for and cached afterwards; the
/// cache belongs to the engine (TemplateLibrary::of(engine)) and is shared with the worker
/// thread that prepares scene loads, under a mutex. Instantiation uses the same two-phase build
/// as a scene load, inside its own creation batch, so the new objects wake with every reference
/// set. A template that cannot be read is logged with file, path and reason, and instantiate
/// returns nullptr.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/data/data_parser.h"

namespace mk {

class TemplateLibrary : public EngineSystem, public TemplateSource {
public:
    /// The engine's library (added on first use, with the content directory "content").
    static TemplateLibrary& of(Engine& engine);

    /// Where scenes/ and templates/ live. Clears the cache.
    void setContentDir(std::filesystem::path dir);
    std::filesystem::path contentDir() const;
    /// A path as messages show it (relative to the working directory when inside it).
    static std::string displayPath(const std::filesystem::path& p);

    /// Registers a template from text (tests, generated content); it takes precedence over a
    /// file of the same name. Replaces any cached copy.
    void addSource(const std::string& name, std::string text);
    /// The checked template, or nullptr with error set (any thread).
    std::shared_ptr<const TemplateDesc> get(const std::string& name, std::string& error);
    void clearCache();

    std::shared_ptr<const TemplateDesc> getTemplate(const std::string& name, DataParser& parser,
                                                    std::string& error) override;
    bool hasTemplate(const std::string& name, DataParser& parser, std::string& error) override;

    /// Template names are file names below templates/: letters, digits, '_', '-', '.', ' ', and
    /// '/' between folder names; no part may be empty or start with '.'.
    static bool validName(std::string_view name);

private:
    mutable std::mutex mutex_;
    std::filesystem::path contentDir_ = "content";
    std::unordered_map<std::string, std::shared_ptr<const TemplateDesc>> cache_;
    std::unordered_map<std::string, std::string> sources_;
};

class Templates {
public:
    /// Creates an instance of the named template under parent (nullptr: a root of the current
    /// scene) at a world position and rotation. Main thread. nullptr (logged) on failure.
    static GameObject* instantiate(Engine& engine, std::string_view name, Vec3 position,
                                   const Quat& rotation, GameObject* parent = nullptr);
    /// Same, keeping the template's own local placement.
    static GameObject* instantiate(Engine& engine, std::string_view name, GameObject* parent = nullptr);
};

}  // namespace mk

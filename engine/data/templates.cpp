/*
 * Finds, reads, caches and instantiates templates. Both instantiate overloads lead to
 * instantiateImpl, which gets a parsed description from the engine's TemplateLibrary and hands it
 * to a SceneBuilder. getTemplate goes through the cache, then registered text, then the content
 * directory, and caches what it parsed. mutex_ guards the directory, the sources and the cache,
 * and is released while a file is read and parsed.
 */
#include "engine/data/templates.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/data/data_scenes.h"
#include "engine/data/scene_builder.h"

namespace mk {

namespace {
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

bool readFile(const std::filesystem::path& p, std::string& out, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(p, ec);
    if (ec) {
        error = "cannot read " + TemplateLibrary::displayPath(p) + ": " + ec.message();
        return false;
    }
    // Checked before any content is loaded, so an oversized file costs no memory. The limit is 64
    // * 1048576 = 67108864 bytes, and a file of exactly that size passes.
    if (size > kMaxFileBytes) {
        error = TemplateLibrary::displayPath(p) + ": larger than 64 MB";
        return false;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        error = "cannot open " + TemplateLibrary::displayPath(p);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// pos and rot go together: rot is dereferenced whenever pos is set. Both null keeps the template's
// own placement.
GameObject* instantiateImpl(Engine& engine, std::string_view name, GameObject* parent, const Vec3* pos,
                            const Quat* rot) {
    std::string error;
    // This shared pointer keeps the description alive while the builder points into it, even if
    // the cache is cleared meanwhile.
    auto t = TemplateLibrary::of(engine).get(std::string(name), error);
    if (!t) {
        Log::error("cannot create template \"" + std::string(name) + "\": " + error);
        return nullptr;
    }
    // Open until the function returns, so the batch closes after the placement below and the new
    // objects wake at their final position.
    Engine::CreationBatch batch(engine);
    SceneBuilder builder(engine);
    std::vector<GameObject*> made;
    if (!builder.build({&t->root}, parent, made, error)) {
        Log::error("cannot create template \"" + std::string(name) + "\": " + error);
        return nullptr;
    }
    GameObject* g = made.front();
    if (pos) g->transform().setPositionAndRotation(*pos, *rot);
    return g;
}
}  // namespace

bool readTextFile(const std::filesystem::path& p, std::string& out, std::string& error) {
    return readFile(p, out, error);
}

TemplateLibrary& TemplateLibrary::of(Engine& engine) {
    return *engine.systemOr<TemplateLibrary>([] { return std::make_unique<TemplateLibrary>(); });
}

void TemplateLibrary::setContentDir(std::filesystem::path dir) {
    std::lock_guard lock(mutex_);
    contentDir_ = std::move(dir);
    // Cached templates may come from the old directory. Registered sources are kept.
    cache_.clear();
}

std::filesystem::path TemplateLibrary::contentDir() const {
    std::lock_guard lock(mutex_);
    return contentDir_;
}

std::string TemplateLibrary::displayPath(const std::filesystem::path& p) {
    std::error_code ec;
    auto rel = std::filesystem::relative(p, std::filesystem::current_path(ec), ec);
    // A relative path that starts with ".." leads out of the working directory, so the path is
    // then shown as given.
    if (!ec && !rel.empty() && rel.native().rfind("..", 0) != 0) return rel.generic_string();
    return p.generic_string();
}

void TemplateLibrary::addSource(const std::string& name, std::string text) {
    std::lock_guard lock(mutex_);
    sources_[name] = std::move(text);
    // The cache is looked up before the sources, so an old entry would hide the new text.
    cache_.erase(name);
}

void TemplateLibrary::clearCache() {
    std::lock_guard lock(mutex_);
    // Callers that already hold a template keep it through their shared pointer.
    cache_.clear();
}

bool TemplateLibrary::validName(std::string_view n) {
    if (n.empty() || n.size() > 128) return false;
    // Folders inside templates/ are allowed ("ragdolls/Soldier"); nothing may climb out of it.
    size_t start = 0;
    // The <= lets a trailing slash fail: for "a/", start becomes 2, equal to the size, and the
    // last part is empty.
    while (start <= n.size()) {
        size_t slash = n.find('/', start);
        std::string_view seg = n.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Refusing a leading dot rules out "." and ".." as parts.
        if (seg.empty() || seg.front() == '.') return false;
        for (char c : seg) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.' || c == ' ';
            if (!ok) return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::shared_ptr<const TemplateDesc> TemplateLibrary::get(const std::string& name, std::string& error) {
    // Each call has its own parser, which gets the library as its source for nested templates.
    DataParser parser(this);
    return getTemplate(name, parser, error);
}

std::shared_ptr<const TemplateDesc> TemplateLibrary::getTemplate(const std::string& name, DataParser& parser,
                                                                 std::string& error) {
    if (!validName(name)) {
        error = "\"" + name + "\" is not a template name (letters, digits, _ - . and spaces)";
        return nullptr;
    }
    std::string text, file;
    {
        // Held for the lookup only. std::mutex is not recursive, so a nested getTemplate call on
        // this thread must find it free.
        std::lock_guard lock(mutex_);
        if (auto it = cache_.find(name); it != cache_.end()) return it->second;
        if (auto s = sources_.find(name); s != sources_.end()) {
            text = s->second;
            file = "templates/" + name + ".json";
        } else {
            file = (contentDir_ / "templates" / (name + ".json")).string();
        }
    }
    // Read and parse outside the lock: a template may name others, and the worker thread of a
    // scene load may be reading at the same time (both then parse; the results are the same).
    if (text.empty()) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            error = "no template named \"" + name + "\" (no file " + displayPath(file) + ")";
            return nullptr;
        }
        if (!readFile(file, text, error)) return nullptr;
        file = displayPath(file);
    }
    ParseResult<TemplateDesc> r = parser.parseTemplate(text, file, name);
    // Failures are not cached, so the next request tries again.
    if (!r.ok()) {
        error = r.error;
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    // If another thread stored this name first, emplace keeps that entry, and both callers share
    // one object.
    auto [it, fresh] = cache_.emplace(name, r.desc);
    return it->second;
}

bool TemplateLibrary::hasTemplate(const std::string& name, DataParser& parser, std::string& error) {
    // A template still being parsed may not be in the cache yet, so looking it up would start
    // parsing it again.
    if (parser.reading(name)) return true;
    return getTemplate(name, parser, error) != nullptr;
}

GameObject* Templates::instantiate(Engine& engine, std::string_view name, Vec3 position, const Quat& rotation,
                                   GameObject* parent) {
    return instantiateImpl(engine, name, parent, &position, &rotation);
}

GameObject* Templates::instantiate(Engine& engine, std::string_view name, GameObject* parent) {
    return instantiateImpl(engine, name, parent, nullptr, nullptr);
}

}  // namespace mk

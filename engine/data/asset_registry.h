#pragma once
/// Assets that data addresses by name: meshes, materials, textures, sprites, audio clips, fonts.
///
/// Each kind is a C++ type (mk::Mesh, mk::AudioClip...) with a data name ("mesh", "audio clip")
/// used in messages. The asset kit fills the registry at start-up; scene files name an asset,
/// the loader checks that it exists and the component field receives a shared_ptr to it.
/// Thread-safe: the worker thread that prepares a scene checks names while the main thread runs.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace mk {

class AssetRegistry {
public:
    static AssetRegistry& global();

    /// Names the kind of asset type T for messages ("mesh"). Optional: unnamed kinds read as
    /// their C++ type name.
    template <class T>
    void setKindName(std::string name) {
        std::lock_guard lock(mutex_);
        kindNames_[typeid(T)] = std::move(name);
    }
    /// Adds or replaces an asset.
    template <class T>
    void add(std::string name, std::shared_ptr<T> asset) {
        std::lock_guard lock(mutex_);
        assets_[typeid(T)][std::move(name)] = std::move(asset);
    }
    /// The asset of kind T named name, or nullptr.
    template <class T>
    std::shared_ptr<T> find(std::string_view name) const {
        return std::static_pointer_cast<T>(findAny(typeid(T), name));
    }

    std::shared_ptr<void> findAny(std::type_index kind, std::string_view name) const;
    bool contains(std::type_index kind, std::string_view name) const { return findAny(kind, name) != nullptr; }
    /// Every name of one kind (sorted), for suggestions in messages.
    std::vector<std::string> names(std::type_index kind) const;
    std::string kindName(std::type_index kind) const;
    /// The name an asset was registered under, or "" (the console reads fields back by name).
    std::string nameOf(std::type_index kind, const void* asset) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<void>>> assets_;
    std::unordered_map<std::type_index, std::string> kindNames_;
};

}  // namespace mk

/*
 * Looks up, lists and clears the name-to-asset maps kept for each C++ type, holding one mutex for
 * the whole of every such call.
 */
#include "engine/data/asset_registry.h"

#include <algorithm>

namespace mk {

AssetRegistry& AssetRegistry::global() {
    static AssetRegistry r;
    return r;
}

// The shared_ptr is copied out under the lock, so the asset stays alive for the caller even if it
// is replaced or cleared afterwards.
std::shared_ptr<void> AssetRegistry::findAny(std::type_index kind, std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto k = assets_.find(kind);
    if (k == assets_.end()) return nullptr;
    auto a = k->second.find(std::string(name));
    return a == k->second.end() ? nullptr : a->second;
}

std::vector<std::string> AssetRegistry::names(std::type_index kind) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    if (auto k = assets_.find(kind); k != assets_.end())
        for (auto& [n, a] : k->second) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

std::string AssetRegistry::kindName(std::type_index kind) const {
    std::lock_guard lock(mutex_);
    auto it = kindNames_.find(kind);
    return it == kindNames_.end() ? std::string(kind.name()) : it->second;
}

std::string AssetRegistry::nameOf(std::type_index kind, const void* asset) const {
    std::lock_guard lock(mutex_);
    if (auto k = assets_.find(kind); k != assets_.end())
        for (auto& [n, a] : k->second)
            if (a.get() == asset) return n;
    return {};
}

// Kind names stay, so messages can still name the kinds once the assets are gone.
void AssetRegistry::clear() {
    std::lock_guard lock(mutex_);
    assets_.clear();
}

}  // namespace mk

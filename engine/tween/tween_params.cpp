#include "engine/tween/tween_params.h"

#include <cctype>

namespace mk {
namespace {
bool sameKey(std::string_view stored, std::string_view asked) {
    if (stored.size() != asked.size()) return false;
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored[i] != std::tolower(static_cast<unsigned char>(asked[i]))) return false;
    return true;
}
}  // namespace

TweenParams& TweenParams::set(std::string_view key, Value v) {
    for (auto& [k, val] : entries_)
        if (sameKey(k, key)) {
            val = std::move(v);
            return *this;
        }
    std::string lower(key);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    entries_.emplace_back(std::move(lower), std::move(v));
    return *this;
}

const Value* TweenParams::get(std::string_view key) const {
    for (auto& [k, val] : entries_)
        if (sameKey(k, key)) return &val;
    return nullptr;
}

}  // namespace mk

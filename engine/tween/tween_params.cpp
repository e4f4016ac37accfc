/*
 * Stores tween parameters under lower-case keys, first in a fixed array and then in a vector once
 * the array is full or a key is too long. set() and get() share find(), which searches both
 * places.
 */
#include "engine/tween/tween_params.h"

#include <cctype>

namespace mk {
namespace {
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool sameKey(std::string_view stored, std::string_view asked) {
    if (stored.size() != asked.size()) return false;
    // Only the asked key is folded, because set() has already stored the other in lower case.
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored[i] != lower(asked[i])) return false;
    return true;
}
}  // namespace

Value* TweenParams::find(std::string_view key) {
    for (size_t i = 0; i < inlineCount_; ++i)
        if (sameKey(std::string_view(inline_[i].key, inline_[i].length), key)) return &inline_[i].value;
    for (auto& [k, val] : more_)
        if (sameKey(k, key)) return &val;
    return nullptr;
}

TweenParams& TweenParams::set(std::string_view key, Value v) {
    if (Value* old = find(key)) {
        *old = std::move(v);
        return *this;
    }
    // A key of 23 characters still fits, as the array has one more byte for the terminator.
    if (inlineCount_ < kInline && key.size() <= kInlineKey) {
        Entry& e = inline_[inlineCount_++];
        for (size_t i = 0; i < key.size(); ++i) e.key[i] = lower(key[i]);
        e.key[key.size()] = '\0';
        e.length = static_cast<uint8_t>(key.size());
        e.value = std::move(v);
        return *this;
    }
    std::string k(key);
    for (char& c : k) c = lower(c);
    more_.emplace_back(std::move(k), std::move(v));
    return *this;
}

const Value* TweenParams::get(std::string_view key) const { return const_cast<TweenParams*>(this)->find(key); }

}  // namespace mk

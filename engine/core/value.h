#pragma once
/// A small tagged value: the argument of a message or of a bound handler (a button's constant
/// argument, a tween's per-frame value). Conversions between numbers are lenient, as data needs.

#include <string>
#include <variant>

#include "engine/core/math.h"

namespace mk {

class Object;

class Value {
public:
    using Storage =
        std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, Object*>;

    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(static_cast<float>(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(Vec2 v) : v_(v) {}
    Value(Vec3 v) : v_(v) {}
    Value(Color v) : v_(v) {}
    Value(Object* v) : v_(v) {}

    bool empty() const { return std::holds_alternative<std::monostate>(v_); }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(v_);
    }
    const Storage& storage() const { return v_; }

    /// Numbers convert between int, float and bool; anything else reads as the default.
    int toInt(int def = 0) const;
    float toFloat(float def = 0.f) const;
    bool toBool(bool def = false) const;
    std::string toString() const;
    Vec3 toVec3(Vec3 def = {}) const;
    Vec2 toVec2(Vec2 def = {}) const;
    Color toColor(Color def = {}) const;
    Object* toObject() const;

    /// Conversion used by bound methods: as<int>(), as<float>(), as<std::string>() ...
    template <class T>
    T as() const;

private:
    Storage v_;
};

template <>
inline int Value::as<int>() const { return toInt(); }
template <>
inline float Value::as<float>() const { return toFloat(); }
template <>
inline bool Value::as<bool>() const { return toBool(); }
template <>
inline std::string Value::as<std::string>() const { return toString(); }
template <>
inline Vec3 Value::as<Vec3>() const { return toVec3(); }
template <>
inline Vec2 Value::as<Vec2>() const { return toVec2(); }
template <>
inline Color Value::as<Color>() const { return toColor(); }

}  // namespace mk

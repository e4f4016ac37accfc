/*
 * Reads a variant value as whichever type the caller wants. The numeric getters convert among
 * bool, int and float, and the vector getters between Vec2 and Vec3; a held type without a
 * conversion gives the caller's default. Strings are not parsed, while toString can turn each held
 * type into text.
 */
#include "engine/core/value.h"

#include <cstdio>

namespace mk {

int Value::toInt(int def) const {
    if (auto p = std::get_if<int>(&v_)) return *p;
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto p = std::get_if<float>(&v_)) return static_cast<int>(*p);
    if (auto p = std::get_if<bool>(&v_)) return *p ? 1 : 0;
    return def;
}

float Value::toFloat(float def) const {
    if (auto p = std::get_if<float>(&v_)) return *p;
    // Ints beyond 2^24 may be rounded, as a float cannot hold each of them.
    if (auto p = std::get_if<int>(&v_)) return static_cast<float>(*p);
    if (auto p = std::get_if<bool>(&v_)) return *p ? 1.f : 0.f;
    return def;
}

bool Value::toBool(bool def) const {
    if (auto p = std::get_if<bool>(&v_)) return *p;
    if (auto p = std::get_if<int>(&v_)) return *p != 0;
    // Any nonzero fraction counts as true, so 0.5 is true here although toInt gives 0.
    if (auto p = std::get_if<float>(&v_)) return *p != 0.f;
    return def;
}

std::string Value::toString() const {
    // Room for the longest text, a Color: four numbers of up to 12 characters ("-1.17549e-38")
    // plus 12 of punctuation and letters make 60.
    char buf[96];
    struct V {
        char* buf;
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            // %g keeps six significant digits, so 1234567 becomes "1.23457e+06" and the text may
            // not give back the same float.
            std::snprintf(buf, 96, "%g", static_cast<double>(f));
            return buf;
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(Vec2 v) const {
            std::snprintf(buf, 96, "(%g, %g)", double(v.x), double(v.y));
            return buf;
        }
        std::string operator()(Vec3 v) const {
            std::snprintf(buf, 96, "(%g, %g, %g)", double(v.x), double(v.y), double(v.z));
            return buf;
        }
        std::string operator()(Color c) const {
            std::snprintf(buf, 96, "RGBA(%g, %g, %g, %g)", double(c.r), double(c.g), double(c.b),
                          double(c.a));
            return buf;
        }
        // Tests the pointer without reading through it.
        std::string operator()(Object* o) const { return o ? "object" : "null"; }
    };
    // std::visit needs a matching overload for every type v_ can hold, so a new type has to be
    // handled in V as well.
    return std::visit(V{buf}, v_);
}

Vec3 Value::toVec3(Vec3 def) const {
    if (auto p = std::get_if<Vec3>(&v_)) return *p;
    if (auto p = std::get_if<Vec2>(&v_)) return {p->x, p->y, 0.f};
    return def;
}

Vec2 Value::toVec2(Vec2 def) const {
    if (auto p = std::get_if<Vec2>(&v_)) return *p;
    if (auto p = std::get_if<Vec3>(&v_)) return {p->x, p->y};
    return def;
}

Color Value::toColor(Color def) const {
    if (auto p = std::get_if<Color>(&v_)) return *p;
    return def;
}

// nullptr can mean a held null pointer or a value of another type.
Object* Value::toObject() const {
    if (auto p = std::get_if<Object*>(&v_)) return *p;
    return nullptr;
}

}  // namespace mk

/*
 * Resolves colour properties by exact name; unlike the texture and flag setters, setting a colour
 * leaves keyVersion as it is.
 */
#include "engine/render/material.h"

namespace mk {

void Material::setColor(std::string_view property, Color c) {
    if (property == "_Color") color_ = c;
}

Color Material::getColor(std::string_view property) const {
    return property == "_Color" ? color_ : Color::white();
}

}  // namespace mk

#pragma once
/// How a mesh is shaded: a main colour (the property "_Color"), an optional texture, lit or
/// unlit, opaque or transparent. Shared between renderers through shared_ptr; a renderer's
/// `material()` gives it a copy of its own on first use so one enemy can flash red alone.
/// Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace mk {

class Material {
public:
    Material() = default;
    explicit Material(Color c, bool lit = true) : color_(c), lit_(lit) {}
    static std::shared_ptr<Material> create(Color c = Color::white(), bool lit = true) {
        return std::make_shared<Material>(c, lit);
    }

    std::string name;

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    /// Named colour properties: only "_Color" exists; other names are ignored (getColor gives
    /// white) so data naming a property this shader lacks does no harm.
    void setColor(std::string_view property, Color c);
    Color getColor(std::string_view property) const;
    bool hasProperty(std::string_view property) const { return property == "_Color"; }

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); ++keyVersion_; }

    /// Lit materials take the sun, spot lights, ambient light and shadows; unlit ones show their
    /// colour as is. Both take fog.
    bool lit() const { return lit_; }
    void setLit(bool on) { lit_ = on; ++keyVersion_; }
    /// Transparent materials blend with what is behind by the colour's alpha, draw after the
    /// opaque ones (far to near) and do not write depth.
    bool transparent() const { return transparent_; }
    void setTransparent(bool on) { transparent_ = on; ++keyVersion_; }
    /// Surfaces seen from both sides (leaves, flags).
    bool doubleSided() const { return doubleSided_; }
    void setDoubleSided(bool on) { doubleSided_ = on; ++keyVersion_; }

    /// Changes whenever something that affects batching changes.
    uint32_t keyVersion() const { return keyVersion_; }

private:
    Color color_ = Color::white();
    std::shared_ptr<Texture> texture_;
    bool lit_ = true;
    bool transparent_ = false;
    bool doubleSided_ = false;
    uint32_t keyVersion_ = 0;
};

}  // namespace mk

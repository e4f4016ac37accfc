#pragma once
/// A UI image: a sprite (a texture region) or a solid colour, tinted by `color`, drawn over its
/// rectangle; optionally only partly filled (a loading bar, a radial timer).

#include <cmath>
#include <memory>

#include "engine/render/rect.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace mk {

/// A region of a texture. Without a texture an Image is a solid rectangle of its colour.
struct Sprite {
    std::shared_ptr<Texture> texture;
    /// Drawing uv rect (see Texture: (0,0) is the bottom-left of the image).
    Rect uv = Rect::unit();
    /// Edges kept unstretched by a Sliced image, in texture pixels: left, bottom, right, top.
    Vec4 border;
    bool operator==(const Sprite&) const = default;
    explicit operator bool() const { return texture != nullptr; }
};

class Image : public Graphic {
public:
    /// Sliced: the sprite's border edges and corners keep their size (one texture pixel per
    /// canvas unit) and only the middle stretches, so one panel sprite serves every size.
    enum class Type : uint8_t { Simple, Filled, Sliced };
    enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
    /// Where a fill starts. Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1.
    /// Radial360: Bottom 0, Right 1, Top 2, Left 3.
    using FillOrigin = int;

    std::string_view typeName() const override { return "Image"; }

    // --- fields (scene data) ---
    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    /// Radial fills: clockwise (true) or counter-clockwise from the origin.
    bool fillClockwise = true;

    /// How much of a Filled image shows, always within 0..1 (a loading bar raised past full
    /// stays at 1).
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f) { fillAmount_ = std::isnan(f) ? 0.f : clamp01(f); }
    /// The sprite a SpriteSwap transition shows instead of `sprite` (empty: none).
    void setOverrideSprite(const Sprite& s) { override_ = s; }
    const Sprite& activeSprite() const { return override_ ? override_ : sprite; }

    void draw(UiDrawContext& ctx, const Rect& screenRect, Color tint) override;

private:
    Sprite override_;
    float fillAmount_ = 1.f;
};

}  // namespace mk

#pragma once
/// A UI text: a string drawn in its rectangle with a TrueType font.
///
/// fontSize is in canvas units (the em size); it is rasterised at fontSize × the canvas scale
/// in whole pixels, so text stays crisp at any screen size. Without a font set, DejaVu Sans
/// (Bold with FontStyle::Bold) is used; when no font can be loaded the text draws nothing (the
/// missing file was logged once, see Font). Best fit is not offered: the size is the size.

#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace mk {

class Font;

class Text : public Graphic {
public:
    enum class FontStyle : uint8_t { Normal, Bold };

    Text();  // labels on buttons should not catch the touch
    std::string_view typeName() const override { return "Text"; }

    // --- fields (scene data) ---
    std::string text;
    std::shared_ptr<Font> font;  ///< nullptr: the default font
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.f;

    void setText(std::string s) { text = std::move(s); }

    /// Every text's size is fontSize × this step (the player's larger text choice; 1 normal,
    /// kept within 0.5..2). Process-wide: one game runs per process.
    static void setSizeStep(float step);
    static float sizeStep();

    /// The font used to draw (the set one, else the default), or nullptr.
    std::shared_ptr<Font> resolvedFont() const;
    /// The layout of the last draw (screen pixels), for tests and the console.
    const TextLayout& lastLayout() const { return layout_; }
    /// Lays the text out in its current screen rectangle now (no drawing).
    const TextLayout& layoutNow();

    void draw(UiDrawContext& ctx, const Rect& screenRect, Color tint) override;

private:
    void relayout(const Rect& screenRect, float scaleFactor);
    static constexpr size_t kRoomGlyphs = 32, kRoomLines = 4;
    TextLayout layout_;
    // Inputs of layout_, so an unchanged text is not laid out again every frame.
    std::string cachedText_;
    Rect cachedRect_;
    TextSettings cachedSettings_;
    const Font* cachedFont_ = nullptr;
    bool cached_ = false;
};

}  // namespace mk

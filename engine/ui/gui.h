#pragma once
/// The immediate-mode GUI: calls that components make from their onGUI() hook.
///
/// Usage rules:
///  - Call only inside the GUI pass (from onGUI). Calls outside it are ignored and logged once.
///  - GUI coordinates are screen pixels with the origin at the TOP-LEFT corner, x right and
///    y DOWN (unlike Input and the canvas, which are bottom-left): Rect{20, 20, 300, 40} is a
///    300×40 box 20 pixels from the left and top edges. Nothing is scaled.
///  - Gui::color (default white) multiplies everything drawn after it is set; alpha above 1
///    counts as 1, at or below 0 draws nothing. The colour and the skin go back to their
///    defaults at the start of every pass.
///  - Passes: the UI system runs `passesPerFrame` passes each frame after the canvas (default 1).
///    With more than one, the earlier passes are Layout passes — onGUI runs (game logic in it
///    runs each time) but nothing is drawn — and the last is the Repaint pass that draws.
///  - Headless (no GL) the passes still run and the labels are recorded (UiSystem::guiLabels)
///    so tests and the console can read what was drawn; nothing is rasterised.
/// Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/rect.h"
#include "engine/ui/text_layout.h"

namespace mk {

class Font;
class Texture;

/// How a label looks.
struct GuiStyle {
    std::shared_ptr<Font> font;  ///< nullptr: the skin's font, else the default font
    int fontSize = 0;            ///< pixels; 0: the skin's size, else 14
    Color textColor = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
};

/// A set of styles (the `skin` a component may carry).
struct GuiSkin {
    std::shared_ptr<Font> font;  ///< used by styles without their own font
    int fontSize = 14;           ///< used by styles with fontSize 0
    GuiStyle label;
};

enum class GuiEventType : uint8_t { Layout, Repaint };

/// One label drawn in a Repaint pass (what tests read back).
struct GuiLabelRecord {
    Rect rect;  ///< GUI coordinates (top-left origin)
    std::string text;
    Color color;  ///< final colour (style × Gui::color)
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

class Gui {
public:
    Gui() = delete;

    /// A label with the skin's label style (or the default style).
    static void label(const Rect& rect, std::string_view text);
    static void label(const Rect& rect, std::string_view text, const GuiStyle& style);
    /// A texture stretched over rect, tinted by Gui::color (nullptr: a solid rectangle).
    static void drawTexture(const Rect& rect, const Texture* texture);

    static Color color();
    static void setColor(Color c);
    /// The skin used by label() without a style (nullptr: none). The skin must outlive the pass.
    static const GuiSkin* skin();
    static void setSkin(const GuiSkin* skin);

    /// Inside a pass: which kind it is. Outside: Repaint.
    static GuiEventType eventType();
    static bool inPass();
    /// Screen size in pixels (Input's).
    static int screenWidth();
    static int screenHeight();

    /// A style filled from the current skin's label style with a size, colour and alignment
    /// (what most game labels want).
    static GuiStyle labelStyle(int fontSize, Color textColor, TextAnchor alignment);
};

}  // namespace mk

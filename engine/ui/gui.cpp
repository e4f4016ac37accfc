/*
 * Immediate-mode drawing calls that work on one shared GuiState, owned by the current UiSystem.
 * Calls that draw or change state fetch it through passState, which refuses them outside a pass.
 * The drawing calls then leave early unless the pass is a Repaint, tell the UiSystem what they
 * drew, and send quads to the renderer if there is one. Colour and skin set by one component
 * therefore carry over to the calls that follow in the same pass.
 */
#include "engine/ui/gui.h"

#include "engine/core/log.h"
#include "engine/render/renderer2d.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_system.h"

namespace mk {

namespace {

// Returns null outside a pass, so callers must test the result before use. The log key holds the
// call's name, so a stray label() does not silence the warning for a stray setColor().
UiSystem::GuiState* passState(const char* what) {
    UiSystem* ui = UiSystem::current();
    if (!ui || !ui->gui().inPass) {
        logOnce(std::string("gui-outside:") + what, LogLevel::Warning,
                std::string("Gui::") + what + " called outside the GUI pass (onGUI); ignored");
        return nullptr;
    }
    return &ui->gui();
}

// Clamps alpha alone: a style alpha of 0.5 under a GUI alpha of 4 gives 2, drawn as 1. The other
// channels keep their product.
Color finalColor(Color c, Color gui) {
    Color out = c * gui;
    out.a = clamp01(out.a);
    return out;
}

// GUI rectangles are top-left based; the 2D drawer is bottom-left based.
Rect toScreen(const Rect& r, int screenH) {
    // Subtracting the height as well turns the top edge into the bottom one: on a 720 pixel high
    // screen, y 20 with height 40 becomes 720 - 20 - 40 = 660.
    return {r.x, static_cast<float>(screenH) - r.y - r.height, r.width, r.height};
}

}  // namespace

GuiStyle Gui::labelStyle(int fontSize, Color textColor, TextAnchor alignment) {
    GuiStyle s;
    // Outside a pass skin() is null and the defaults stand. Of the skin's label style, the font
    // and the word wrap are what survive the three assignments below.
    if (const GuiSkin* sk = skin()) s = sk->label;
    s.fontSize = fontSize;
    s.textColor = textColor;
    s.alignment = alignment;
    return s;
}

void Gui::label(const Rect& rect, std::string_view text) {
    const GuiSkin* sk = skin();
    label(rect, text, sk ? sk->label : GuiStyle{});
}

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    UiSystem::GuiState* st = passState("label");
    if (!st || st->type != GuiEventType::Repaint) return;
    const GuiSkin* sk = st->skin;
    int size = style.fontSize > 0 ? style.fontSize : (sk && sk->fontSize > 0 ? sk->fontSize : 14);
    size = Font::clampSize(size);
    const Color c = finalColor(style.textColor, st->color);
    // Recorded before the renderer and alpha tests, so headless runs and fully transparent labels
    // still leave a record. The rectangle stays in GUI coordinates here.
    UiSystem::current()->recordLabel({rect, std::string(text), c, size, style.alignment});
    if (!st->out || c.a <= 0.f) return;
    std::shared_ptr<Font> font = style.font ? style.font : (sk && sk->font ? sk->font : Font::defaultFont());
    if (!font) return;
    TextSettings ts;
    ts.pixelSize = size;
    ts.alignment = style.alignment;
    ts.horizontalOverflow = style.wordWrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    ts.verticalOverflow = VerticalWrapMode::Overflow;
    // Labels are laid out afresh every frame they are drawn, in room kept from the last one.
    static thread_local TextLayout lay;
    static thread_local TextScratch scratch;
    layoutText(*font, text, toScreen(rect, st->screenH), ts, lay, scratch);
    // A layout can span several font pages, so the texture is looked up for each glyph.
    for (const GlyphQuad& q : lay.quads) st->out->drawQuad(q.rect, q.uv, font->page(q.page), c);
}

void Gui::drawTexture(const Rect& rect, const Texture* texture) {
    UiSystem::GuiState* st = passState("drawTexture");
    if (!st || st->type != GuiEventType::Repaint) return;
    UiSystem::current()->countTexture();
    const Color c = finalColor(Color::white(), st->color);
    if (st->out) st->out->drawQuad(toScreen(rect, st->screenH), Rect::unit(), texture, c);
}

Color Gui::color() {
    // Reading the colour needs no pass, unlike skin(), which gives null outside one.
    UiSystem* ui = UiSystem::current();
    return ui ? ui->gui().color : Color::white();
}

void Gui::setColor(Color c) {
    if (UiSystem::GuiState* st = passState("setColor")) st->color = c;
}

const GuiSkin* Gui::skin() {
    UiSystem* ui = UiSystem::current();
    return ui && ui->gui().inPass ? ui->gui().skin : nullptr;
}

void Gui::setSkin(const GuiSkin* s) {
    if (UiSystem::GuiState* st = passState("setSkin")) st->skin = s;
}

GuiEventType Gui::eventType() {
    UiSystem* ui = UiSystem::current();
    return ui && ui->gui().inPass ? ui->gui().type : GuiEventType::Repaint;
}

bool Gui::inPass() {
    UiSystem* ui = UiSystem::current();
    return ui && ui->gui().inPass;
}

int Gui::screenWidth() {
    UiSystem* ui = UiSystem::current();
    return ui ? ui->gui().screenW : 0;
}

int Gui::screenHeight() {
    UiSystem* ui = UiSystem::current();
    return ui ? ui->gui().screenH : 0;
}

}  // namespace mk

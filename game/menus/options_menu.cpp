/*
 * Builds the options screen from the player option table and keeps its rows in step with the
 * stored values. open creates the object, awake registers it as the current screen, and build lays
 * out the panel, the rows and their listeners. A press goes to step, which changes PlayerOptions
 * and not the widgets; update then sees that the revision differs from shownRevision_ and calls
 * refresh to rewrite the value texts. A key binding takes two stages, with waitingKey_ holding the
 * option's name from the press until update sees a key.
 */
#include "game/menus/options_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/data/asset_registry.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/options.h"

namespace mk {

namespace {

// The menus' palette (as the generated menu screens use it).
constexpr Color kInk{0.95f, 0.93f, 0.88f, 1};
constexpr Color kGold{0.98f, 0.78f, 0.3f, 1};
constexpr Color kSlate{0.27f, 0.31f, 0.35f, 1};
constexpr Color kOlive{0.36f, 0.52f, 0.27f, 1};
constexpr Color kShade{0.02f, 0.03f, 0.04f, 0.78f};
constexpr Color kPanel{0.13f, 0.15f, 0.17f, 0.97f};
constexpr float kRowHeight = 42, kRowGap = 6, kColumnWidth = 540;

// Not an owner: awake sets it, onDestroy clears it, and open reads it so that a second call
// returns the screen already there.
OptionsMenu* g_current = nullptr;

Sprite spriteNamed(const char* name) {
    if (auto s = AssetRegistry::global().find<Sprite>(name)) return *s;
    return {};
}

GameObject* element(Engine& e, const char* name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos, Vec2 pivot) {
    GameObject* g = e.createObject(name, parent);
    auto* rt = g->addComponent<RectTransform>();
    // Both anchors are one point, so the size doesn't follow the parent and sizeDelta is the
    // element's own size, which fitPanel relies on.
    rt->setAnchors(anchor, anchor);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return g;
}

Text* label(Engine& e, GameObject* parent, const std::string& s, int size, Color color, TextAnchor align, Vec2 box,
            Vec2 pos = {0, 0}, Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* g = element(e, "Text", parent, anchor, box, pos, pivot);
    Text* t = g->addComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->fontStyle = Text::FontStyle::Bold;
    return t;
}

// A sliced button face with its label first (the console's press reads it).
Button* button(Engine& e, GameObject* parent, const char* name, const std::string& text, Vec2 size, Vec2 pos,
               Color tint, int fontSize = 22, Text** labelOut = nullptr) {
    GameObject* g = element(e, name, parent, {0.5f, 0.5f}, size, pos, {0.5f, 0.5f});
    Image* face = g->addComponent<Image>();
    face->sprite = spriteNamed("button");
    face->type = face->sprite ? Image::Type::Sliced : Image::Type::Simple;
    face->color = tint;
    Button* b = g->addComponent<Button>();
    b->targetGraphic = face;
    Text* t = label(e, g, text, fontSize, kInk, TextAnchor::MiddleCenter, size);
    if (labelOut) *labelOut = t;
    return b;
}

}  // namespace

OptionsMenu* OptionsMenu::current() { return g_current; }

GameObject* OptionsMenu::open(Engine& engine, GameObject* from) {
    if (g_current) return &g_current->gameObject();
    // The root canvas above from (the screen covers all of it).
    GameObject* root = nullptr;
    // The loop doesn't stop at the first canvas, so with nested ones the outermost wins; from
    // itself counts too. With none, root stays null and the screen is created without a parent.
    for (GameObject* g = from; g; g = g->parent())
        if (g->getComponent<Canvas>()) root = g;
    GameObject* screen = engine.createObject("Options", root);
    screen->addComponent<RectTransform>()->stretch();
    screen->addComponent<OptionsMenu>();
    return screen;
}

void OptionsMenu::awake() {
    g_current = this;
    build();
}

void OptionsMenu::onDestroy() {
    // The check keeps a later screen registered if an older one is destroyed after it took over.
    if (g_current == this) g_current = nullptr;
}

void OptionsMenu::build() {
    Engine& e = gameObject().engine();
    GameObject* self = &gameObject();
    // The backdrop dims the screen below and takes every touch meant for it.
    Image* shade = self->addComponent<Image>();
    shade->color = kShade;
    shade->raycastTarget = true;

    const auto& table = PlayerOptions::table();
    // Rounds up, so an odd row goes to the left column: 13 options make 7 and 6. Seven rows of 48
    // give a list height of 336, a panel height of 516 and a top of 258. An empty table gives 0,
    // but then the loop that divides by it doesn't run.
    const int perColumn = static_cast<int>((table.size() + 1) / 2);
    const float listHeight = perColumn * (kRowHeight + kRowGap);
    GameObject* panel = element(e, "Panel", self, {0.5f, 0.5f}, {2 * kColumnWidth + 80, listHeight + 180}, {0, 0}, {0.5f, 0.5f});
    panel_ = panel;
    Image* plate = panel->addComponent<Image>();
    plate->sprite = spriteNamed("panel");
    plate->type = plate->sprite ? Image::Type::Sliced : Image::Type::Simple;
    plate->color = kPanel;
    plate->raycastTarget = true;
    const float top = (listHeight + 180) / 2;
    label(e, panel, "OPTIONS", 44, kInk, TextAnchor::MiddleCenter, {600, 60}, {0, top - 44});

    for (size_t i = 0; i < table.size(); ++i) {
        const OptionInfo& info = table[i];
        const int col = static_cast<int>(i) / perColumn, line = static_cast<int>(i) % perColumn;
        const float x = (col == 0 ? -1.f : 1.f) * (kColumnWidth / 2 + 14);
        // A row's centre, measured up from the panel's middle: with top at 258 the first row is at
        // 137 and the next at 89. The 100 units above the rows hold the title.
        const float y = top - 100 - kRowHeight / 2 - line * (kRowHeight + kRowGap);
        GameObject* row = element(e, std::string(info.name).c_str(), panel, {0.5f, 0.5f}, {kColumnWidth, kRowHeight}, {x, y}, {0.5f, 0.5f});
        Row r;
        r.option = std::string(info.name);
        r.label = label(e, row, std::string(info.label), 20, info.kind == OptionKind::Key ? kGold : kInk,
                        TextAnchor::MiddleLeft, {300, kRowHeight}, {0, 0}, {0, 0.5f}, {0, 0.5f});
        // The controls are centred 155 right of the row's middle. A value button spans 45 to 265,
        // clear of the name label, which ends at 30.
        const float right = kColumnWidth / 2 - 115;
        // The listeners capture this copy by value, since they run after the loop's locals are
        // gone.
        const std::string name = r.option;
        if (info.kind == OptionKind::Number) {
            button(e, row, "Less", "-", {44, 40}, {right - 88, 0}, kSlate, 26)->onClick.addListener([this, name] { step(name, -1); });
            r.value = label(e, row, "", 22, kGold, TextAnchor::MiddleCenter, {120, kRowHeight}, {right, 0});
            button(e, row, "More", "+", {44, 40}, {right + 88, 0}, kSlate, 26)->onClick.addListener([this, name] { step(name, 1); });
        } else {
            // Flags, choices and keys have one button, which steps forward; its own label serves
            // as the value text that refresh writes.
            Button* b = button(e, row, "Value", "", {220, 40}, {right, 0}, kSlate, 20, &r.value);
            b->onClick.addListener([this, name] { step(name, 1); });
        }
        rows_.push_back(r);
    }
    const float bottom = -top + 50;
    button(e, panel, "ResetKeys", "RESET KEYS", {240, 60}, {-300, bottom}, kSlate)->onClick.addListener([this] {
        waitingKey_.clear();
        PlayerOptions::of(gameObject().engine()).resetKeys();
    });
    button(e, panel, "ResetAll", "RESET ALL", {240, 60}, {0, bottom}, kSlate)->onClick.addListener([this] {
        waitingKey_.clear();
        PlayerOptions::of(gameObject().engine()).resetAll();
    });
    button(e, panel, "Back", "BACK", {240, 60}, {300, bottom}, kOlive)->onClick.addListener([this] { close(); });
    refresh();
    fitPanel();
}

void OptionsMenu::fitPanel() {
    const auto* area = gameObject().getComponent<RectTransform>();
    const auto* panel = panel_ ? panel_->getComponent<RectTransform>() : nullptr;
    if (!area || !panel) return;
    constexpr float kEdge = 12;  // canvas units kept clear around the panel
    const Vec2 room = area->size() - Vec2{2 * kEdge, 2 * kEdge};
    const Vec2 need = panel->sizeDelta();
    if (room.x <= 0 || room.y <= 0 || need.x <= 0 || need.y <= 0) return;
    // Capped at 1, so a roomy canvas doesn't enlarge the panel. A panel of 1160 by 516 on a canvas
    // of 1024 by 768 has 1000 by 744 of room, so k is about 0.86. Scaling leaves sizeDelta as it
    // was, so repeated calls don't shrink the panel further.
    const float k = std::min({1.f, room.x / need.x, room.y / need.y});
    if (panel_->transform().localScale().x != k) panel_->transform().setLocalScale({k, k, 1});
}

void OptionsMenu::step(const std::string& option, int direction) {
    PlayerOptions& o = PlayerOptions::of(gameObject().engine());
    const OptionInfo* info = PlayerOptions::info(option);
    if (!info) return;
    switch (info->kind) {
        case OptionKind::Number:
            o.set(option, std::clamp(o.number(option) + direction * info->step, info->min, info->max));
            break;
        case OptionKind::Flag:
            o.set(option, !o.flag(option));
            break;
        case OptionKind::Choice: {
            const auto& c = info->choices;
            auto it = std::find(c.begin(), c.end(), o.text(option));
            const int n = static_cast<int>(c.size());
            const int at = it == c.end() ? 0 : static_cast<int>(it - c.begin());
            // Adding n before the second remainder handles a step back from the first choice: with
            // 3 choices, (-1 % 3 + 3) % 3 is 2, the last. A stored value that isn't in the list
            // counts as index 0, so a forward step then lands on the second choice.
            o.set(option, std::string(c[static_cast<size_t>(((at + direction) % n + n) % n)]));
            break;
        }
        case OptionKind::Key:
            // The next key pressed becomes the binding; tapping again gives up.
            waitingKey_ = waitingKey_ == option ? std::string() : option;
            // Starting or dropping a wait sets no option, so the revision can't signal it; -1
            // makes update refresh the row's text.
            shownRevision_ = -1;
            break;
    }
}

void OptionsMenu::close() { gameObject().engine().destroy(&gameObject()); }

void OptionsMenu::update() {
    PlayerOptions& o = PlayerOptions::of(gameObject().engine());
    if (!waitingKey_.empty()) {
        const std::vector<std::string> keys = Input::current().keysDown();
        if (!keys.empty()) {
            // The name is used before it's cleared. If several keys go down in one frame, the
            // first in the list is bound.
            o.set(waitingKey_, keys.front());
            waitingKey_.clear();
            shownRevision_ = -1;
        }
    }
    if (shownRevision_ != o.revision()) refresh();
    fitPanel();  // the window may have changed size
}

void OptionsMenu::refresh() {
    const PlayerOptions& o = PlayerOptions::of(gameObject().engine());
    shownRevision_ = o.revision();
    for (Row& r : rows_) {
        std::string v = o.display(r.option);
        const OptionInfo* info = PlayerOptions::info(r.option);
        if (info && info->kind == OptionKind::Number) {
            char buf[32];
            // With a range inside 0 to 1, 0.75 shows as 75%, rounded to the nearest whole; with a
            // wider range, 1.5 shows as 1.5X once upper-cased below.
            if (info->max <= 1.0 && info->min >= 0.0)  // a share: volumes
                std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(std::lround(o.number(r.option) * 100)));
            else  // a multiplier: sensitivities
                std::snprintf(buf, sizeof buf, "%.1fx", static_cast<double>(o.number(r.option)));
            v = buf;
        }
        if (r.option == waitingKey_) v = "PRESS A KEY";
        // The unsigned char parameter matters: toupper is undefined for most negative values,
        // which bytes outside ASCII can be.
        std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (r.value) r.value->text = v;
    }
}

void OptionsOpener::Open() { OptionsMenu::open(gameObject().engine(), &gameObject()); }

}  // namespace mk

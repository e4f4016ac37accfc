#include "engine/ads/ad_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace mk::ads {

const char* kindName(AdKind k) { return k == AdKind::Rewarded ? "rewarded" : "interstitial"; }

bool parseKind(const std::string& s, AdKind& out) {
    if (s == "interstitial") out = AdKind::Interstitial;
    else if (s == "rewarded") out = AdKind::Rewarded;
    else return false;
    return true;
}

const char* outcomeName(AdOutcome o) {
    switch (o) {
        case AdOutcome::Finished: return "finished";
        case AdOutcome::Skipped: return "skipped";
        case AdOutcome::Failed: return "failed";
    }
    return "?";
}

AdPlayer& AdPlayer::of(Engine& engine) {
    return *engine.systemOr<AdPlayer>([&] { return std::make_unique<AdPlayer>(engine); });
}

AdPlayer::~AdPlayer() {
    // Its button calls back into this player.
    if (GameObject* o = overlay_.get()) engine_.destroy(o);
}

void AdPlayer::addNetwork(SimulatedNetwork* n) {
    if (n && std::find(networks_.begin(), networks_.end(), n) == networks_.end()) networks_.push_back(n);
    // A network that can show ads is here: the overlay is built now, hidden, rather than when
    // the first ad opens (on a result screen, in the middle of the game).
    prepareOverlay();
}

void AdPlayer::removeNetwork(SimulatedNetwork* n) {
    std::erase(networks_, n);
    if (playing_ && show_.source == n) show_.onEnd = nullptr;  // it would call into the gone network
}

SimulatedNetwork* AdPlayer::network(const std::string& name) const {
    for (SimulatedNetwork* n : networks_)
        if (name == n->name()) return n;
    return nullptr;
}

bool AdPlayer::play(AdShow show) {
    if (playing_) return false;
    show_ = std::move(show);
    left_ = std::max(0.f, show_.seconds);
    playing_ = true;
    ++plays_;
    // Hold the game as the phone does under a full-screen ad: no game time, no sound.
    savedScale_ = engine_.timeScale();
    engine_.setTimeScale(0.f);
    if (AudioSystem* audio = engine_.system<AudioSystem>()) {
        savedAudioPause_ = audio->paused();
        audio->setPaused(true);
    }
    showOverlay();
    updateTexts();
    return true;
}

bool AdPlayer::end(AdOutcome outcome) {
    if (!playing_) return false;
    playing_ = false;
    // Hidden, it is neither drawn nor touched; it waits for the next ad.
    if (GameObject* o = overlay_.get()) o->setActive(false);
    engine_.setTimeScale(savedScale_);
    if (AudioSystem* audio = engine_.system<AudioSystem>()) audio->setPaused(savedAudioPause_);
    // The handler may start the next ad: take it out first.
    auto onEnd = std::move(show_.onEnd);
    show_.onEnd = nullptr;
    if (onEnd) onEnd(outcome);
    return true;
}

void AdPlayer::pressClose() { end(watched() ? AdOutcome::Finished : AdOutcome::Skipped); }

void AdPlayer::lateUpdate(Engine& e) {
    const double now = e.time().unscaledTime;
    for (size_t i = 0; i < networks_.size(); ++i) networks_[i]->tick(now);
    if (!playing_) return;
    left_ = std::max(0.f, left_ - e.time().unscaledDeltaTime());
    updateTexts();
}

void AdPlayer::updateTexts() {
    const bool rewarded = show_.kind == AdKind::Rewarded;
    if (Text* t = countdown_.get()) {
        if (left_ > 0) {
            char line[48];
            std::snprintf(line, sizeof line, "%s %d s", rewarded ? "Reward in" : "Ad ends in",
                          static_cast<int>(std::ceil(left_)));
            setText(*t, line);
        } else {
            setText(*t, rewarded ? "Reward earned" : "Ad finished");
        }
    }
    if (Text* c = control_.get()) setText(*c, left_ > 0 ? "SKIP" : "CLOSE");
}

void AdPlayer::setText(Text& t, const char* text) {
    if (t.text != text) t.text.assign(text);  // into the room the text keeps
}

namespace {

Text* addText(Engine& e, GameObject* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 pos,
              const char* text, int fontSize, TextAnchor align, bool bold = false) {
    GameObject* g = e.createObject(name, parent);
    g->addComponent<RectTransform>()->pin(anchor, size, pos);
    Text* t = g->addComponent<Text>();
    t->text.reserve(96);  // room for every show's text, so a show writes it in place
    t->text.append(text);
    t->fontSize = fontSize;
    t->alignment = align;
    t->fontStyle = bold ? Text::FontStyle::Bold : Text::FontStyle::Normal;
    t->color = Color{0.96f, 0.95f, 0.92f, 1};
    t->raycastTarget = false;
    return t;
}

}  // namespace

void AdPlayer::prepareOverlay() {
    if (overlay_) return;
    buildOverlay();
    // Woken and registered once while visible, then hidden until an ad opens.
    overlay_->setActive(false);
}

void AdPlayer::showOverlay() {
    prepareOverlay();
    const bool rewarded = show_.kind == AdKind::Rewarded;
    if (Image* art = panel_.get())
        art->color = show_.network == "video" ? Color{0.36f, 0.2f, 0.55f, 1} : Color{0.1f, 0.42f, 0.46f, 1};
    char line[96];
    std::snprintf(line, sizeof line, "%s network  -  %s", show_.network.c_str(),
                  rewarded ? "rewarded video" : "interstitial");
    if (Text* t = network_.get()) setText(*t, line);
    if (Text* t = body_.get())
        setText(*t, rewarded ? "Watch to the end to earn the reward.\nSkipping pays nothing."
                             : "A real network's advertisement shows here.");
    overlay_->setActive(true);
}

void AdPlayer::buildOverlay() {
    Engine& e = engine_;
    GameObject* root = e.createObject("AdOverlay");
    e.dontDestroyOnLoad(root);
    root->addComponent<RectTransform>();
    Canvas* canvas = root->addComponent<Canvas>();
    canvas->sortingOrder = 30000;  // above every screen of the game
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 1.f;

    GameObject* back = e.createObject("Backdrop", root);
    back->addComponent<RectTransform>()->stretch();
    back->addComponent<Image>()->color = Color{0.02f, 0.02f, 0.03f, 0.97f};  // takes every touch

    // The panel's colour and the network's texts are each show's (showOverlay).
    GameObject* panel = e.createObject("Panel", root);
    panel->addComponent<RectTransform>()->pin({0.5f, 0.5f}, {820, 440});
    Image* art = panel->addComponent<Image>();
    art->raycastTarget = false;
    panel_ = Ref<Image>(art);
    addText(e, panel, "Title", {0.5f, 1}, {780, 80}, {0, -40}, "SIMULATED AD", 54,
            TextAnchor::MiddleCenter, true);
    network_ = Ref<Text>(addText(e, panel, "Network", {0.5f, 1}, {780, 40}, {0, -130}, "", 26,
                                 TextAnchor::MiddleCenter));
    body_ = Ref<Text>(addText(e, panel, "Body", {0.5f, 0}, {740, 120}, {0, 60}, "", 24,
                              TextAnchor::MiddleCenter));

    countdown_ = Ref<Text>(addText(e, root, "Countdown", {0, 1}, {420, 50}, {36, -30}, "", 28,
                                   TextAnchor::MiddleLeft, true));

    GameObject* close = e.createObject("Close", root);
    close->addComponent<RectTransform>()->pin({1, 1}, {200, 64}, {-36, -24});
    Image* face = close->addComponent<Image>();
    face->color = Color{0.9f, 0.9f, 0.92f, 0.95f};
    Button* button = close->addComponent<Button>();
    button->targetGraphic = face;
    button->onClick.addListener([this] { pressClose(); });
    Text* label = addText(e, close, "Text", {0.5f, 0.5f}, {200, 64}, {0, 0}, "SKIP", 28,
                          TextAnchor::MiddleCenter, true);
    label->color = Color{0.08f, 0.08f, 0.1f, 1};
    control_ = Ref<Text>(label);
    overlay_ = Ref<GameObject>(root);
}

}  // namespace mk::ads

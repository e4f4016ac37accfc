/*
 * Types text into an element piece by piece from coroutines, after splitting it into whole UTF-8
 * characters. One typer paces itself against due times counted from its start and restores the
 * text when interrupted; the other waits after each letter and begins again when its cycle ends.
 */
#include "game/menus/typewriter.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace mk {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 1 when it is not a valid one.
size_t sequenceLength(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xE2 shifted right by 4 is 0xE, so three bytes. A
    // stray continuation byte counts as 1, so the caller's loop still advances.
    const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the string is split into single bytes instead of being read
    // past the end.
    if (n == 1 || i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

std::vector<std::string_view> utf8Characters(std::string_view s) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < s.size();) {
        const size_t n = sequenceLength(s, i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

void TypedText::typeOwnText() {
    Text* t = gameObject().getComponent<Text>();
    txt = Ref<Text>(t);
    if (!t) return;
    story = t->text;
    t->text.clear();
    startRoutine(PlayText());
}

Routine TypedText::PlayText() {
    typing_ = true;
    Engine& e = gameObject().engine();
    const double begun = e.time().time;
    // Each character is due kLetterPause after the one before, counted from the start, so the
    // pace does not drift with the frame length.
    const std::string text = story;
    size_t typed = 0;
    for (std::string_view ch : utf8Characters(text)) {
        if (AudioSource* s = TypingSound.get()) s->play();
        if (Text* t = txt.get()) t->text.append(ch);
        // The third character, for example, is followed by a wait until 0.06 s after the start. If
        // a long frame has already passed that time, the loop goes on without waiting.
        const double due = begun + kLetterPause * static_cast<double>(++typed);
        if (e.time().time < due) {
            auto pause = waitUntil([&e, due] { return e.time().time >= due; });
            co_await pause;
        }
    }
    typing_ = false;
    finished();
}

void TypedText::onDisable() {
    if (!typing_) return;
    typing_ = false;
    // Only an interrupted run needs this; a finished one already shows the whole story.
    if (Text* t = txt.get()) t->text = story;
}

void AutoType::start() {
    if (Text* t = Typer.get()) {
        // The message must be saved here, because StartTyping clears the element.
        message = t->text;
        t->text.clear();
    }
    if (AutoPlay) StartTyping();
}

void AutoType::StartTyping() {
    Text* t = Typer.get();
    if (t) {
        t->gameObject().setActive(true);
        t->text.clear();
    }
    startRoutine(TypeText());
}

void AutoType::StopTyping() {
    stopAllRoutines();
    if (Text* t = Typer.get()) t->gameObject().setActive(false);
}

Routine AutoType::TypeText() {
    auto show = [this](const char* s) {
        if (Text* t = Typer.get()) t->text = s;
    };
    for (int blink = 0; blink < 4; ++blink) {
        show("_");
        co_await waitSeconds(kBlink);
        show("");
        co_await waitSeconds(kBlink);
    }
    show("_");
    co_await waitSeconds(kBlink);
    show("");
    for (std::string_view ch : utf8Characters(message)) {
        if (Text* t = Typer.get()) t->text.append(ch);
        co_await nextFrame();
        co_await waitSeconds(letterPause);
    }
    co_await waitSeconds(kHold);
    // Starts the next cycle as a new routine, and this one then ends.
    StartTyping();
}

}  // namespace mk

#pragma once
/// Typewriter texts: a text element filled one character at a time.
///
///  - TypedText: the shared part of the briefing text (LevelDesText) and TextWritingScript. It
///    types `story` into its own text element, playing TypingSound from its start for every
///    character, at kLetterPause seconds of game time per character: the pace holds at any
///    frame rate (a frame that passes two characters' time types both), and time scale 0
///    stops it. Characters are UTF-8 code points, so a typographic apostrophe never shows half
///    typed. Deactivating the element stops the typing and puts the whole story back into the
///    element, so the next activation types all of it again from its first character.
///  - TextWritingScript: on every activation types the text its element holds.
///  - AutoType: on its first run takes Typer's text as its message and, with AutoPlay, loops
///    for ever: a blinking "_" cursor (nine waits of 0.2 s), the message one letter per frame
///    plus letterPause, 5 s with the whole message shown, and again. No sound.
/// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mk {

class AudioSource;
class Text;

/// The characters (UTF-8 code points) of s; a byte that starts no valid sequence counts as one.
std::vector<std::string_view> utf8Characters(std::string_view s);

class TypedText : public Component {
public:
    /// Seconds of game time per typed character.
    static constexpr double kLetterPause = 0.02;

    // --- fields (scene data) ---
    Ref<Text> txt;                 ///< the element typed into: the component's own, taken at activation
    std::string story;             ///< what is being typed
    Ref<AudioSource> TypingSound;  ///< the key click, played once per character

    /// True while characters are still to come.
    bool typing() const { return typing_; }

    void onDisable() override;

protected:
    /// Takes the own text element, moves its content into story, clears it and starts PlayText.
    void typeOwnText();
    /// Types story into txt; then calls finished().
    Routine PlayText();
    virtual void finished() {}

private:
    bool typing_ = false;
};

class TextWritingScript : public TypedText {
public:
    std::string_view typeName() const override { return "TextWritingScript"; }
    void onEnable() override { typeOwnText(); }
};

class AutoType : public Component {
public:
    std::string_view typeName() const override { return "AutoType"; }

    // --- fields (scene data) ---
    float letterPause = 0.1f;  ///< seconds after each letter (besides one frame)
    std::string message;       ///< what is typed; taken from Typer at the first run
    Ref<Text> Typer;           ///< the element that shows the typing
    bool AutoPlay = false;     ///< start by itself at the first run

    static constexpr double kBlink = 0.2;  ///< seconds per cursor phase
    static constexpr double kHold = 5.0;   ///< seconds the whole message stays

    void start() override;
    /// Shows Typer's object, clears it and starts a cycle.
    void StartTyping();
    /// Stops the cycle and hides Typer's object.
    void StopTyping();
    Routine TypeText();
};

}  // namespace mk

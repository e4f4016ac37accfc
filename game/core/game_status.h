#pragma once
/// The game's status and mode enumerations (values as stored and compared everywhere).

#include <cstdint>
#include <string_view>

namespace mk {

/// What the game is doing. Gameplay steps act only in GAME_PLAY.
enum class GAME_STATUS : int32_t {
    BEGIN = 0,
    GAME_OVER = 1,
    SUCCESS = 2,
    PAUSE = 3,
    GAME_PLAY = 4,
    SELECTION = 5,
};

/// The two mission modes.
enum class GAME_MODE : int32_t { Sniper = 0, Assault = 1 };

/// The name of a status ("GAME_PLAY"), or "?" for a value outside the list.
std::string_view statusName(GAME_STATUS s);
/// The name of a mode ("Sniper"), or "?".
std::string_view modeName(GAME_MODE m);

}  // namespace mk

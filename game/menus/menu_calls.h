#pragma once
/// What the menu screens call outside their own folder without depending on it: the ad
/// manager's interstitials, by name through the method registry (so the menus work with and
/// without an ad manager in the scene), and the shown screen by name. Main thread only.

#include <string_view>

#include "game/core/ui_screen.h"

namespace mk {

class Engine;

/// Asks the surviving ad manager ("AdsManager", wherever it lives) to run method, such as
/// "ShowInterstitialVideoAd" or "ShowInterstitialMobileAd". Nothing when there is none.
void askAdsManager(Engine& engine, std::string_view method);

/// GameManager::UI->Show(name), when there is a screen manager.
void showScreen(SCREEN_NAME name);

/// True when the current screen manager has a screen registered as name.
bool hasScreen(SCREEN_NAME name);

}  // namespace mk

#pragma once
/// Asks the desktop whether a window manager runs. SDL's desktop fullscreen is a request to the
/// window manager; on a bare X server (a kiosk, a virtual display) nobody answers it, the window
/// keeps its size and SDL still reports the screen's, so the picture and the input would be laid
/// out for a window that is not there. Main thread only.

struct SDL_Window;

namespace mk {

/// False only when the window is on X11 and no window manager has announced itself (no
/// _NET_SUPPORTING_WM_CHECK on the root window). True everywhere else, including Wayland,
/// phones and builds without X11 support.
bool windowManagerRuns(SDL_Window* window);

}  // namespace mk

#pragma once
/// A screen transition: moves, turns or scales a screen in and out (see t_BasicAlgo).

namespace mk {

class IShowHideTween {
public:
    virtual ~IShowHideTween() = default;
    /// Starts the show transition; calls CallBack_Show at its end.
    virtual void Show() = 0;
    /// Starts the hide transition; calls CallBack_Hide at its end (which deactivates the screen).
    virtual void Hide() = 0;
    virtual void CallBack_Show() = 0;
    virtual void CallBack_Hide() = 0;
};

}  // namespace mk

#pragma once
/// Groups a UI subtree: fades it and switches its input on or off.
///
///  - alpha multiplies the drawn alpha of every graphic below (and of nested groups);
///  - interactable = false: selectables below still take touches (the touch stops there) but do
///    nothing and show their disabled look;
///  - blocksRaycasts = false: the subtree is transparent to touches, which go to whatever lies
///    underneath.
/// With ignoreParentGroups the groups above this one stop counting for its subtree.
/// A disabled CanvasGroup component has no effect.

#include "engine/core/component.h"
#include "engine/core/tween_targets.h"

namespace mk {

class CanvasGroup : public Component, public AlphaTarget {
public:
    std::string_view typeName() const override { return "CanvasGroup"; }

    // --- fields (scene data) ---
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float tweenAlpha() const override { return alpha; }
    void setTweenAlpha(float a) override { alpha = a; }
};

/// What the canvas groups above an object add up to.
struct GroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

/// The combined state of the live canvas groups on obj and its parents (nearest first, up to an
/// ignoreParentGroups group).
GroupState groupStateOf(const class GameObject& obj);

}  // namespace mk

#pragma once
/// What colour and alpha tweens act on, so the tween module needs neither the renderer nor the
/// UI: mesh renderers, UI images and texts implement ColorTarget; canvas groups AlphaTarget.

#include "engine/core/math.h"

namespace mk {

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color tweenColor() const = 0;
    virtual void setTweenColor(Color c) = 0;
};

class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    virtual float tweenAlpha() const = 0;
    virtual void setTweenAlpha(float a) = 0;
};

}  // namespace mk

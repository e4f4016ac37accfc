// Data names of the tween module's components. Tweens are started by code with named
// parameters; the type is registered so the console can find and read them.

#include "engine/data/components.h"
#include "engine/data/type_builder.h"
#include "engine/tween/param_tween.h"

namespace mk {

void registerTweenComponents() { registerType<ParamTween>("ParamTween"); }

}  // namespace mk

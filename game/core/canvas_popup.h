#pragma once
/// Pop-ups on the screen (hit texts, wave banners): a template created at the world origin with
/// no rotation and placed under the object tagged "Canvas", keeping its world placement (with
/// no canvas it stays a root). Main thread only.

#include "engine/data/field_codec.h"

namespace mk {

class Engine;
class GameObject;

/// The new pop-up, or nullptr when the template is empty or cannot be made.
GameObject* instantiateOnCanvas(Engine& engine, const TemplateRef& popup);

}  // namespace mk

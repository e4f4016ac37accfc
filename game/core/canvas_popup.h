#pragma once
/// Pop-ups on the screen (hit texts, wave banners): a template created at the world origin with
/// no rotation and placed under the object tagged "Canvas", keeping its world placement (with
/// no canvas it stays a root), and its own sounds play. They come from the ReusePool: a pop-up
/// that removed itself (DestroyAfter) is shown again, as a new one shows, for the next hit, so
/// a hit builds nothing. (Its sounds are the pop-up's to play, not its AudioSource's on awake:
/// one made in advance stays quiet.) Main thread only.

#include <cstddef>

#include "engine/data/field_codec.h"

namespace mk {

class Engine;
class GameObject;

/// The pop-up shown, or nullptr when the template is empty or cannot be made.
GameObject* instantiateOnCanvas(Engine& engine, const TemplateRef& popup);
/// Makes pop-ups of this template while the mission loads: one more than the pool holds, up to
/// most (nothing for an empty template).
void reserveOnCanvas(Engine& engine, const TemplateRef& popup, size_t most = 3);

}  // namespace mk

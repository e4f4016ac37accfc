#pragma once
/// The soldiers' ground probe, shared by Enemy and anything else that walks on a character
/// controller: standing on ground by the controller's last move, or else something solid just
/// below the collider's centre.

#include <vector>

namespace mk {

class GameObject;
class CharacterController;
struct RaycastHit;

/// False when obj has no collider. True when controller (may be null) reported ground at its
/// last move. Otherwise casts a ray from the centre of the first collider's bounds straight
/// down, reach + 0.1 m long, and reports whether it hits a solid collider that is not part of
/// obj's own tree. scratch holds the hits (the caller keeps it, so the probe stops allocating
/// once it has grown). Reads the physics world; any phase after the world exists.
bool groundCheck(GameObject& obj, const CharacterController* controller, float reach,
                 std::vector<RaycastHit>& scratch);

}  // namespace mk

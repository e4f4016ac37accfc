/*
 * Turns checked descriptions into live objects. build calls create for each root, which recurses
 * through the children, sets plain values at once and queues the rest in deferred_. It then
 * replays that queue, passing itself as the Resolver, so path lookups arrive in object and
 * problems in fail. Any recorded error makes build destroy all the roots it made.
 */
#include "engine/data/scene_builder.h"

#include "engine/core/engine.h"

namespace mk {

GameObject* SceneBuilder::create(const ObjectDesc& d, GameObject* parent, GameObject* anchor) {
    GameObject* g = engine_.createObject(d.name, parent);
    // Replaces the anchor for this object and everything below it, until a nested instance sets
    // its own.
    if (d.anchor) anchor = g;
    if (d.tag != "Untagged") g->setTag(d.tag);
    g->setLayer(d.layer);
    Transform& t = g->transform();
    t.setLocalPositionAndRotation(d.position, d.rotation);
    if (!(d.scale == Vec3::one())) t.setLocalScale(d.scale);
    if (!d.active) g->setActive(false);
    for (const ComponentDesc& cd : d.components) {
        Component* c = cd.type->create(*g);
        for (auto& [field, value] : cd.fields) {
            // Stores a pointer into the description, which must therefore stay alive and unchanged
            // until build returns.
            if (field->type.needsResolve()) deferred_.push_back({c, field, &value, anchor});
            else field->set(*c, value, *this);
        }
    }
    for (const ObjectDesc& child : d.children) create(child, g, anchor);
    return g;
}

bool SceneBuilder::build(const std::vector<const ObjectDesc*>& roots, GameObject* parent,
                         std::vector<GameObject*>& made, std::string& error) {
    deferred_.clear();
    roots_.clear();
    errors_.clear();
    made.clear();
    for (const ObjectDesc* d : roots) roots_.push_back(create(*d, parent, nullptr));
    // Second phase: everything exists now, so paths can be followed in any direction.
    for (const Deferred& df : deferred_) {
        anchor_ = df.anchor;
        df.field->set(*df.component, *df.value, *this);
    }
    deferred_.clear();
    if (!errors_.empty()) {
        for (GameObject* g : roots_) engine_.destroyImmediate(g);
        roots_.clear();
        error = errors_.front();
        // The count leaves out the message already shown: three errors give the first plus "(and 2
        // more)".
        if (errors_.size() > 1) error += " (and " + std::to_string(errors_.size() - 1) + " more)";
        return false;
    }
    made = std::move(roots_);
    roots_.clear();
    return true;
}

GameObject* SceneBuilder::object(const RefPath& r) {
    GameObject* g = nullptr;
    if (r.absolute) {
        g = engine_.findByPath(r.path);
    } else if (anchor_) {
        g = (r.path == "." || r.path.empty()) ? anchor_ : anchor_->find(r.path);
    } else {
        // For "Player/Gun", slash is 6: the root named "Player" is searched for "Gun". Without a
        // slash the root itself is the result.
        size_t slash = r.path.find('/');
        std::string_view first = std::string_view(r.path).substr(0, slash);
        for (GameObject* root : roots_)
            if (root->name() == first) {
                // The first root with the name decides; a later one of the same name is not tried,
                // even if the rest of the path is not found.
                g = slash == std::string::npos ? root : root->find(std::string_view(r.path).substr(slash + 1));
                break;
            }
    }
    if (!g) fail(r.where + ": no object at \"" + (r.absolute ? "/" : "") + r.path + "\"");
    return g;
}

void SceneBuilder::fail(std::string message) { errors_.push_back(std::move(message)); }

}  // namespace mk

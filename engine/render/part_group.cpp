/*
 * Joins the meshes of an object's matching parts, its own and its descendants', into one mesh
 * whose vertices record their part number. gather() picks the members, marks each with this group
 * and gets the joined mesh; stillValid() tells whether what it recorded still holds, and release()
 * undoes it. Groups made from the same meshes share one result through a list that holds it
 * weakly. Members' material colours are not compared, so parts of different colours can be joined
 * and recolouring does not make a group invalid.
 */
#include "engine/render/part_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"

namespace mk {

namespace {

// Joined meshes by the list of part meshes they were made from, so soldiers of one look share
// one joined mesh (and one GPU copy). An entry lives while some group holds its mesh.
struct Joined {
    // Runs parallel to versions, in part order. Being weak, the entries do not keep the part
    // meshes alive.
    std::vector<std::weak_ptr<Mesh>> sources;
    std::vector<uint32_t> versions;
    std::weak_ptr<Mesh> mesh;
};

std::vector<Joined>& joinedMeshes() {
    static std::vector<Joined> all;
    return all;
}

std::shared_ptr<Mesh> join(const std::vector<std::shared_ptr<Mesh>>& parts) {
    auto& all = joinedMeshes();
    // Entries whose joined mesh has been freed are dropped here, on the next join, not when the
    // last group lets go.
    std::erase_if(all, [](const Joined& j) { return j.mesh.expired(); });
    for (const Joined& j : all) {
        if (j.sources.size() != parts.size()) continue;
        bool same = true;
        // Order matters as well as content, since the position in the list is the part number. A
        // freed source locks to null and so cannot match a new mesh at the same address; a changed
        // version rules out a stale copy.
        for (size_t i = 0; i < parts.size() && same; ++i)
            same = j.sources[i].lock() == parts[i] && j.versions[i] == parts[i]->version();
        if (same)
            if (auto m = j.mesh.lock()) return m;
    }
    auto m = std::make_shared<Mesh>();
    Joined entry;
    for (size_t p = 0; p < parts.size(); ++p) {
        const Mesh& s = *parts[p];
        m->name += (p ? "+" : "") + s.name;
        const auto base = static_cast<uint32_t>(m->positions.size());
        m->positions.insert(m->positions.end(), s.positions.begin(), s.positions.end());
        m->normals.insert(m->normals.end(), s.normals.begin(), s.normals.end());
        m->uvs.insert(m->uvs.end(), s.uvs.begin(), s.uvs.end());
        m->colors.insert(m->colors.end(), s.colors.begin(), s.colors.end());
        // Tags each vertex of this piece with its part number: pieces of 3 and 2 vertices give 0,
        // 0, 0, 1, 1.
        m->parts.insert(m->parts.end(), s.positions.size(), static_cast<uint8_t>(p));
        for (uint32_t i : s.indices) m->indices.push_back(base + i);
        entry.sources.push_back(parts[p]);
        entry.versions.push_back(s.version());
    }
    m->markChanged();
    entry.mesh = m;
    all.push_back(std::move(entry));
    return m;
}

}  // namespace

PartGroup::~PartGroup() { release(); }

void PartGroup::onEnable() { RenderWorld::of(gameObject().engine()).add(*this); }

void PartGroup::onDisable() {
    release();
    RenderWorld::of(gameObject().engine()).remove(*this);
}

// Safe to repeat. Only renderers still marked with this group are cleared, so another group's
// claim stays.
void PartGroup::release() {
    for (auto& r : members_)
        if (MeshRenderer* m = r.get(); m && m->group_ == this) m->group_ = nullptr;
    members_.clear();
    seen_.clear();
    mesh_.reset();
}

void PartGroup::gather() {
    // Must come first: the visit below skips renderers that have a group, and this group's old
    // members would be among them.
    release();
    if (!isActiveAndEnabled()) return;
    // Every live opaque part below is a candidate; the drawing key most of them share wins
    // (a soldier's body parts, not the rifle in his hands).
    struct Candidate {
        MeshRenderer* renderer;
        std::shared_ptr<Mesh> mesh;
        Seen key;
    };
    static std::vector<Candidate> all;  // scratch kept between calls (main thread only)
    all.clear();
    auto visit = [&](GameObject& g) {
        MeshRenderer* r = g.getComponent<MeshRenderer>();
        const MeshFilter* f = g.getComponent<MeshFilter>();
        if (!r || !f || !f->mesh || f->mesh->indices.empty() || f->mesh->vertexCount() == 0) return;
        // A renderer claimed by another group is left to it, so nested groups do not share
        // members.
        if (!r->isActiveAndEnabled() || r->group_) return;
        const Material* m = r->sharedMaterial().get();
        if (m && m->transparent()) return;
        // A renderer without a material gets the key of a lit, untextured, single-sided one, so
        // the two can be joined.
        all.push_back({r, f->mesh,
                       {f->mesh.get(), f->mesh->version(), m ? m->texture().get() : nullptr, m ? m->lit() : true,
                        m ? m->doubleSided() : false, r->castShadows, r->receiveShadows, g.layer()}});
    };
    visit(gameObject());
    gameObject().forEachDescendant(visit);
    auto sameKey = [](const Seen& a, const Seen& b) {
        return a.texture == b.texture && a.lit == b.lit && a.doubleSided == b.doubleSided &&
               a.castShadows == b.castShadows && a.receiveShadows == b.receiveShadows && a.layer == b.layer;
    };
    size_t best = 0, bestCount = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        size_t n = 0;
        // Each candidate counts itself. With six body parts of one key and two rifle parts of
        // another, the counts are 6 and 2 and the body wins; on a tie the first one visited stays.
        for (const Candidate& c : all) n += sameKey(c.key, all[i].key);
        if (n > bestCount) best = i, bestCount = n;
    }
    // A single part gains nothing from joining, so the group stays empty.
    if (bestCount < 2) {
        all.clear();
        return;
    }
    static std::vector<std::shared_ptr<Mesh>> meshes;
    meshes.clear();
    const Seen key = all[best].key;
    for (const Candidate& c : all) {
        // Matching parts beyond kMaxParts are passed over and keep a null group_.
        if (!sameKey(c.key, key) || members_.size() == kMaxParts) continue;
        // The three lists grow together: index i is the same part in members_, seen_ and the
        // joined mesh's part numbers.
        members_.emplace_back(c.renderer);
        seen_.push_back(c.key);
        meshes.push_back(c.mesh);
        c.renderer->group_ = this;
    }
    mesh_ = join(meshes);
    // Emptied at once because these static lists hold shared pointers that would keep meshes alive
    // until the next call.
    meshes.clear();
    all.clear();
}

// Compares each member with what gather() recorded, including mesh identity and version, which the
// grouping key ignores. It looks at current members only, and a group with none counts as valid.
bool PartGroup::stillValid() const {
    for (size_t i = 0; i < members_.size(); ++i) {
        const MeshRenderer* r = members_[i].get();
        if (!r || !r->isActiveAndEnabled()) return false;
        const Mesh* mesh = r->mesh();
        const Material* m = r->sharedMaterial().get();
        const Seen& s = seen_[i];
        // The mesh pointer is compared before it is used, so a recorded mesh that no longer exists
        // is not read.
        if (mesh != s.mesh || !mesh || mesh->version() != s.version) return false;
        if ((m ? m->texture().get() : nullptr) != s.texture || (m ? m->lit() : true) != s.lit ||
            (m ? m->doubleSided() : false) != s.doubleSided || (m && m->transparent()))
            return false;
        if (r->castShadows != s.castShadows || r->receiveShadows != s.receiveShadows ||
            r->gameObject().layer() != s.layer)
            return false;
    }
    return true;
}

}  // namespace mk

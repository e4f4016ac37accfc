#include "game/combat/bullet/bullet_trail.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/line_renderer.h"

namespace mk {

LineRenderer* BulletTrail::line() {
    LineRenderer* lr = gameObject().getComponent<LineRenderer>();
    return lr ? lr : gameObject().addComponent<LineRenderer>();
}

void BulletTrail::start() {
    if (!resting_) begin();
}

void BulletTrail::reused() {
    resting_ = false;
    begin();
}

void BulletTrail::rest() {
    resting_ = true;
    begin();  // a bullet parked before its first run gets its line and room now, not at its shot
    points_.clear();
    line()->positions.clear();
}

void BulletTrail::begin() {
    LineRenderer* lr = line();
    lr->useWorldSpace = true;
    lr->startWidth = Width;
    lr->endWidth = 0.f;
    lr->startColor = HeadColor;
    lr->endColor = TailColor;
    // Room for the whole streak (a point each 5 cm) now, so the flight itself never grows it.
    const size_t room = static_cast<size_t>(std::max(Length, 0.f) / 0.05f) + 4;
    points_.reserve(room);
    lr->positions.reserve(room);
    points_.assign(1, transform().position());
    lr->positions = points_;
}

void BulletTrail::lateUpdate() {
    if (resting_) return;
    const Vec3 head = transform().position();
    if (points_.empty()) points_.push_back(head);
    // A new point once the bullet has moved on; the head point always sits on the bullet.
    if (points_.size() < 2 || distance(points_[1], head) > 0.05f) points_.insert(points_.begin(), head);
    else points_[0] = head;
    // Keep Length metres of path, the last stretch cut to fit.
    float kept = 0.f;
    for (size_t i = 1; i < points_.size(); ++i) {
        const float seg = distance(points_[i - 1], points_[i]);
        if (kept + seg >= Length) {
            if (seg > 0.f) points_[i] = points_[i - 1] + (points_[i] - points_[i - 1]) * ((Length - kept) / seg);
            points_.resize(i + 1);
            break;
        }
        kept += seg;
    }
    if (LineRenderer* lr = gameObject().getComponent<LineRenderer>()) lr->positions = points_;
}

}  // namespace mk

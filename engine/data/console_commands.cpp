// The engine's console commands: time (wait, frames, timescale, fastforward), input (tap, drag,
// key), queries (active, get, prefs, scene, log, render), setpref and quit. The UI ones are in
// console_ui.cpp.

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/console.h"
#include "engine/data/console_util.h"
#include "engine/data/type_registry.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"

namespace mk {

using Json = nlohmann::json;

// The number must fill the whole word: 1e3 is read as 1000, while an empty word, 5s, inf and nan
// are refused. out may hold a partial result after false, so it must not be used then.
bool consoleNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Bounds the value before the caller narrows it: 1e39 is a valid double but beyond the largest
// float, about 3.4e38, and casting it would be undefined.
bool consoleFloat(const std::string& s, double& out) {
    return consoleNumber(s, out) && std::fabs(out) <= std::numeric_limits<float>::max();
}

Json dataToJson(const DataValue& v, const FieldType* t) {
    // std::visit picks the overload for the alternative that v.v holds. t is the declared type of
    // the value and may be null; an enum then prints as its number.
    struct V {
        const FieldType* t;
        Json operator()(std::monostate) const { return nullptr; }
        Json operator()(bool b) const { return b; }
        Json operator()(int i) const {
            // An enum prints by name only when both its type and this value are known to the
            // registry; otherwise the plain number is printed.
            if (t && t->kind == FieldKind::Enum)
                if (const EnumInfo* e = TypeRegistry::global().findEnum(t->target))
                    if (const std::string* n = e->nameOf(i)) return *n;
            return i;
        }
        Json operator()(float f) const { return f; }
        Json operator()(const std::string& s) const { return s; }
        Json operator()(Vec2 v) const { return Json::array({v.x, v.y}); }
        Json operator()(Vec3 v) const { return Json::array({v.x, v.y, v.z}); }
        Json operator()(Color c) const { return Json::array({c.r, c.g, c.b, c.a}); }
        Json operator()(Quat q) const {
            Vec3 e = q.eulerAngles();
            return Json::array({e.x, e.y, e.z});
        }
        Json operator()(const DataValue::List& l) const {
            Json a = Json::array();
            // Each element is printed with the list's element type, so a list of enums gives names
            // too.
            for (auto& e : l) a.push_back(dataToJson(e, t && t->element ? t->element.get() : nullptr));
            return a;
        }
        Json operator()(const RefPath& r) const { return (r.absolute ? "/" : "") + r.path; }
        Json operator()(const DataValue::Calls& c) const {
            Json a = Json::array();
            for (auto& b : c) a.push_back({{"target", b.target.path}, {"component", b.component}, {"method", b.method}});
            return a;
        }
    };
    return std::visit(V{t}, v.v);
}

// Returns null and fills fail when nothing is at the path; on success fail is left as it was, so
// callers test the pointer.
GameObject* consoleObject(Console& c, const std::string& path, ConsoleReply& fail) {
    GameObject* g = c.engine().findByPath(path);
    if (!g) fail = ConsoleReply::fail("no object at \"" + path + "\"");
    return g;
}

// Takes two frames. The press queued here is applied in the next frame; the first poll, after that
// frame, queues the release; the second poll, after the release frame, answers with value. With
// both events in one frame, there would be no frame that ends with the button down.
Console::Pending pressAndRelease(Console& c, Vec2 p, Json value) {
    c.queueInput([p](Input& in) {
        in.mouseMoved(p);
        in.mouseButtonChanged(0, true);
    });
    // The stage is shared through a pointer because std::function may copy the closure, and a
    // captured int could not be changed in a lambda that is not mutable.
    auto stage = std::make_shared<int>(0);
    return [&c, p, stage, value]() -> std::optional<ConsoleReply> {
        if (*stage == 0) {  // the press frame ran: release in the next one
            c.queueInput([p](Input& in) {
                in.mouseMoved(p);
                in.mouseButtonChanged(0, false);
            });
            *stage = 1;
            return std::nullopt;
        }
        return ConsoleReply::of(value);
    };
}

namespace {

ConsoleReply usage(const std::string& u) { return ConsoleReply::fail("usage: " + u); }

Console::Outcome cmdWait(Console& c, const Console::Args& a) {
    double s;
    if (a.size() != 2 || !consoleNumber(a[1], s) || s < 0) return usage("wait SECONDS");
    Engine& e = c.engine();
    // The end is fixed up front: at time 12, wait 1.5 ends once unscaledTime reaches 13.5. The
    // clock read here and in the poll must be the same one.
    const double until = e.time().unscaledTime + s;
    if (s == 0) return ConsoleReply::of(nullptr);
    return Console::Pending([&e, until]() -> std::optional<ConsoleReply> {
        // The slack stops rounding from costing an extra frame when the summed steps land just
        // below the end.
        if (e.time().unscaledTime + 1e-6 < until) return std::nullopt;
        return ConsoleReply::of(nullptr);
    });
}

Console::Outcome cmdFrames(Console& c, const Console::Args& a) {
    double n;
    if (a.size() != 2 || !consoleNumber(a[1], n) || n < 0 || n != std::floor(n) || n > 1e9) return usage("frames N");
    if (n == 0) return ConsoleReply::of(nullptr);
    auto left = std::make_shared<long long>(static_cast<long long>(n));
    return Console::Pending([left]() -> std::optional<ConsoleReply> {
        // Polled once after each frame: with 3, the polls leave 2, 1 and 0, and the third one
        // answers.
        if (--*left > 0) return std::nullopt;
        return ConsoleReply::of(nullptr);
    });
}

Console::Outcome cmdTap(Console& c, const Console::Args& a) {
    double x, y;
    if (a.size() != 3 || !consoleFloat(a[1], x) || !consoleFloat(a[2], y)) return usage("tap X Y");
    return pressAndRelease(c, Vec2(float(x), float(y)), nullptr);
}

Console::Outcome cmdDrag(Console& c, const Console::Args& a) {
    double x1, y1, x2, y2, s;
    if (a.size() != 6 || !consoleFloat(a[1], x1) || !consoleFloat(a[2], y1) || !consoleFloat(a[3], x2) ||
        !consoleFloat(a[4], y2) || !consoleNumber(a[5], s) || s < 0)
        return usage("drag X1 Y1 X2 Y2 SECONDS");
    const Vec2 from{float(x1), float(y1)}, to{float(x2), float(y2)};
    c.queueInput([from](Input& in) {
        in.mouseMoved(from);
        in.mouseButtonChanged(0, true);
    });
    Engine& e = c.engine();
    const double start = e.time().unscaledTime;
    auto released = std::make_shared<bool>(false);
    // Each frame moves the finger to where it should be by then; at the end it lifts at `to`.
    return Console::Pending([&c, &e, from, to, s, start, released]() -> std::optional<ConsoleReply> {
        // Answers only on the poll after the release was queued, when a frame has applied it.
        if (*released) return ConsoleReply::of(nullptr);
        // The fraction of the drag done by now; 0 seconds counts as done, which also avoids the
        // division. With 0.1 s of 0.5 s gone, t is 0.2, so a drag from x 0 to 100 moves to 20.
        double t = s <= 0 ? 1.0 : (e.time().unscaledTime - start) / s;
        if (t >= 1.0 - 1e-6) {
            c.queueInput([to](Input& in) {
                in.mouseMoved(to);
                in.mouseButtonChanged(0, false);
            });
            *released = true;
            return std::nullopt;
        }
        Vec2 p = from + (to - from) * float(t);
        c.queueInput([p](Input& in) { in.mouseMoved(p); });
        return std::nullopt;
    });
}

Console::Outcome cmdKey(Console& c, const Console::Args& a) {
    if (a.size() != 2) return usage("key NAME (\"space\", \"escape\", \"r\", \"left shift\"...)");
    std::string k = a[1];
    // Down and up take a frame each, as in pressAndRelease, so the game has a frame in which the
    // key is held. A name of two words needs quotes, because the usage allows only one word.
    c.queueInput([k](Input& in) { in.keyChanged(k, true); });
    auto stage = std::make_shared<int>(0);
    return Console::Pending([&c, k, stage]() -> std::optional<ConsoleReply> {
        if (*stage == 0) {
            c.queueInput([k](Input& in) { in.keyChanged(k, false); });
            *stage = 1;
            return std::nullopt;
        }
        return ConsoleReply::of(nullptr);
    });
}

// What the window manager or the phone does: another window takes the focus, or it comes back.
Console::Outcome cmdFocus(Console& c, const Console::Args& a) {
    if (a.size() != 2 || (a[1] != "lost" && a[1] != "gained")) return usage("focus lost|gained");
    const bool focused = a[1] == "gained";
    c.queueInput([focused](Input& in) { in.setFocus(focused); });
    auto stage = std::make_shared<int>(0);
    return Console::Pending([stage]() -> std::optional<ConsoleReply> {
        // The first poll follows the frame that applied the change and lets one more run, so the
        // answer comes after two frames.
        if ((*stage)++ == 0) return std::nullopt;  // one frame sees the change
        return ConsoleReply::of(nullptr);
    });
}

Console::Outcome cmdActive(Console& c, const Console::Args& a) {
    if (a.size() != 2) return usage("active PATH");
    ConsoleReply fail;
    GameObject* g = consoleObject(c, a[1], fail);
    if (!g) return fail;
    return ConsoleReply::of(g->activeInHierarchy());
}

Console::Outcome cmdGet(Console& c, const Console::Args& a) {
    if (a.size() != 4) return usage("get PATH COMPONENT FIELD");
    ConsoleReply fail;
    GameObject* g = consoleObject(c, a[1], fail);
    if (!g) return fail;
    const TypeInfo* t = TypeRegistry::global().find(a[2]);
    if (!t) return ConsoleReply::fail("unknown component type \"" + a[2] + "\"");
    Component* comp = nullptr;
    // The first matching component in the object's order wins; later ones of the same type cannot
    // be reached by this command.
    for (auto& x : g->components())
        if (t->isInstance(*x) && !comp) comp = x.get();
    if (!comp) return ConsoleReply::fail("object \"" + a[1] + "\" has no " + a[2]);
    const FieldInfo* f = t->findField(a[3]);
    if (!f) return ConsoleReply::fail("no field \"" + a[3] + "\" on " + a[2]);
    if (!f->get) return ConsoleReply::fail("field \"" + a[3] + "\" of " + a[2] + " cannot be read");
    return ConsoleReply::of(dataToJson(f->get(*comp), &f->type));
}

Console::Outcome cmdPrefs(Console& c, const Console::Args&) {
    Preferences& p = c.engine().prefs();
    // Starts as an object, so empty preferences print {} and not null, for which emit would leave
    // out the value.
    Json out = Json::object();
    for (auto& [k, text] : p.entries()) {
        // Ints and floats print as numbers: a key holds an int when both defaults come back
        // different from the probes.
        const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
        // Two different defaults show whether the key really holds an int: a stored 7 comes back
        // as 7 both times, while a fallback gives lo once and hi once. A single probe would
        // confuse a stored value with its own default. The float test below works the same way
        // with -1 and 1.
        if (p.getInt(k, lo) == p.getInt(k, hi)) out[k] = p.getInt(k);
        else if (p.getFloat(k, -1.f) == p.getFloat(k, 1.f)) out[k] = p.getFloat(k);
        else out[k] = text;
    }
    return ConsoleReply::of(out);
}

Console::Outcome cmdSetpref(Console& c, const Console::Args& a) {
    double v;
    // The range is checked before the cast, because converting a double that does not fit int32_t
    // is undefined; the bounds are the smallest and largest int32_t.
    if (a.size() != 3 || !consoleNumber(a[2], v) || v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0)
        return usage("setpref KEY INTEGER");
    c.engine().prefs().setInt(a[1], static_cast<int32_t>(v));
    return ConsoleReply::of(static_cast<int>(v));
}

Console::Outcome cmdScene(Console& c, const Console::Args&) {
    const Scene& s = c.engine().scenes().activeScene();
    return ConsoleReply::of({{"name", s.name()}, {"index", s.buildIndex()}});
}

Console::Outcome cmdLog(Console&, const Console::Args& a) {
    double n = 20;
    if (a.size() == 2 && (!consoleNumber(a[1], n) || n < 0 || n != std::floor(n))) return usage("log [N]");
    // More than the log keeps is every line it has.
    const size_t count = n >= double(kLogCapacity) ? kLogCapacity : static_cast<size_t>(n);
    Json lines = Json::array();
    for (auto& l : Log::last(count)) lines.push_back(l);
    return ConsoleReply::of(lines);
}

Console::Outcome cmdTimescale(Console& c, const Console::Args& a) {
    if (a.size() == 2) {
        double v;
        if (!consoleNumber(a[1], v) || v < 0 || v > 100) return usage("timescale [VALUE 0..100]");
        c.engine().setTimeScale(static_cast<float>(v));
    } else if (a.size() > 2) {
        return usage("timescale [VALUE]");
    }
    // Read back from the engine after any change, so the command both sets and queries; expect
    // timescale 2 == 2 changes the scale too.
    return ConsoleReply::of(c.engine().timeScale());
}

// The headless clock, faster: game time runs ahead however the game sets its time scale (the
// bullet camera eases it every frame, so timescale would not stick).
Console::Outcome cmdFastforward(Console& c, const Console::Args& a) {
    TimeState& t = c.engine().time();
    if (a.size() == 2) {
        double v;
        // The factor at which a frame of 1/60 s grows to maximumDeltaTime: a maximum of 0.1 s
        // allows up to 6.
        const double most = t.maximumDeltaTime * 60.0;
        if (!consoleNumber(a[1], v) || v < 1 || v > most)
            return usage("fastforward [FACTOR 1.." + std::to_string(int(most)) + "]");
        if (!Platform::of(c.engine()).headless()) return ConsoleReply::fail("fastforward needs a headless run (a window keeps real time)");
        t.clockRate = static_cast<float>(v);
    }
    return ConsoleReply::of(t.clockRate);
}

Console::Outcome cmdScreenshot(Console&, const Console::Args&) {
    return ConsoleReply::fail("screenshot needs a window (this run is headless)");
}

// What the renderer drew in the last frame (all zero when headless).
Console::Outcome cmdRender(Console& c, const Console::Args& a) {
    // "render partgroups on|off" switches joined part draws, so a frozen frame can be compared
    // both ways; the reply then tells the setting and the figures of the last frame.
    const bool toggle = a.size() == 3 && a[1] == "partgroups" && (a[2] == "on" || a[2] == "off");
    // The usage allows 0 to 2 words, so render partgroups alone gets past the word count and is
    // refused here.
    if (a.size() != 1 && !toggle) return usage("render [partgroups] [on|off]");
    Renderer* r = c.engine().system<Renderer>();
    if (toggle && r) r->setPartGroups(a[2] == "on");
    const RenderStats s = r ? r->stats() : RenderStats{};
    return ConsoleReply::of(Json{{"drawCalls", s.drawCalls},
                                 {"triangles", s.triangles},
                                 {"objects", s.objects},
                                 {"shadowCasters", s.shadowCasters},
                                 {"shadowDrawCalls", s.shadowDrawCalls},
                                 {"partGroups", r && r->partGroups()},
                                 {"headless", !r || r->headless()}});
}

Console::Outcome cmdQuit(Console& c, const Console::Args&) {
    // Sets quit_, which stops betweenFrames from taking another line; the engine is told
    // separately. The reply is still printed, since runLine emits it after the handler returns.
    c.requestQuit();
    c.engine().quit();
    return ConsoleReply::of(nullptr);
}

}  // namespace

// The usage texts also set the word counts that call enforces, so they must match what the
// handlers accept. Commands marked true answer at once; one that returns Pending must not be
// marked, since expect cannot use it.
void registerConsoleCommands() {
    Console::addCommand("wait", cmdWait, "wait SECONDS");
    Console::addCommand("frames", cmdFrames, "frames N");
    Console::addCommand("tap", cmdTap, "tap X Y");
    Console::addCommand("drag", cmdDrag, "drag X1 Y1 X2 Y2 SECONDS");
    Console::addCommand("key", cmdKey, "key NAME");
    Console::addCommand("focus", cmdFocus, "focus lost|gained");
    Console::addCommand("active", cmdActive, "active PATH", true);
    Console::addCommand("get", cmdGet, "get PATH COMPONENT FIELD", true);
    Console::addCommand("prefs", cmdPrefs, "prefs", true);
    Console::addCommand("setpref", cmdSetpref, "setpref KEY INTEGER");
    Console::addCommand("scene", cmdScene, "scene", true);
    Console::addCommand("log", cmdLog, "log [N]", true);
    Console::addCommand("timescale", cmdTimescale, "timescale [VALUE]", true);
    Console::addCommand("fastforward", cmdFastforward, "fastforward [FACTOR]", true);
    Console::addCommand("screenshot", cmdScreenshot, "screenshot FILE");
    Console::addCommand("render", cmdRender, "render [partgroups] [on|off]", true);
    Console::addCommand("quit", cmdQuit, "quit");
}

}  // namespace mk

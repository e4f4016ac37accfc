/*
 * Turns the JSON text of scenes and templates into trees of ObjectDesc, or into one error message
 * that names the file and the place in it. DataParser's two entry points each make a ParserImpl
 * for one file, which refuses too deep nesting, parses the text, walks the tree recursively and
 * then checks the references once the tree is complete. Template instances are expanded in place:
 * the library gets the same DataParser back, and its reading_ stack, shared by nested reads, stops
 * a template from containing itself. Errors travel as a thrown Failure up to the entry point,
 * which sets desc only after everything has passed.
 */
#include "engine/data/data_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/methods.h"
#include "engine/data/asset_registry.h"
#include "engine/data/type_registry.h"

namespace mk {

using Json = nlohmann::ordered_json;

// Escapes key as a JSON Pointer segment: "/objects/0" and "a/b~" give "/objects/0/a~1b~0". One
// pass over the characters keeps the '~' it writes from being escaped again. Callers add array
// indices by plain concatenation, since digits need no escaping.
std::string jsonPointerAppend(const std::string& path, std::string_view key) {
    std::string out = path;
    out += '/';
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Counts this object and everything below it, so a leaf gives 1 and a root with two leaf children
// gives 3.
size_t ObjectDesc::count() const {
    size_t n = 1;
    for (auto& c : children) n += c.count();
    return n;
}

// Walks down one name per round, so "Panel/Title" looks for Panel among the children and then for
// Title among Panel's. An empty path or "." gives this object itself, and a name that is missing
// at its level gives nullptr. Among siblings of the same name the first one wins, with no way back
// to try the second.
const ObjectDesc* ObjectDesc::find(std::string_view path) const {
    const ObjectDesc* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        // The rest is cut off before the segment is looked at, so the continue below still moves
        // forward; without that order "." would loop for ever.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (seg.empty() || seg == ".") continue;
        const ObjectDesc* next = nullptr;
        for (auto& c : cur->children)
            if (c.name == seg) {
                next = &c;
                break;
            }
        cur = next;
    }
    return cur;
}

namespace {

// Does not derive from std::exception, so the entry points need their own catch for it. It must
// not leave parseScene or parseTemplate, which hand its message back in the result.
struct Failure {
    std::string message;
};

// Takes the result of closestName: "Slider" becomes " (did you mean Slider?)", and an empty string
// adds nothing to the message.
std::string hint(const std::string& s) { return s.empty() ? std::string() : " (did you mean " + s + "?)"; }

// Words a value for the "got ..." end of an error. Numbers are quoted as JSON writes them, strings
// are cut after 40 bytes and containers are named without their contents, which keeps the message
// to a readable length.
std::string kindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "the integer " + j.dump();
        case Json::value_t::number_float: return "the number " + j.dump();
        case Json::value_t::string: {
            std::string s = j.get<std::string>();
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return "the string \"" + s + "\"";
        }
        case Json::value_t::array: return "an array of " + std::to_string(j.size());
        case Json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

// nlohmann's parser keeps its own stack, but the loader walks the tree recursively; refuse
// absurd nesting before parsing at all.
bool nestedTooDeep(std::string_view text, int limit) {
    // Counts the brackets that are open at once. Those inside strings must not count, so the scan
    // follows quotes, and escape keeps \" from ending a string. With a limit of 256 the 257th open
    // bracket is refused. Unbalanced text is not judged here: the parser reports it afterwards.
    int depth = 0;
    bool inString = false, escape = false;
    for (char c : text) {
        if (inString) {
            if (escape) escape = false;
            else if (c == '\\') escape = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Splits "a/b" into the first segment and the rest.
std::pair<std::string_view, std::string_view> firstSegment(std::string_view p) {
    // Both halves are views into p, so the string behind it must outlive them. Without a slash the
    // rest is empty, which lookup takes to mean the root itself.
    size_t slash = p.find('/');
    if (slash == std::string_view::npos) return {p, {}};
    return {p.substr(0, slash), p.substr(slash + 1)};
}

}  // namespace

// The state of reading one file: its name for messages and its running object count. What nested
// reads must share, the template library and the stack of names being read, stays in the
// DataParser.
class ParserImpl {
public:
    ParserImpl(DataParser& parser, std::string file) : parser_(parser), file_(std::move(file)) {}

    // Throws "file: /json/pointer: message", with "/" for the top of the document. Being noreturn,
    // it can end a function that returns a value and can stand as a guard before code that relies
    // on the check.
    [[noreturn]] void fail(const std::string& path, const std::string& msg) const {
        throw Failure{file_ + ": " + (path.empty() ? std::string("/") : path) + ": " + msg};
    }
    // The same prefix as in fail, kept in descriptions and references so that a check made later,
    // when the JSON position is gone, can still name the place.
    std::string where(const std::string& path) const { return file_ + ": " + (path.empty() ? "/" : path); }

    // Both exceptions of the library become a Failure here, so that syntax errors read like the
    // loader's own messages.
    Json parseText(std::string_view text) {
        if (nestedTooDeep(text, 256)) throw Failure{file_ + ": nested deeper than 256 levels"};
        try {
            return Json::parse(text.begin(), text.end());
        } catch (const Json::parse_error& e) {
            std::string what = e.what();
            // The library's text opens with its own id in square brackets; what follows "] " is
            // the part a reader can use, position included.
            if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
            throw Failure{file_ + ": malformed JSON: " + what};
        } catch (const Json::out_of_range&) {
            // The library's text ("number overflow parsing '1e309'") names no place: find it.
            throw Failure{file_ + ": " + numberOutOfRange(text)};
        }
    }

    // Where the first number too large for a double is, and what it is.
    static std::string numberOutOfRange(std::string_view text) {
        // Rescans the text by hand: newlines are counted everywhere, strings are skipped so that
        // digits in them are not taken for numbers, and each run of number characters goes through
        // strtod. A value such as 1e309 comes back infinite, and that is the one reported.
        size_t line = 1;
        bool inString = false;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\n') ++line;
            if (inString) {
                // Steps over the escaped character, so \" does not end the string.
                if (c == '\\') ++i;
                else if (c == '"') inString = false;
                continue;
            }
            if (c == '"') inString = true;
            if (c != '-' && (c < '0' || c > '9')) continue;
            size_t end = i;
            while (end < text.size() && std::strchr("+-.eE0123456789", text[end])) ++end;
            // strtod needs a terminated string, which a view into the text does not give.
            const std::string number(text.substr(i, end - i));
            if (!std::isfinite(std::strtod(number.c_str(), nullptr)))
                return "line " + std::to_string(line) + ": the number " + number + " is out of range";
            // The loop's own ++i then lands on the first character after the number.
            i = end - 1;
        }
        return "a number is out of range";
    }

    // One load creates at most DataParser::kMaxObjects objects (templates inside templates
    // multiply quickly: six levels of ten are a million).
    void count(size_t objects, const std::string& path) {
        // Callers add before they build or copy the objects, so an oversized file is refused
        // before its tree takes the memory. A template read on the way has a counter of its own
        // and passes its total on as objectCount.
        made_ += objects;
        if (made_ > DataParser::kMaxObjects)
            fail(path, "this would create more than " + std::to_string(DataParser::kMaxObjects) +
                           " objects, the most one file may make (templates inside templates multiply)");
    }

    // --- objects --------------------------------------------------------------------------

    void parseObject(const Json& j, const std::string& path, ObjectDesc& out, int depth) {
        // Fills out from one JSON object, and parseChildren calls back here for the levels below.
        // Keys are taken in the order of the file, since Json is the ordered variant. A key that
        // is absent leaves the field of out as it was.
        if (!j.is_object()) fail(path, "expected an object, got " + kindOf(j));
        // The depth starts at 0 for each root of a scene and for a template's root, so the limit
        // holds per file and not for the expanded tree.
        if (depth > DataParser::kMaxDepth)
            fail(path, "objects nested deeper than " + std::to_string(DataParser::kMaxDepth));
        // Must come before the template branch, because expandTemplate saves this value and puts
        // it back after overwriting out.
        out.where = where(path);
        if (j.contains("template")) {
            expandTemplate(j, path, out, depth);
            return;
        }
        // Plain objects count one each. An instance is not counted here: expandTemplate adds the
        // template's whole total, which already includes its root.
        count(1, path);
        static const std::vector<std::string> keys = {"name",      "tag",        "layer",   "active",
                                                      "transform", "components", "children"};
        for (auto& [k, v] : j.items()) {
            const std::string p = jsonPointerAppend(path, k);
            if (k == "children") parseChildren(v, p, out, depth);
            else if (k == "components") parseComponents(v, p, out);
            else if (!parseCommonKey(k, v, p, out)) unknownKey(k, p, keys);
        }
    }

    // Keys that plain objects and template instances share. Returns false for other keys.
    bool parseCommonKey(const std::string& k, const Json& v, const std::string& p, ObjectDesc& out) {
        // On a template instance out already holds the template's values, so each key given here
        // replaces one of them and the rest stay.
        if (k == "name") {
            out.name = string(v, p);
            // Paths are names joined by '/', so a name holding one could never be found.
            if (out.name.find('/') != std::string::npos) fail(p, "an object name cannot contain '/', got " + kindOf(v));
        } else if (k == "tag") out.tag = string(v, p);
        else if (k == "layer") {
            int l = integer(v, p);
            // The range gives 32 layers, 0 to 31; both ends are accepted.
            if (l < 0 || l > 31) fail(p, "expected a layer 0..31, got " + kindOf(v));
            out.layer = l;
        } else if (k == "active") out.active = boolean(v, p);
        else if (k == "transform") parseTransform(v, p, out);
        else if (!k.empty() && k[0] == '_') {}  // notes for people, ignored
        else return false;
        return true;
    }

    // Fails with the nearest accepted key as a suggestion and the full list after it, so keys must
    // name what the caller's own branches accept.
    [[noreturn]] void unknownKey(const std::string& k, const std::string& p, const std::vector<std::string>& keys) const {
        std::string list;
        for (auto& s : keys) list += (list.empty() ? "" : ", ") + s;
        fail(p, "unknown key \"" + k + "\"" + hint(closestName(k, keys)) + "; expected one of " + list);
    }

    // Appends to the children already there, so an instance keeps its template's children and gets
    // the file's after them.
    void parseChildren(const Json& v, const std::string& p, ObjectDesc& out, int depth) {
        if (!v.is_array()) fail(p, "expected an array of objects, got " + kindOf(v));
        // The existing children are part of the sum because reserve takes a total, not an
        // increase.
        out.children.reserve(out.children.size() + v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            out.children.emplace_back();
            // The reference to back() stays valid during the call: the recursion grows the new
            // child's own list, not this one.
            parseObject(v[i], p + "/" + std::to_string(i), out.children.back(), depth + 1);
        }
    }

    // Each of the three keys is optional and set by itself. An instance that gives only a position
    // keeps the rotation and scale of its template.
    void parseTransform(const Json& v, const std::string& p, ObjectDesc& out) {
        if (!v.is_object()) fail(p, "expected an object {position, rotation, scale}, got " + kindOf(v));
        for (auto& [k, x] : v.items()) {
            const std::string q = jsonPointerAppend(p, k);
            if (k == "position") out.position = vec<3>(x, q);
            else if (k == "rotation") {
                Vec3 e = vec<3>(x, q);
                out.rotation = Quat::euler(e);
            } else if (k == "scale") out.scale = vec<3>(x, q);
            else unknownKey(k, q, {"position", "rotation", "scale"});
        }
    }

    // Adds one component for each type named. On a template instance this adds to the components
    // the template brought; changing one of those is the work of parseOverrides.
    void parseComponents(const Json& v, const std::string& p, ObjectDesc& out) {
        if (!v.is_object()) fail(p, "expected an object {\"Type\": {fields}}, got " + kindOf(v));
        for (auto& [typeName, fields] : v.items()) {
            const std::string q = jsonPointerAppend(p, typeName);
            // A leading underscore marks a note here too, so it is skipped before the type lookup
            // that would refuse it.
            if (!typeName.empty() && typeName[0] == '_') continue;
            const TypeInfo* t = TypeRegistry::global().find(typeName);
            if (!t)
                fail(q, "unknown component type \"" + typeName + "\"" +
                            hint(closestName(typeName, TypeRegistry::global().typeNames())));
            // Registered types without a create function are there to be referred to, not built.
            if (!t->create) fail(q, typeName + " cannot be created from data (it is a base type)");
            ComponentDesc c;
            c.type = t;
            c.where = where(q);
            parseFields(fields, q, c);
            out.components.push_back(std::move(c));
        }
    }

    // Reads field values into c, for a new component as well as for an override of a template's.
    // c.type must be set, as the fields are looked up on it. Null is accepted as "no values": the
    // component is there, with no field set from the file.
    void parseFields(const Json& v, const std::string& p, ComponentDesc& c) {
        if (v.is_null()) return;
        if (!v.is_object()) fail(p, "expected an object of field values, got " + kindOf(v));
        for (auto& [name, x] : v.items()) {
            const std::string q = jsonPointerAppend(p, name);
            if (!name.empty() && name[0] == '_') continue;
            const FieldInfo* f = c.type->findField(name);
            if (!f)
                fail(q, "no field \"" + name + "\" on " + c.type->name + hint(closestName(name, c.type->fieldNames())));
            DataValue d = value(x, f->type, q);
            // A field appears once in the list. If the template set it to 2 and the override says
            // 5, the entry keeps its place and now holds 5; a field not yet listed is added at the
            // end.
            auto same = std::find_if(c.fields.begin(), c.fields.end(), [&](auto& e) { return e.first == f; });
            if (same != c.fields.end()) same->second = std::move(d);
            else c.fields.emplace_back(f, std::move(d));
        }
    }

    // --- templates ------------------------------------------------------------------------

    void expandTemplate(const Json& j, const std::string& path, ObjectDesc& out, int depth) {
        // Copies the template's finished tree into out and then lays the instance's own keys over
        // the copy. The library's description stays unchanged, so several instances can start from
        // the same one.
        const std::string tp = path + "/template";
        const std::string name = string(j["template"], tp);
        // reading_ holds the templates whose files are being read right now, outermost first. If A
        // uses B and B uses A, the second request for A finds it there and fails instead of
        // recursing without end.
        if (parser_.reading(name)) fail(tp, "template \"" + name + "\" contains itself");
        // Bounds chains that never repeat a name, which the check above lets through.
        if (static_cast<int>(parser_.reading_.size()) >= DataParser::kMaxTemplateDepth)
            fail(tp, "templates nested deeper than " + std::to_string(DataParser::kMaxTemplateDepth));
        if (!parser_.templates_) fail(tp, "no template named \"" + name + "\" (no template library)");
        std::string err;
        auto t = parser_.templates_->getTemplate(name, parser_, err);
        if (!t) fail(tp, "cannot use template \"" + name + "\": " + err);
        // Before the copy below, so a template that would pass the object limit is refused without
        // being duplicated.
        count(t->objectCount, path);
        const std::string keepWhere = out.where;
        // Replaces everything in out, its place in the file too. That place is put back because
        // messages about the instance should point at the file that uses the template.
        out = t->root;
        // Marks the root that relative references inside this instance start from; checkRefs
        // switches to it on the way down.
        out.anchor = true;
        out.where = keepWhere;
        static const std::vector<std::string> keys = {"template", "name",      "tag",        "layer",   "active",
                                                      "transform", "overrides", "components", "children"};
        // Each key acts on what the earlier ones left. An override for a child that the instance
        // adds itself works only if "children" stands before "overrides" in the file.
        for (auto& [k, v] : j.items()) {
            const std::string p = jsonPointerAppend(path, k);
            if (k == "template") continue;
            if (k == "overrides") parseOverrides(v, p, out, name);
            else if (k == "components") parseComponents(v, p, out);
            else if (k == "children") parseChildren(v, p, out, depth);
            else if (!parseCommonKey(k, v, p, out)) unknownKey(k, p, keys);
        }
    }

    // "overrides": {"<path in the template>": {"active": false, "<Type>": {fields}}}
    void parseOverrides(const Json& v, const std::string& p, ObjectDesc& inst, const std::string& tname) {
        if (!v.is_object()) fail(p, "expected an object {\"path\": {\"Type\": {fields}}}, got " + kindOf(v));
        for (auto& [objPath, entry] : v.items()) {
            const std::string q = jsonPointerAppend(p, objPath);
            // The path starts below the instance's root, and "." or an empty key means the root
            // itself. The pointer stays good for this entry, since only components and fields
            // below it are changed.
            ObjectDesc* target = inst.find(objPath);
            if (!target) fail(q, "template \"" + tname + "\" has no object at \"" + objPath + "\"");
            if (!entry.is_object()) fail(q, "expected an object {\"Type\": {fields}}, got " + kindOf(entry));
            for (auto& [k, fields] : entry.items()) {
                const std::string r = jsonPointerAppend(q, k);
                // Tested before the component names, because "active" belongs to the object and
                // not to one of its components.
                if (k == "active") {
                    target->active = boolean(fields, r);
                    continue;
                }
                if (!k.empty() && k[0] == '_') continue;
                ComponentDesc* comp = nullptr;
                for (auto& c : target->components)
                    if (c.type->name == k) comp = &c;
                // Overrides change components the template has and never add one. "active" joins
                // the suggestions because it is the other key accepted here.
                if (!comp) {
                    std::vector<std::string> have;
                    for (auto& c : target->components) have.push_back(c.type->name);
                    have.push_back("active");
                    fail(r, "object \"" + objPath + "\" of template \"" + tname + "\" has no " + k +
                                hint(closestName(k, have)));
                }
                parseFields(fields, r, *comp);
            }
        }
    }

    // --- values ---------------------------------------------------------------------------

    std::string string(const Json& v, const std::string& p) const {
        if (!v.is_string()) fail(p, "expected a string, got " + kindOf(v));
        return v.get<std::string>();
    }
    bool boolean(const Json& v, const std::string& p) const {
        if (!v.is_boolean()) fail(p, "expected true or false, got " + kindOf(v));
        return v.get<bool>();
    }
    // Accepts whole numbers that fit an int, also when written as a float: 3.0 gives 3, while 3.5
    // falls through to the error at the end.
    int integer(const Json& v, const std::string& p) const {
        if (v.is_number_integer() || v.is_number_unsigned()) {
            // Unsigned values are compared before the conversion to int64_t. 18446744073709551615
            // would turn into -1 there and pass the range check that follows.
            if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
                fail(p, "expected an integer that fits 32 bits, got " + kindOf(v));
            int64_t x = v.get<int64_t>();
            if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
                fail(p, "expected an integer that fits 32 bits, got " + kindOf(v));
            return static_cast<int>(x);
        }
        if (v.is_number_float()) {
            double d = v.get<double>();
            if (std::floor(d) == d && std::fabs(d) < 2147483647.0) return static_cast<int>(d);
        }
        fail(p, "expected an integer, got " + kindOf(v));
    }
    float number(const Json& v, const std::string& p) const {
        if (!v.is_number()) fail(p, "expected a number, got " + kindOf(v));
        double d = v.get<double>();
        // The limit lies a little under the largest float, about 3.4e38, so the cast below cannot
        // overflow.
        if (!std::isfinite(d) || std::fabs(d) > 3.0e38) fail(p, "expected a finite number, got " + kindOf(v));
        return static_cast<float>(d);
    }
    // Reads exactly N numbers, and an error names the element, as in ".../position/1". With N = 2
    // only x and y are set from the file, and the callers use just those two.
    template <int N>
    Vec3 vec(const Json& v, const std::string& p) const {
        if (!v.is_array() || v.size() != N)
            fail(p, std::string("expected an array of ") + std::to_string(N) + " numbers, got " + kindOf(v));
        Vec3 out;
        for (int i = 0; i < N; ++i) out[i] = number(v[static_cast<size_t>(i)], p + "/" + std::to_string(i));
        return out;
    }
    Color color(const Json& v, const std::string& p) const {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            // Reads the two hex digits at i and scales them to 0..1. "#ff8000" gives 255/255 = 1,
            // then 8 * 16 + 0 = 128, so about 0.502, then 0. It reads s[i + 1] unchecked, so it
            // may run only after the length test below.
            auto hex = [&](size_t i) -> float {
                auto d = [&](char c) -> int {
                    if (c >= '0' && c <= '9') return c - '0';
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                    fail(p, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + kindOf(v));
                };
                return static_cast<float>(d(s[i]) * 16 + d(s[i + 1])) / 255.f;
            };
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
                fail(p, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + kindOf(v));
            // Six digits leave the colour opaque; the fourth pair is read only when the string has
            // 9 characters.
            return Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f);
        }
        if (!v.is_array() || (v.size() != 3 && v.size() != 4))
            fail(p, "expected a colour [r, g, b] or [r, g, b, a] (0..1) or \"#rrggbb\", got " + kindOf(v));
        // An array of three keeps the alpha of 1 set here.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) c[i] = number(v[i], p + "/" + std::to_string(i));
        return Color(c[0], c[1], c[2], c[3]);
    }
    // Splits off the leading slash: "/Canvas/Play" becomes absolute with the path "Canvas/Play",
    // and "Play" stays relative. The path is only recorded, because the object may stand later in
    // the file; checkRefs looks it up at the end.
    RefPath ref(const Json& v, const std::string& p) const {
        std::string s = string(v, p);
        RefPath r;
        r.absolute = !s.empty() && s[0] == '/';
        r.path = r.absolute ? s.substr(1) : s;
        r.where = where(p);
        if (r.path.empty() && r.absolute) fail(p, "expected an object path, got \"/\"");
        if (s.empty()) fail(p, "expected an object path (\".\" for the root), got an empty string");
        return r;
    }

    // Picks the reader for the field's kind. Null for a reference, template or asset gives an
    // empty value, meaning none. Templates and assets are stored by name once the name is known to
    // exist, so a misspelt one fails here with its place.
    DataValue value(const Json& v, const FieldType& t, const std::string& p) {
        switch (t.kind) {
            case FieldKind::Int: return integer(v, p);
            case FieldKind::Float: return number(v, p);
            case FieldKind::Bool: return boolean(v, p);
            case FieldKind::String: return string(v, p);
            case FieldKind::Vec2: {
                Vec3 x = vec<2>(v, p);
                return Vec2(x.x, x.y);
            }
            case FieldKind::Vec3: return vec<3>(v, p);
            case FieldKind::Quat: return Quat::euler(vec<3>(v, p));
            case FieldKind::Color: return color(v, p);
            case FieldKind::Enum: return enumeration(v, t, p);
            case FieldKind::ObjectRef:
            case FieldKind::TransformRef:
            case FieldKind::ComponentRef:
                if (v.is_null()) return {};
                if (!v.is_string()) fail(p, "expected " + t.describe() + ", got " + kindOf(v));
                return ref(v, p);
            case FieldKind::Template: {
                if (v.is_null()) return {};
                std::string n = string(v, p);
                // This text serves when there is no library, as hasTemplate is then not called.
                std::string err = "no template library";
                if (!parser_.templates_ || !parser_.templates_->hasTemplate(n, parser_, err))
                    fail(p, "cannot use template \"" + n + "\": " + err);
                return n;
            }
            case FieldKind::Asset: {
                if (v.is_null()) return {};
                std::string n = string(v, p);
                auto& assets = AssetRegistry::global();
                if (!assets.contains(t.target, n))
                    fail(p, "no " + assets.kindName(t.target) + " named \"" + n + "\"" +
                                hint(closestName(n, assets.names(t.target))));
                return n;
            }
            case FieldKind::Calls: return calls(v, t, p);
            case FieldKind::List: {
                if (!v.is_array()) fail(p, "expected " + t.describe() + ", got " + kindOf(v));
                DataValue::List out;
                out.reserve(v.size());
                // Elements go through value again with the element type, so a list takes whatever
                // its element kind takes and errors carry the index.
                for (size_t i = 0; i < v.size(); ++i) out.push_back(value(v[i], *t.element, p + "/" + std::to_string(i)));
                return out;
            }
        }
        fail(p, "unsupported field");
    }

    // Takes a value's name or its number and stores the number. A number must belong to a
    // registered value; otherwise it falls through to the last error.
    DataValue enumeration(const Json& v, const FieldType& t, const std::string& p) const {
        const EnumInfo* e = TypeRegistry::global().findEnum(t.target);
        if (!e) fail(p, "the field's enumeration is not registered");
        if (v.is_string()) {
            std::string n = v.get<std::string>();
            if (const int* x = e->valueOf(n)) return *x;
            std::vector<std::string> names;
            for (auto& [k, x] : e->values) names.push_back(k);
            fail(p, "no value \"" + n + "\" in " + e->name + hint(closestName(n, names)) + "; expected " + t.describe());
        }
        if (v.is_number()) {
            int x = integer(v, p);
            if (e->nameOf(x)) return x;
        }
        fail(p, "expected " + t.describe() + ", got " + kindOf(v));
    }

    // Checks each call against the registries while its place in the file is known: type, method
    // and argument. Whether the target exists and has the component waits for checkValue.
    DataValue calls(const Json& v, const FieldType& ft, const std::string& p) const {
        if (!v.is_array()) fail(p, "expected a list of calls, got " + kindOf(v));
        DataValue::Calls out;
        for (size_t i = 0; i < v.size(); ++i) {
            const std::string q = p + "/" + std::to_string(i);
            const Json& c = v[i];
            if (!c.is_object())
                fail(q, "expected a call {\"target\", \"component\", \"method\", \"arg\"}, got " + kindOf(c));
            CallBinding b;
            bool hasTarget = false, hasArg = false;
            for (auto& [k, x] : c.items()) {
                const std::string r = jsonPointerAppend(q, k);
                if (k == "target") {
                    b.target = ref(x, r);
                    hasTarget = true;
                } else if (k == "component") b.component = string(x, r);
                else if (k == "method") b.method = string(x, r);
                else if (k == "arg") {
                    b.arg = argument(x, r);
                    hasArg = true;
                } else unknownKey(k, r, {"target", "component", "method", "arg"});
            }
            if (!hasTarget) fail(q, "the call has no \"target\" (an object path)");
            const std::string cp = q + "/component";
            // Without a component the call goes to the object itself. That needs a field that
            // allows object targets, and then only SetActive with a bool passes. The entry is
            // complete at this point, and the lookups below would have no type to work with.
            if (b.component.empty()) {
                if (!ft.objectTargets) fail(q, "the call has no \"component\" (a component type)");
                if (b.method != "SetActive")
                    fail(q + "/method", "without \"component\" a call can only be SetActive, not \"" + b.method + "\"");
                if (!b.arg.is<bool>()) fail(q, "SetActive takes \"arg\": true or false");
                out.push_back(std::move(b));
                continue;
            }
            const TypeInfo* t = TypeRegistry::global().find(b.component);
            if (!t)
                fail(cp, "unknown component type \"" + b.component + "\"" +
                             hint(closestName(b.component, TypeRegistry::global().typeNames())));
            const std::string mp = q + "/method";
            if (b.method.empty()) fail(q, "the call has no \"method\"");
            const MethodRegistry::Method* m = MethodRegistry::global().find(t->type, b.method);
            if (!m)
                fail(mp, "no method \"" + b.method + "\" on " + t->name + hint(closestName(b.method, t->methodNames())));
            // An argument may be left out when the field passes a value of its own. One given to a
            // method that takes none is refused rather than dropped.
            if (m->takesArgument && !hasArg && !ft.passesValue) fail(q, b.method + " takes an argument: add \"arg\"");
            if (!m->takesArgument && hasArg) fail(q + "/arg", b.method + " takes no argument");
            out.push_back(std::move(b));
        }
        return out;
    }

    // The JSON form alone picks the type: 1 is an int, 1.0 a float, three numbers a Vec3 and four
    // a colour. A "#rrggbb" string stays a string here, so a colour has to be written as four
    // numbers.
    Value argument(const Json& x, const std::string& p) const {
        if (x.is_boolean()) return Value(x.get<bool>());
        if (x.is_number_integer() || x.is_number_unsigned()) return Value(integer(x, p));
        if (x.is_number_float()) return Value(number(x, p));
        if (x.is_string()) return Value(x.get<std::string>());
        if (x.is_array() && x.size() == 2) {
            Vec3 v = vec<2>(x, p);
            return Value(Vec2(v.x, v.y));
        }
        if (x.is_array() && x.size() == 3) return Value(vec<3>(x, p));
        if (x.is_array() && x.size() == 4) return Value(color(x, p));
        fail(p, "expected a constant argument (number, bool, string, [x, y], [x, y, z] or a colour), got " + kindOf(x));
    }

    // --- references -----------------------------------------------------------------------

    // Checks every relative reference (and absolute ones into this file's roots) against the
    // tree, so a wrong path fails the read instead of the build.
    void checkRefs(const ObjectDesc& o, const ObjectDesc* anchor, const std::vector<ObjectDesc>* roots) {
        // From a template instance downwards, relative paths start at that instance, and the
        // nearest one wins when instances are nested. Children that the scene adds to an instance
        // fall under it as well.
        const ObjectDesc* a = o.anchor ? &o : anchor;
        for (auto& c : o.components)
            for (auto& [f, v] : c.fields) checkValue(v, f->type, a, roots);
        for (auto& ch : o.children) checkRefs(ch, a, roots);
    }

    // Finds what a reference names. A nullptr with checkable set means the path is wrong; with
    // checkable cleared it means this file alone cannot tell. Outside a template instance a
    // relative path is searched from the scene's roots, like an absolute one.
    const ObjectDesc* lookup(const RefPath& r, const ObjectDesc* anchor, const std::vector<ObjectDesc>* roots,
                             bool& checkable) const {
        checkable = true;
        if (r.absolute || !anchor) {
            if (!roots) {  // an absolute path from a template: only the built scene can answer
                checkable = false;
                return nullptr;
            }
            auto [first, rest] = firstSegment(r.path);
            // The first root of that name decides. "/Canvas/Play" with a Canvas but no Play below
            // it is therefore an error, while a path whose first name is no root at all may still
            // be found at run time.
            for (auto& root : *roots)
                if (root.name == first) return rest.empty() ? &root : root.find(rest);
            if (r.absolute) checkable = false;  // may name an object that survives loads
            return nullptr;
        }
        return anchor->find(r.path);
    }

    // Fails unless the object exists and has a component that is, or derives from, need.
    // typeid(void) as need asks only for the object.
    void checkTarget(const RefPath& r, const ObjectDesc* anchor, const std::vector<ObjectDesc>* roots,
                     std::type_index need, const std::string& needName) const {
        bool checkable = false;
        const ObjectDesc* t = lookup(r, anchor, roots, checkable);
        if (!checkable) return;
        if (!t)
            throw Failure{r.where + ": no object at \"" + r.path + "\"" +
                          (r.absolute || !anchor ? " among the scene's root objects" : " inside the template")};
        if (need == std::type_index(typeid(void))) return;
        for (auto& c : t->components)
            if (c.type->isA(need)) return;
        if (!TypeRegistry::global().find(need)) return;  // unregistered base: the build checks
        throw Failure{r.where + ": object \"" + r.path + "\" has no " + needName};
    }

    // Sorts the value by what it holds: a reference, a list of calls, or a list whose elements are
    // checked one by one. Other values, the empty one included, refer to nothing and pass.
    void checkValue(const DataValue& v, const FieldType& t, const ObjectDesc* anchor,
                    const std::vector<ObjectDesc>* roots) const {
        if (auto r = v.get<RefPath>()) {
            std::type_index need = typeid(void);
            std::string needName;
            if (t.kind == FieldKind::ComponentRef) {
                need = t.target;
                const TypeInfo* ti = TypeRegistry::global().find(need);
                needName = ti ? ti->name : "component of the field's type";
            }
            checkTarget(*r, anchor, roots, need, needName);
        } else if (auto calls = v.get<DataValue::Calls>()) {
            for (auto& b : *calls) {
                if (b.component.empty()) {
                    checkTarget(b.target, anchor, roots, typeid(void), {});
                    continue;
                }
                const TypeInfo* ti = TypeRegistry::global().find(b.component);
                // ti needs no test for null: calls() has already refused component names that are
                // not registered.
                checkTarget(b.target, anchor, roots, ti->type, ti->name);
            }
        } else if (auto list = v.get<DataValue::List>()) {
            for (auto& e : *list) checkValue(e, *t.element, anchor, roots);
        }
    }

private:
    DataParser& parser_;
    std::string file_;
    size_t made_ = 0;  ///< objects this file creates so far, its templates' included
};

// A linear search is enough, as kMaxTemplateDepth keeps the stack short.
bool DataParser::reading(const std::string& name) const {
    return std::find(reading_.begin(), reading_.end(), name) != reading_.end();
}

// Reads a whole scene. progress, if given, gets 0 once the text is parsed and then the share of
// roots done: 0.25, 0.5, 0.75 and 1 for four. With no roots the loop does not run, so nothing is
// divided by zero.
ParseResult<SceneDesc> DataParser::parseScene(std::string_view text, const std::string& file,
                                              const std::function<void(float)>& progress) {
    ParseResult<SceneDesc> r;
    ParserImpl p(*this, file);
    try {
        Json j = p.parseText(text);
        if (progress) progress(0.f);
        if (!j.is_object()) p.fail("", "expected a scene object {\"objects\": [...]}, got " + kindOf(j));
        auto desc = std::make_shared<SceneDesc>();
        desc->file = file;
        bool hasObjects = false;
        for (auto& [k, v] : j.items()) {
            if (k == "objects") {
                hasObjects = true;
                if (!v.is_array()) p.fail("/objects", "expected an array of objects, got " + kindOf(v));
                // Sized up front, so each root is filled in its final place.
                desc->roots.resize(v.size());
                for (size_t i = 0; i < v.size(); ++i) {
                    p.parseObject(v[i], "/objects/" + std::to_string(i), desc->roots[i], 0);
                    if (progress) progress(static_cast<float>(i + 1) / static_cast<float>(v.size()));
                }
            } else if (k == "name" || (!k.empty() && k[0] == '_')) {
            } else {
                p.unknownKey(k, jsonPointerAppend("", k), {"objects", "name"});
            }
        }
        if (!hasObjects) p.fail("", "a scene needs \"objects\": [...]");
        // Waits until all roots are read, since a reference may name a root further down. Template
        // instances are checked again here, now with their overrides and with the scene's roots at
        // hand.
        for (auto& root : desc->roots) {
            p.checkRefs(root, nullptr, &desc->roots);
            desc->objectCount += root.count();
        }
        r.desc = std::move(desc);
    } catch (const Failure& f) {
        r.error = f.message;
    } catch (const std::exception& e) {  // nlohmann type errors: a fault in the loader itself
        r.error = file + ": " + e.what();
    }
    return r;
}

// Reads one template file; a nested template comes back through here with the same DataParser and
// a new ParserImpl.
ParseResult<TemplateDesc> DataParser::parseTemplate(std::string_view text, const std::string& file,
                                                    const std::string& name) {
    ParseResult<TemplateDesc> r;
    ParserImpl p(*this, file);
    // Has to happen before the file is read, so that expandTemplate sees the name while this
    // template's content is being walked.
    reading_.push_back(name);
    try {
        Json j = p.parseText(text);
        auto desc = std::make_shared<TemplateDesc>();
        desc->name = name;
        desc->file = file;
        // The default, set before parsing so that a "name" key in the file replaces it.
        desc->root.name = name;
        p.parseObject(j, "", desc->root, 0);
        desc->root.anchor = true;
        // No roots are passed, because a template does not know the scene it will stand in.
        // Absolute paths are left open here and looked at when a scene that uses the template is
        // checked.
        p.checkRefs(desc->root, &desc->root, nullptr);
        // Taken from the expanded tree, so nested templates are included; this is the number each
        // instance adds to the count of its file.
        desc->objectCount = desc->root.count();
        r.desc = std::move(desc);
    } catch (const Failure& f) {
        r.error = f.message;
    } catch (const std::exception& e) {
        r.error = file + ": " + e.what();
    }
    // Reached after success and after both catches, so a failed template does not stay on the
    // stack and look like a cycle to the next read.
    reading_.pop_back();
    return r;
}

}  // namespace mk

#pragma once
/// Reads scene and template files into checked descriptions (scene_desc.h). Every fault is
/// reported as "<file>: <JSON path>: <what was wrong and what was expected>", and nothing is
/// returned for a faulty file. Safe on any thread: it reads only the registries and the
/// template source it is given. See content/README.md for the file format.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/scene_desc.h"

namespace mk {

class DataParser;

/// Where the parser gets the templates that files name (the template library, or a test stub).
class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    /// The checked template, or nullptr with error set. May parse it through parser.
    virtual std::shared_ptr<const TemplateDesc> getTemplate(const std::string& name, DataParser& parser,
                                                            std::string& error) = 0;
    /// True when a template of that name exists and reads cleanly (for template fields), or is
    /// being read by parser right now (a template may name itself); else false with error set.
    virtual bool hasTemplate(const std::string& name, DataParser& parser, std::string& error) = 0;
};

/// The outcome of reading one file.
template <class D>
struct ParseResult {
    std::shared_ptr<D> desc;
    std::string error;  ///< empty on success
    bool ok() const { return desc != nullptr; }
};

class DataParser {
public:
    /// templates may be null: then any template named by a file is an error.
    explicit DataParser(TemplateSource* templates) : templates_(templates) {}

    /// A scene file: {"objects": [ ... ]}. file is the name used in messages. progress, when
    /// given, hears the share of the scene read so far: 0 once the text is parsed, then after
    /// each root object (with the templates it names) its share of the roots, 1 at the end.
    ParseResult<SceneDesc> parseScene(std::string_view text, const std::string& file,
                                      const std::function<void(float)>& progress = {});
    /// A template file: one object ({"name": ..., "components": ..., "children": ...}).
    ParseResult<TemplateDesc> parseTemplate(std::string_view text, const std::string& file,
                                            const std::string& name);

    /// True while the template of that name is being read by this parser (cycle checks).
    bool reading(const std::string& name) const;

    /// Nesting limits (objects in objects, templates in templates) that keep a hostile file
    /// from exhausting the stack.
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxTemplateDepth = 16;
    /// The most objects one scene or template file may create, its templates' objects included.
    static constexpr size_t kMaxObjects = 100000;

private:
    friend class ParserImpl;
    TemplateSource* templates_;
    std::vector<std::string> reading_;
};

/// Splits "file: /path: message" convention helpers.
std::string jsonPointerAppend(const std::string& path, std::string_view key);

}  // namespace mk

#pragma once
/// WidgetManager: the stack of widget panels (index 0 is the top), under the canvas tagged
/// "Parent". Push opens a panel by id (reusing a pooled one, else creating it from the template
/// its WidgetDatabase row names), Pop closes the top or a given id. Misuse is written to the log
/// and otherwise ignores the call: popping an empty stack, popping an id that is not on it,
/// pushing an id that is on it already, an id without a usable row, no "Parent" canvas.
///
/// The game's own screens never use it: a scene reaches it only through LoadMainMenuWidget.
/// One per game, kept across scene loads (the first copy wins). Main thread only.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/core/singleton.h"
#include "game/presentation/widget.h"

namespace mk {

class Transform;

/// One row of the widget database.
struct WidgetData {
    WidgetName Id = WidgetName::MainMenu;
    std::string perfabPath;  ///< template name of the panel
    bool PoolOnLoad = false;  ///< keep the panel for reuse after it is popped
};

/// The rows of content/settings/WidgetDatabase.json (bad rows are logged and skipped).
struct WidgetDatabase {
    std::vector<WidgetData> database;
    static WidgetDatabase load(Engine& engine);
};

class WidgetManager : public Singleton<WidgetManager> {
public:
    std::string_view typeName() const override { return "WidgetManager"; }

    Ref<Transform> m_parent;
    std::vector<Ref<Widget>> m_stack;
    std::vector<Ref<Widget>> m_pooledWidgets;

    void awake() override;

    void Push(WidgetName id, bool isPlayHideTween, bool lastActive, bool lastInteractive, bool firstChild);
    void Pop(bool isPlayShowTween);
    bool Pop(WidgetName id, bool isPlayShowTween);
    Widget* GetWidget(WidgetName id);
    void UpdateWidget(WidgetName id);

    /// Ids on the stack, top first (tests and the console).
    std::vector<WidgetName> stackIds() const;

private:
    Widget* create(WidgetName id);
    void close(Widget* w);
    void dropEmpty();
    bool loaded_ = false;
    WidgetDatabase m_database;
};

}  // namespace mk

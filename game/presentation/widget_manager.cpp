/*
 * Opens and closes panels by id and keeps the open ones in a stack whose front is the top. Push
 * reuses a pooled panel or builds one from the template its database row names, adjusts the old
 * top, then shows the new panel; Pop takes an entry off and passes it to close, which hides it
 * and, unless it is pooled, destroys it. m_stack and m_pooledWidgets hold references that empty
 * when a panel is destroyed, so Push and both Pops call dropEmpty before they use an entry.
 */
#include "game/presentation/widget_manager.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/templates.h"

namespace mk {

WidgetDatabase WidgetDatabase::load(Engine& engine) {
    WidgetDatabase db;
    const auto file = TemplateLibrary::of(engine).contentDir() / "settings" / "WidgetDatabase.json";
    const std::string where = TemplateLibrary::displayPath(file);
    std::ifstream in(file);
    // Parsing runs with exceptions off, so broken text gives a discarded value, and a missing file
    // gives null. Neither is an object, so both end in the error below with an empty database.
    nlohmann::json j = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (!j.is_object() || !j.contains("database") || !j["database"].is_array()) {
        Log::error(where + ": expected an object with a \"database\" list; no widget can open");
        return db;
    }
    for (size_t i = 0; i < j["database"].size(); ++i) {
        const nlohmann::json& r = j["database"][i];
        WidgetData row;
        bool ok = r.is_object() && r.contains("Id") && r["Id"].is_string() && r.contains("perfabPath") &&
                  r["perfabPath"].is_string();
        if (ok) {
            ok = false;
            // The index runs over the enum values, so "Setting" matches at k = 1. The bound is the
            // last enumerator: a name added after MiniGame is not found until the bound moves too.
            for (int k = 0; k <= static_cast<int>(WidgetName::MiniGame); ++k)
                if (r["Id"] == widgetNameText(static_cast<WidgetName>(k))) {
                    row.Id = static_cast<WidgetName>(k);
                    ok = true;
                }
        }
        if (!ok) {
            Log::error(where + ": database/" + std::to_string(i) +
                       ": expected {\"Id\": a widget name, \"perfabPath\": a template name}; row skipped");
            continue;
        }
        row.perfabPath = r["perfabPath"].get<std::string>();
        row.PoolOnLoad = r.value("PoolOnLoad", false);
        db.database.push_back(std::move(row));
    }
    return db;
}

void WidgetManager::awake() {
    Singleton<WidgetManager>::awake();
    if (isDuplicate()) return;
    if (GameObject* p = gameObject().engine().findWithTag("Parent"))
        m_parent = Ref<Transform>(&p->transform());
    else
        Log::error("<color=red>Create new tag Parent & assign it to Canvas(parent):</color>");
}

void WidgetManager::dropEmpty() {
    auto gone = [](const Ref<Widget>& w) { return !w; };
    m_stack.erase(std::remove_if(m_stack.begin(), m_stack.end(), gone), m_stack.end());
    m_pooledWidgets.erase(std::remove_if(m_pooledWidgets.begin(), m_pooledWidgets.end(), gone),
                          m_pooledWidgets.end());
}

Widget* WidgetManager::create(WidgetName id) {
    // loaded_ is set even if the load gave no rows, so a bad file is logged once and not read
    // again.
    if (!loaded_) {
        m_database = WidgetDatabase::load(gameObject().engine());
        loaded_ = true;
    }
    auto row = std::find_if(m_database.database.begin(), m_database.database.end(),
                            [id](const WidgetData& d) { return d.Id == id; });
    if (row == m_database.database.end()) {
        Log::error(std::string("WidgetManager: no widget database row for ") + widgetNameText(id));
        return nullptr;
    }
    GameObject* g = Templates::instantiate(gameObject().engine(), row->perfabPath, m_parent ? &m_parent->gameObject() : nullptr);
    Widget* w = g ? g->getComponent<Widget>() : nullptr;
    if (!w) {
        Log::error("WidgetManager: template '" + row->perfabPath + "' has no widget at its root");
        if (g) gameObject().engine().destroy(g);
        return nullptr;
    }
    w->m_isPool = row->PoolOnLoad;
    w->m_id = id;
    // Each created panel is listed here, pooled or not; m_isPool decides whether Push may reuse
    // it.
    m_pooledWidgets.emplace_back(w);
    return w;
}

void WidgetManager::Push(WidgetName id, bool isPlayHideTween, bool lastActive, bool lastInteractive, bool firstChild) {
    if (!m_parent) {
        Log::error("<color=red>Create new tag Parent & assign it to Canvas(parent):</color>");
        return;
    }
    dropEmpty();
    if (GetWidget(id)) {
        // A second copy of an open panel would leave two entries that one Pop cannot tell apart.
        Log::warn(std::string("WidgetManager: ") + widgetNameText(id) + " is open already; the push is ignored");
        return;
    }
    Widget* w = nullptr;
    // dropEmpty has run, so each p can be dereferenced. A match is not on the stack, because
    // GetWidget found nothing for this id.
    for (const Ref<Widget>& p : m_pooledWidgets)
        if (p->m_id == id && p->m_isPool) w = p.get();
    if (!w) w = create(id);
    if (!w) return;
    // The old top is changed only once the new panel exists, so a failed create leaves the stack
    // and its top as they were.
    if (!m_stack.empty()) {
        Widget* top = m_stack.front().get();
        if (!lastActive) top->Hide(isPlayHideTween);
        top->setInteractive(lastInteractive);
    }
    w->transform().setParent(m_parent.get(), false);
    // After setParent the panel counts as a child, so the last index is childCount() - 1: with 3
    // children, 2.
    if (firstChild)
        w->transform().setSiblingIndex(0);
    else
        w->transform().setSiblingIndex(static_cast<int>(m_parent->childCount()) - 1);
    w->Init();
    w->Show(true);
    m_stack.insert(m_stack.begin(), Ref<Widget>(w));
}

void WidgetManager::close(Widget* w) {
    if (w->m_isPool) {
        w->Hide(true);
        return;
    }
    // With a tween, drop runs when it ends, perhaps after the panel or the manager has gone, so it
    // captures references and tests both.
    Ref<Widget> self(w);
    Ref<WidgetManager> mgr(this);
    const bool tweened = w->hasHideTween();
    auto drop = [self, mgr] {
        if (WidgetManager* m = mgr.get())
            std::erase_if(m->m_pooledWidgets, [&](const Ref<Widget>& p) { return p == self; });
        if (Widget* x = self.get()) x->DestroyWidget();
    };
    w->Hide(true, tweened ? std::function<void()>(drop) : std::function<void()>());
    // Without a tween, drop runs after Hide has returned, so Hide's last write to m_isActive comes
    // before DestroyWidget.
    if (!tweened) drop();
}

void WidgetManager::Pop(bool isPlayShowTween) {
    dropEmpty();
    if (m_stack.empty()) {
        Log::warn("<color=red>There is no more Widget in stack:</color>");
        return;
    }
    if (m_stack.size() > 1) m_stack[1]->Show(isPlayShowTween);
    // The pointer is taken before erase, which removes the entry and not the panel. The entry
    // leaves before close, so an OnHide listener sees the stack without it.
    Widget* top = m_stack.front().get();
    m_stack.erase(m_stack.begin());
    close(top);
}

bool WidgetManager::Pop(WidgetName id, bool isPlayShowTween) {
    dropEmpty();
    if (m_stack.empty()) {
        Log::warn("<color=red>There is no more item in stack:</color>");
        return false;
    }
    if (m_stack.size() > 1) m_stack[1]->Show(isPlayShowTween);
    auto it = std::find_if(m_stack.begin(), m_stack.end(), [id](const Ref<Widget>& w) { return w->m_id == id; });
    if (it == m_stack.end()) {
        Log::warn(std::string("<color=red>There is no Active Widget by this Id:</color> ") + widgetNameText(id));
        return false;
    }
    Widget* w = it->get();
    m_stack.erase(it);
    close(w);
    return true;
}

Widget* WidgetManager::GetWidget(WidgetName id) {
    for (const Ref<Widget>& w : m_stack)
        if (w && w->m_id == id) return w.get();
    return nullptr;
}

void WidgetManager::UpdateWidget(WidgetName id) {
    if (Widget* w = GetWidget(id)) w->UpdateWidget();
}

// Entries whose panel has gone are skipped rather than erased, as this method is const.
std::vector<WidgetName> WidgetManager::stackIds() const {
    std::vector<WidgetName> out;
    for (const Ref<Widget>& w : m_stack)
        if (w) out.push_back(w->m_id);
    return out;
}

}  // namespace mk

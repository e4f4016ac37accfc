#include "engine/ui/ui_event.h"

#include "engine/core/log.h"
#include "engine/core/methods.h"

namespace mk {

bool invokePersistentCall(const PersistentCall& call, const Value& dynamicValue) {
    const Value& arg = call.argument.empty() ? dynamicValue : call.argument;
    if (Component* c = call.target.get()) {
        const MethodRegistry::Method* m = MethodRegistry::global().find(*c, call.method);
        if (!m) {
            // Falls back to the component's own message handler before giving up, so
            // components that answer by name without registering still work.
            if (c->onMessage(call.method, arg)) return true;
            std::string type(c->typeName());
            logOnce("ui-call:" + type + ":" + call.method, LogLevel::Warning,
                    "UI event: " + type + " on '" + c->name() + "' has no method '" +
                        call.method + "'");
            return false;
        }
        m->invoke(*c, m->takesArgument ? arg : Value{});
        return true;
    }
    if (GameObject* g = call.targetObject.get()) {
        if (call.method == "SetActive") {
            g->setActive(arg.toBool());
            return true;
        }
        return g->sendMessage(call.method, arg);
    }
    return false;  // the target was destroyed: nothing to call, as with any empty reference
}

}  // namespace mk

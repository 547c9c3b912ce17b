/*
 * Keeps QActions by numeric id and writes each id into its action's data, so that enabling by id
 * goes through one map.
 */
#include "menu_registry.h"

namespace kovra::kit {

void MenuRegistry::add(int id, QAction* action) {
    action->setData(id);
    // Adding an id again replaces the earlier action.
    actions_[id] = action;
}

QAction* MenuRegistry::action(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void MenuRegistry::set_enabled(int id, bool enabled) {
    if (QAction* a = action(id)) a->setEnabled(enabled);
}

bool MenuRegistry::is_enabled(int id) const {
    const QAction* a = action(id);
    return a && a->isEnabled();
}

}  // namespace kovra::kit

#include "menu_registry.h"

namespace kovra::kit {

void MenuRegistry::add(int id, QAction* action) {
    action->setData(id);
    actions_[id] = action;
}

void MenuRegistry::add(int id, QMenu* popup) {
    add(id, popup->menuAction());
    popups_[id] = popup;
}

QAction* MenuRegistry::action(int id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void MenuRegistry::set_enabled(int id, bool enabled) {
    // A menu keeps the entry that opens it in step with its own state, so a popup is
    // set through the menu.
    if (const auto popup = popups_.find(id); popup != popups_.end()) {
        popup->second->setEnabled(enabled);
    } else if (QAction* a = action(id)) {
        a->setEnabled(enabled);
    }
}

}  // namespace kovra::kit

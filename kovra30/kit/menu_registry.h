// Menu entries addressed by their numeric ids, so that commands can enable or grey a
// popup or an item by id.
#pragma once

#include <QAction>
#include <QMenu>
#include <map>

namespace kovra::kit {

class MenuRegistry {
  public:
    void add(int id, QAction* action);
    // A popup is addressed through the entry that opens it.
    void add(int id, QMenu* popup) { add(id, popup->menuAction()); }

    // Unknown ids are ignored.
    void set_enabled(int id, bool enabled);
    bool is_enabled(int id) const;
    QAction* action(int id) const;  // null for an unknown id

  private:
    std::map<int, QAction*> actions_;
};

}  // namespace kovra::kit

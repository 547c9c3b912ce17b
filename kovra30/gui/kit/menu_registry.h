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
    void add(int id, QMenu* popup);

    // Unknown ids are ignored. A popup is greyed as a whole, so it stays greyed when
    // the menu bar around it is disabled and enabled again.
    void set_enabled(int id, bool enabled);
    // The entry; for a popup the entry that opens it. Null for an unknown id.
    QAction* action(int id) const;

  private:
    std::map<int, QAction*> actions_;
    std::map<int, QMenu*> popups_;
};

}  // namespace kovra::kit

/*
 * Adds menu items that carry an object name, so code and tests can find each one.
 */
#include "platform/ui/menu_items.h"

#include <QAction>
#include <QMenu>

namespace vexlab::platform {

QAction* add_named_item(QMenu* menu, const char* name, const char* caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

}  // namespace vexlab::platform

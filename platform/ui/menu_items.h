#pragma once
// Menu items as the windows build them: each carries the object name by which
// its window's code and the window tests find it.

class QAction;
class QMenu;

namespace vexlab::platform {

// Adds an item captioned `caption` to `menu`, named `name`.
QAction* add_named_item(QMenu* menu, const char* name, const char* caption);

}  // namespace vexlab::platform

#pragma once
// An event filter over the whole application, installed once however many
// windows ask for it: the application keeps it as a child under its name.

#include <QCoreApplication>
#include <QObject>

namespace vexlab::platform {

// `Filter` is a QObject constructed from its parent and names itself by a
// static `kName`.
template <typename Filter>
void install_app_filter_once() {
    if (!qApp || qApp->findChild<QObject*>(Filter::kName, Qt::FindDirectChildrenOnly)) return;
    auto* filter = new Filter(qApp);
    filter->setObjectName(Filter::kName);
    qApp->installEventFilter(filter);
}

}  // namespace vexlab::platform

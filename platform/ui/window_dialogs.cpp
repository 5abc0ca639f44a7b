#include "platform/ui/window_dialogs.h"

#include <QApplication>

namespace vexlab::platform {

namespace {

UserDialogs& program_dialogs(UserDialogs& dialogs) {
    // A window's dialogs handed on to the window it opens: the new window
    // asks over itself, not over its opener.
    if (auto* own = dynamic_cast<WindowDialogs*>(&dialogs)) return own->shared();
    return dialogs;
}

// Whether `widget` is `window` or stands over it through its parents.
bool stands_over(const QWidget* widget, const QWidget* window) {
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (at == window) return true;
    return false;
}

}  // namespace

WindowDialogs::WindowDialogs(UserDialogs& shared, QWidget* window)
    : shared_(program_dialogs(shared)), window_(window) {}

QWidget* WindowDialogs::asking_window() const {
    // A modal dialog the window has open (a designer's dialog) asks in
    // front of it: its boxes stand over that dialog.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && window_ && modal != window_ && stands_over(modal, window_)) return modal;
    return window_;
}

UserDialogs& WindowDialogs::target() {
    if (!dynamic_cast<QtUserDialogs*>(&shared_)) return shared_;
    qt_.set_parent(asking_window());
    return qt_;
}

void WindowDialogs::message(const std::string& title, const std::string& text, Icon icon) {
    target().message(title, text, icon);
}

Answer WindowDialogs::question(const std::string& title, const std::string& text, bool with_cancel,
                               Icon icon) {
    return target().question(title, text, with_cancel, icon);
}

Answer WindowDialogs::ok_cancel(const std::string& title, const std::string& text, Icon icon) {
    return target().ok_cancel(title, text, icon);
}

std::optional<std::string> WindowDialogs::input(const std::string& title, const std::string& prompt,
                                                const std::string& initial) {
    return target().input(title, prompt, initial);
}

std::optional<std::string> WindowDialogs::open_file_name(const std::string& title,
                                                         const std::string& folder,
                                                         const std::string& filter) {
    return target().open_file_name(title, folder, filter);
}

std::optional<std::string> WindowDialogs::save_file_name(const std::string& title,
                                                         const std::string& folder,
                                                         const std::string& filter) {
    return target().save_file_name(title, folder, filter);
}

}  // namespace vexlab::platform

#pragma once
// The questions one window asks.  Its message boxes, input boxes and file
// dialogs are parented to that window (or to the modal dialog it has open
// in front of it), so the window system keeps each over the window that
// asked and the box opens centred over it; none stands over a hidden window.
// Answers a test scripts pass through as they are.

#include <QPointer>
#include <QWidget>

#include "platform/ui/qt_user_dialogs.h"
#include "platform/user_dialogs.h"

namespace vexlab::platform {

class WindowDialogs final : public UserDialogs {
public:
    // `shared`: the program's dialogs (a window's own dialogs are taken for
    // the program's they forward to); `window`: the window that asks.
    WindowDialogs(UserDialogs& shared, QWidget* window);

    void message(const std::string& title, const std::string& text, Icon icon) override;
    Answer question(const std::string& title, const std::string& text, bool with_cancel,
                    Icon icon) override;
    Answer ok_cancel(const std::string& title, const std::string& text, Icon icon) override;
    std::optional<std::string> input(const std::string& title, const std::string& prompt,
                                     const std::string& initial) override;
    std::optional<std::string> open_file_name(const std::string& title, const std::string& folder,
                                              const std::string& filter) override;
    std::optional<std::string> save_file_name(const std::string& title, const std::string& folder,
                                              const std::string& filter) override;

    // The window a box opened now stands over.
    QWidget* asking_window() const;
    // The program's dialogs this window's forward to.
    UserDialogs& shared() { return shared_; }

private:
    UserDialogs& target();

    UserDialogs& shared_;
    QPointer<QWidget> window_;
    QtUserDialogs qt_;
};

}  // namespace vexlab::platform

#include "platform/ui/window_navigator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <iostream>

#include "platform/ui/app_filter.h"
#include "platform/ui/room_to_show.h"
#include "platform/ui/window_keys.h"

namespace vexlab::platform {

namespace {

// How many open children keep a window disabled.
constexpr const char* kOpenChildren = "vexlabOpenChildren";

void release(QWidget* opener) {
    const int left = std::max(0, opener->property(kOpenChildren).toInt() - 1);
    opener->setProperty(kOpenChildren, left);
    if (left == 0) opener->setEnabled(true);
}

void take(QWidget* window) {
    window->setProperty(kOpenChildren, window->property(kOpenChildren).toInt() + 1);
    window->setEnabled(false);
}

// The window flags of a window kept above another: the dialog type with an
// ordinary window's title bar buttons.
Qt::WindowFlags flags_above_opener() {
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
}

// The order in which windows last took the keys.
constexpr const char* kActivated = "vexlabActivated";

// A click on a window that waits (disabled) for another makes the window
// system give it the keys, which it cannot take.  They go on to the window
// standing above it that last had them, and from there to the window above
// that one, if it waits too.
class KeysToTheWindowAbove : public QObject {
public:
    static constexpr const char* kName = "vexlab_keys_to_the_window_above";
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowActivate || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow()) return false;
        if (window->isEnabled()) {
            window->setProperty(kActivated, ++activations_);
            return false;
        }
        // Not while the window system is still handing over the keys.
        QTimer::singleShot(0, this, [waiting = QPointer<QWidget>(window)] {
            if (!waiting || waiting->isEnabled() || !waiting->isActiveWindow()) return;
            if (FormWindow* above = window_above(waiting)) {
                above->raise();
                above->activateWindow();
            }
        });
        return false;
    }

private:
    static FormWindow* window_above(QWidget* waiting) {
        FormWindow* above = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<FormWindow*>(top);
            if (!form || !form->isVisible() || form->kept_above() != waiting) continue;
            if (!above ||
                form->property(kActivated).toLongLong() >= above->property(kActivated).toLongLong())
                above = form;
        }
        return above;
    }

    qint64 activations_ = 0;
};

void pass_keys_to_the_window_above() {
    install_app_filter_once<KeysToTheWindowAbove>();
}

}  // namespace

FormWindow::FormWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    focused_buttons_take_return();
}

void FormWindow::hold(QWidget* opener) {
    if (!opener) return;
    if (std::find(held_.begin(), held_.end(), opener) == held_.end()) {
        held_.emplace_back(opener);
        take(opener);
    }
    opener->setEnabled(false);
}

void FormWindow::keep_above(QWidget* opener) {
    above_ = opener ? opener->window() : nullptr;
    if (above_ == this) above_ = nullptr;
    // Qt's X11 platform writes the transient hint only for windows of the
    // dialog type (and a few others, none with a title bar's buttons).
    // Other flags (staying on top) stay as they are.
    const Qt::WindowFlags type_and_buttons =
        Qt::WindowType_Mask | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
        Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    const Qt::WindowFlags wanted = above_ ? flags_above_opener() : Qt::WindowFlags(Qt::Window);
    const bool right = above_ ? (windowFlags() & flags_above_opener()) == flags_above_opener() &&
                                    windowType() == Qt::Dialog
                              : windowType() == Qt::Window;
    if (!right) {
        // A new type hides the window; one on the screen comes back at once.
        const bool shown = isVisible();
        setWindowFlags((windowFlags() & ~type_and_buttons) | wanted);
        if (shown) show();
    }
    if (isVisible()) stack_above();
}

// The native window exists by the time the show event comes and is not on
// the screen yet, so the window system learns whom it stands over before
// it places the window.
void FormWindow::showEvent(QShowEvent* event) {
    stack_above();
    QWidget::showEvent(event);
}

void FormWindow::stack_above() {
    QWindow* native = windowHandle();
    if (!native) return;
    // An opener never shown has no place on the screen to stand over.
    native->setTransientParent(above_ ? above_->windowHandle() : nullptr);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    if (!query_unload()) {
        event->ignore();
        return;
    }
    // An unload that fails is reported, never carried out of the event
    // handler: the window goes all the same and the program goes on.
    try {
        form_unload();
    } catch (const std::exception& error) {
        std::cerr << "vexlab: closing " << windowTitle().toStdString() << ": " << error.what()
                  << "\n";
    }
    event->accept();
    // Whoever takes over from this window (it may hold the same opener) does
    // so before the opener is let go, so the opener never flickers enabled.
    const std::vector<QPointer<QWidget>> held = std::move(held_);
    held_.clear();
    emit unloaded();
    for (const QPointer<QWidget>& opener : held)
        if (opener) release(opener);
}

void show_above(QWidget* opener, FormWindow* window) {
    if (!window) return;
    pass_keys_to_the_window_above();
    window->keep_above(opener);
    if (window->kept_above() && !window->keeps_own_place() && !window->isVisible())
        centre_over(window, window->kept_above());
    window->show();
    window->raise();
    window->activateWindow();
}

void show_child(QWidget* opener, FormWindow* child) {
    if (!child) return;
    child->hold(opener);
    show_above(opener, child);
}

void take_input(QWidget* window) {
    if (window) take(window);
}

void give_back_input(QWidget* window) {
    if (window) release(window);
}

// A top-level's move() places its frame only while the window has no native
// window yet, or once the frame's size is known; a native window that exists
// already (a platform menu bar makes one early) would get its client area
// placed there instead.  The native window is told the frame's place outright.
//
// A window that has not been given a size takes its own size when it is
// shown, after its native window exists; a window manager then reads that
// late size change as a placement of the client area (X11 keeps the client
// where it is and puts the title bar above it, off a screen's top edge).  So
// the window takes its size first.
void place_frame(QWidget* window, QPoint at) {
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    window->move(at);
    if (QWindow* native = window->windowHandle()) native->setFramePosition(at);
}

}  // namespace vexlab::platform

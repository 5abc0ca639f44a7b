#include "platform/ui/window_navigator.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <iostream>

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

}  // namespace

FormWindow::FormWindow(QWidget* parent) : QWidget(parent, Qt::Window) {}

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

void show_child(QWidget* opener, FormWindow* child) {
    if (!child) return;
    child->keep_above(opener);
    child->hold(opener);
    child->show();
    child->raise();
    child->activateWindow();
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

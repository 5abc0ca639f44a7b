#include "platform/ui/window_keys.h"

#include <QApplication>
#include <QFocusFrame>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace vexlab::platform {

namespace {

void on_key(QWidget* window, Qt::Key key, const std::function<void()>& action) {
    auto* shortcut = new QShortcut(QKeySequence(key), window);
    QObject::connect(shortcut, &QShortcut::activated, window, action);
}

}  // namespace

void set_default_button(QWidget* window, QPushButton* button) {
    button->setDefault(true);
    const QPointer<QPushButton> fallback(button);
    const auto press = [window, fallback] {
        auto* focused = qobject_cast<QPushButton*>(window->focusWidget());
        QPushButton* target = focused && focused->isEnabled() ? focused : fallback.data();
        if (target && target->isEnabled() && target->isVisible()) target->click();
    };
    on_key(window, Qt::Key_Return, press);
    on_key(window, Qt::Key_Enter, press);
}

void on_escape(QWidget* window, std::function<void()> action) {
    on_key(window, Qt::Key_Escape, action);
}

void show_focus_ring(QWidget* window) {
    auto* ring = new QFocusFrame(window);
    ring->setObjectName("focus_ring");
    const QPointer<QFocusFrame> kept(ring);
    QObject::connect(qApp, &QApplication::focusChanged, ring,
                     [window, kept](QWidget*, QWidget* now) {
                         if (!kept) return;
                         // Only this window's own controls carry the ring; the window itself
                         // and other windows' controls leave it where it was.
                         if (now && now != window && now->window() == window) kept->setWidget(now);
                     });
}

}  // namespace vexlab::platform

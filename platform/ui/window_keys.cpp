#include "platform/ui/window_keys.h"

#include <QApplication>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

#include "platform/ui/app_filter.h"

namespace vexlab::platform {

namespace {

void on_key(QWidget* window, Qt::Key key, const std::function<void()>& action) {
    auto* shortcut = new QShortcut(QKeySequence(key), window);
    QObject::connect(shortcut, &QShortcut::activated, window, action);
}

// Return or Enter in an open list (a combo box's drop-down) picks the row
// and closes the list, as in every list box; Escape closes the list and
// leaves the row as it was.  The list does so while the key is still being
// checked for shortcuts and leaves the key unclaimed, so the window's own
// Return or Escape would take it too, with the list already closed, and
// press the default button or close the window.  The key is claimed for the
// list first.
class OpenListKeepsItsKeys : public QObject {
public:
    static constexpr const char* kName = "vexlab_open_list_keeps_its_keys";
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
                event->accept();
        }
        return QObject::eventFilter(watched, event);
    }
};

void keep_keys_in_open_lists() {
    install_app_filter_once<OpenListKeepsItsKeys>();
}

// The menu bar that opened `menu`, if a bar did.
QMenuBar* bar_of(QMenu* menu) {
    for (QObject* owner : menu->menuAction()->associatedObjects())
        if (auto* bar = qobject_cast<QMenuBar*>(owner)) return bar;
    return nullptr;
}

// Escape in a menu of a menu bar closes the menu and leaves the bar lit,
// holding the keys, so that a second Escape would only let the bar go and
// the window's own Escape would wait for a third.  The bar lets go as the
// menu closes (its own Escape does so, and gives the keys back to the
// control that had them), and the next Escape is the window's, as after a
// list closes.
class MenuEscapeLeavesTheBar : public QObject {
public:
    static constexpr const char* kName = "vexlab_menu_escape_leaves_the_bar";
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return QObject::eventFilter(watched, event);
        auto* menu = qobject_cast<QMenu*>(watched);
        QMenuBar* bar = menu && menu->isVisible() ? bar_of(menu) : nullptr;
        if (bar)
            QMetaObject::invokeMethod(
                bar,
                [bar] {
                    if (QApplication::activePopupWidget() || !bar->activeAction()) return;
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QCoreApplication::sendEvent(bar, &escape);
                },
                Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

// Return or Enter on a push button that has the focus presses it, in every
// window.  A dialog's buttons do so themselves (they are its auto-default
// buttons); a button of an ordinary window would let the key pass.
class FocusedButtonTakesReturn : public QObject {
public:
    static constexpr const char* kName = "vexlab_focused_button_takes_return";
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QPushButton*>(watched);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!button || !plain || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            button->autoDefault() || !button->isEnabled() || !button->hasFocus())
            return QObject::eventFilter(watched, event);
        button->click();
        return true;
    }
};

}  // namespace

void set_default_button(QWidget* window, QPushButton* button) {
    keep_keys_in_open_lists();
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

void focused_buttons_take_return() {
    install_app_filter_once<FocusedButtonTakesReturn>();
}

void on_escape(QWidget* window, std::function<void()> action) {
    keep_keys_in_open_lists();
    install_app_filter_once<MenuEscapeLeavesTheBar>();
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

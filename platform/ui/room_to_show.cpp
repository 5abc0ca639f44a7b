#include "platform/ui/room_to_show.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

#include "platform/ui/window_navigator.h"

namespace vexlab::platform {

void show_whole_picture(QLabel* box, const QPixmap& picture, QSize least) {
    box->setPixmap(picture);
    const QSize whole = picture.isNull() ? least : picture.deviceIndependentSize().toSize();
    const QMargins frame = box->contentsMargins();
    box->setMinimumSize(whole.expandedTo(least).grownBy(frame));
    QWidget* window = box->window();
    if (window->layout()) window->layout()->activate();
    window->resize(window->size().expandedTo(window->sizeHint()));
}

namespace {

// A frame as window managers commonly draw it, for a window not shown yet.
constexpr QMargins kLikelyFrame(8, 32, 8, 8);

// The frame the window manager has put around the top-level `window`, as Qt
// knows it.  Qt keeps the margins it read while the window manager was
// still making the frame (a frame of 1x1 pixels around a whole window, so
// margins below zero) until the window next moves or changes size: a
// window shown once before, or an opener, can carry such margins for good.
// They, and the margins of a window never framed, are no frame to place
// by.
std::optional<QMargins> known_frame(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const QMargins known(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
    const bool real = !known.isNull() && known.left() >= 0 && known.top() >= 0 &&
                      known.right() >= 0 && known.bottom() >= 0;
    if (!real) return std::nullopt;
    return known;
}

QMargins frame_of(const QWidget* window) {
    return known_frame(window).value_or(kLikelyFrame);
}

// The frame of the top-level `window` on the screen, title bar included.
QRect outer_frame(const QWidget* window) {
    return window->geometry() + frame_of(window);
}

}  // namespace

QRect room_on_screen(const QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen) return QRect(window->pos(), window->size());
    return screen->availableGeometry() - frame_of(window);
}

void keep_on_screen(QWidget* window) {
    const QRect room = room_on_screen(window);
    if (room.isEmpty()) return;
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room.size()));
    // Only a window that reaches past the screen moves: its frame's
    // top-left is kept where the room starts or further in.
    // A window never placed nor shown is left for the window manager to place.
    if (!window->testAttribute(Qt::WA_Moved) && !window->windowHandle()) return;
    const QRect client = window->geometry();
    const QPoint inside(std::clamp(client.left(), room.left(), room.right() + 1 - client.width()),
                        std::clamp(client.top(), room.top(), room.bottom() + 1 - client.height()));
    if (inside != client.topLeft()) {
        const QMargins frame = frame_of(window);
        place_frame(window, inside - QPoint(frame.left(), frame.top()));
    }
}

void centre_over(QWidget* window, const QWidget* opener) {
    const QWidget* over = opener->window();
    // The size the window shows at: its layout grows it to what its
    // controls need when it is shown, and a window grown after it is placed
    // keeps its top-left corner, off the centre.
    window->ensurePolished();
    if (window->layout()) window->layout()->activate();
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    // A window not framed yet is framed as its opener is, by the same
    // window manager.
    const QMargins frame = known_frame(window).value_or(known_frame(over).value_or(kLikelyFrame));
    const QScreen* screen = over->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    QRect place(QPoint(), window->size().grownBy(frame));
    place.moveCenter(outer_frame(over).center());
    if (!room.isEmpty()) {
        // Left and top last, so that a window larger than the room keeps
        // its title bar on the screen.
        place.moveLeft(
            std::max(room.left(), std::min(place.left(), room.right() + 1 - place.width())));
        place.moveTop(
            std::max(room.top(), std::min(place.top(), room.bottom() + 1 - place.height())));
    }
    if (!window->isVisible()) {
        place_frame(window, place.topLeft());
        return;
    }
    // In its show event the window is about to go on the screen, where Qt
    // puts its client area at the place it has for it.
    window->setGeometry(QRect(place.topLeft() + QPoint(frame.left(), frame.top()), window->size()));
}

void show_scrolled_picture(QScrollArea* view, QLabel* box, const QPixmap& picture, QSize least) {
    box->setPixmap(picture);
    box->adjustSize();
    const QSize whole = picture.isNull() ? least : picture.deviceIndependentSize().toSize();
    const QSize frame(2 * view->frameWidth(), 2 * view->frameWidth());
    QWidget* window = view->window();
    // A window not shown yet hears of no change in its controls' sizes: its
    // layout is told outright.
    const auto settle = [window] {
        if (!window->layout()) return;
        window->layout()->invalidate();
        window->layout()->activate();
    };
    // The window's size with the whole picture in view ...
    view->setMinimumSize(whole.expandedTo(least) + frame);
    settle();
    const QSize wanted = window->size().expandedTo(window->sizeHint());
    // ... as far as the screen has room for it; past that the view scrolls.
    view->setMinimumSize(least + frame);
    settle();
    window->resize(wanted);
    keep_on_screen(window);
}

int width_for_title(const QWidget* window) {
    // Title bars commonly print in the bold of the desktop's font, beside
    // an icon and three buttons of about a title bar's height each.
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int buttons = 4 * (metrics.height() + 12);
    return metrics.horizontalAdvance(window->windowTitle()) + buttons + 16;
}

void fit_title(QWidget* window) {
    window->setMinimumWidth(std::max(window->minimumWidth(), width_for_title(window)));
}

int width_for_lines(const QListWidget* list) {
    // Room for a vertical scroll bar too, so that a long list cuts nothing.
    const int scroll_bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    return list->sizeHintForColumn(0) + 2 * list->frameWidth() + scroll_bar;
}

void fit_to_lines(QListWidget* list) {
    list->setMinimumWidth(std::max(list->minimumWidth(), width_for_lines(list)));
}

namespace {

// The widest item with its indentation.
int width_of_items(const QTreeWidget* tree) {
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.font = tree->font();
    const QAbstractItemModel* model = tree->model();
    int widest = 0;
    const auto measure = [&](const auto& self, const QModelIndex& parent, int indent) -> void {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex item = model->index(row, 0, parent);
            widest =
                std::max(widest, indent + tree->itemDelegate()->sizeHint(option, item).width());
            self(self, item, indent + tree->indentation());
        }
    };
    measure(measure, QModelIndex(), tree->rootIsDecorated() ? tree->indentation() : 0);
    return widest;
}

}  // namespace

int fit_to_items(QTreeWidget* tree, int least, int most) {
    const int items = width_of_items(tree);
    // The column fills the view and is never narrower than its widest item.
    tree->header()->setStretchLastSection(true);
    tree->header()->setMinimumSectionSize(items);
    // Room for a vertical scroll bar too, as for a list.
    const int scroll_bar = tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    tree->setFixedWidth(std::clamp(items + 2 * tree->frameWidth() + scroll_bar, least, most));
    return tree->width();
}

}  // namespace vexlab::platform

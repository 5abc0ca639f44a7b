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

QMargins frame_of(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const QMargins known(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
    return known.isNull() ? kLikelyFrame : known;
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
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    const QMargins frame = frame_of(window);
    const QScreen* screen = over->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    QRect place(QPoint(), window->size().grownBy(frame));
    place.moveCenter(over->frameGeometry().center());
    if (!room.isEmpty()) {
        // Left and top last, so that a window larger than the room keeps
        // its title bar on the screen.
        place.moveLeft(
            std::max(room.left(), std::min(place.left(), room.right() + 1 - place.width())));
        place.moveTop(
            std::max(room.top(), std::min(place.top(), room.bottom() + 1 - place.height())));
    }
    place_frame(window, place.topLeft());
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

#pragma once
// Room for what a window shows: a picture shown whole and a list as wide as
// its longest line, whatever the font and the picture.

#include <QRect>
#include <QSize>

class QLabel;
class QListWidget;
class QPixmap;
class QScrollArea;
class QTreeWidget;
class QWidget;

namespace vexlab::platform {

// Shows `picture` in `box`, which grows to the picture (and never shrinks
// below `least`); the window around it grows with it.
void show_whole_picture(QLabel* box, const QPixmap& picture, QSize least);

// The room a top-level window's client area may take on its screen: the
// screen's free area (without panels) less the window's frame, or less room
// for a frame while the window system has not told it yet.
QRect room_on_screen(const QWidget* window);

// Makes the top-level `window` no larger than its room on the screen and
// moves its frame onto the screen where it reaches past an edge.
void keep_on_screen(QWidget* window);

// Places the frame of the top-level `window` centred over the frame of the
// window of `opener`, inside the free area of the opener's screen (its
// top-left corner first, for a window larger than that area).  A window not
// given a size before takes its own size first.  Best called before the
// window is shown, or in its show event, before it is on the screen.
void centre_over(QWidget* window, const QWidget* opener);

// Shows `picture` in `box`, the widget that `view` scrolls: the window grows
// so that the whole picture shows where the screen has the room, and the
// picture scrolls inside the view where it has not.  The view never shrinks
// below `least`, nor the window past its room on the screen.
void show_scrolled_picture(QScrollArea* view, QLabel* box, const QPixmap& picture, QSize least);

// The width the top-level `window` needs for its title bar to show its
// title whole beside the window manager's icon and buttons.
int width_for_title(const QWidget* window);

// Keeps the top-level `window` at least as wide as its title needs.
void fit_title(QWidget* window);

// The width a list needs to show its longest line without cutting it.
int width_for_lines(const QListWidget* list);

// Keeps `list` at least as wide as its longest line.
void fit_to_lines(QListWidget* list);

// Makes `tree` wide enough to show every item whole with its indentation,
// whether its parent is expanded or not, but never narrower than `least`
// nor wider than `most`; an item wider still runs past the tree's edge, for
// the horizontal scroll bar to reach.  Answers the tree's width.
int fit_to_items(QTreeWidget* tree, int least, int most);

}  // namespace vexlab::platform

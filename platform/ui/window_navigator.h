#pragma once
// How windows open one another: the opener disables itself and shows the
// child modeless; when the child unloads, the opener is enabled again.  The
// child is created (and its load has run) before the opener is disabled, so a
// child that fails to load never leaves its opener stuck.  The child stays
// above its opener on the screen: a click on the waiting opener never hides
// the window it waits for.
//
// An opener may have several children open at once (the main window with the
// example labs and the console those labs loaded): it gets its input back
// when the last of them unloads.

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace vexlab::platform {

// A working window of the program.  Closing it asks query_unload() (a window
// may refuse, for instance when the user cancels), then runs form_unload()
// and announces the unload.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(QWidget* parent = nullptr);

    // Keeps `opener` disabled until this window unloads.  Holding the same
    // opener twice counts once.
    void hold(QWidget* opener);

    // Keeps this window above the window of `opener` on the screen from its
    // next showing on (none: an ordinary window again).  The window system
    // stacks it over that window as its transient, but the two stay separate
    // windows: a disabled opener leaves this one usable.  A window kept above
    // another is of the dialog type, the type for which window systems (X11
    // among them) are told whom a window stands over; it keeps an ordinary
    // window's title bar buttons: minimise, maximise and close.
    void keep_above(QWidget* opener);
    // The window this one is kept above, or none.
    QWidget* kept_above() const { return above_; }

    // A window that places itself where it opens (the console, at the
    // screen's top-left) is not centred over its opener.
    void keep_own_place() { own_place_ = true; }
    bool keeps_own_place() const { return own_place_; }

signals:
    void unloaded();

protected:
    virtual bool query_unload() { return true; }
    virtual void form_unload() {}
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void stack_above();

    std::vector<QPointer<QWidget>> held_;
    QPointer<QWidget> above_;
    bool own_place_ = false;
};

// Shows `window` above `opener` (none: above nothing), centred over it
// unless the window keeps its own place, raised and active.
void show_above(QWidget* opener, FormWindow* window);

// Disables `opener`, shows `child` modeless above it (show_above), and
// enables `opener` again when `child` (and every other child it holds) has
// unloaded.  `child` is a top-level window, not a child widget of `opener`
// (a disabled window disables its child widgets too).
void show_child(QWidget* opener, FormWindow* child);

// Keeps `window` disabled for something that is not one window (the
// administrator area and the windows opened from it), counted with the
// children that hold it: it gets its input back only when every holder has
// let it go.
void take_input(QWidget* window);
void give_back_input(QWidget* window);

// Places the frame of the top-level `window`, title bar included, with its
// top-left corner at `at` on the screen, so that a place on the screen's edge
// keeps the title bar on the screen.  Best called before the window is
// shown: a window manager tells the frame's size only once it has shown it.
// A window not given a size before takes its own size first.
void place_frame(QWidget* window, QPoint at);

}  // namespace vexlab::platform

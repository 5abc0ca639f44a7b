#pragma once
// What the keyboard does in a window besides typing: the default button
// that Return presses, the way out that Escape takes, and a focus ring that
// shows plainly which control the keys go to.

#include <functional>

class QPushButton;
class QWidget;

namespace vexlab::platform {

// Return and Enter in `window` press `button`, or the push button that has
// the focus when one has it; `button` shows as the window's default.
void set_default_button(QWidget* window, QPushButton* button);

// Return or Enter on a push button that has the focus presses it, in every
// window of the program (a dialog's buttons do so of themselves).
void focused_buttons_take_return();

// Escape in `window` runs `action`.  With a list or a menu open, Escape
// closes it only, and the next Escape runs `action`.
void on_escape(QWidget* window, std::function<void()> action);

// Draws a ring in the window's text colour around whichever control of
// `window` has the focus, plainer than the style's own faint one.
void show_focus_ring(QWidget* window);

}  // namespace vexlab::platform

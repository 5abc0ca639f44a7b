#pragma once
// A console's text box as a view of its text control.

#include <optional>

#include "console/console_engine.h"

class QPlainTextEdit;

namespace vexlab::console {

class TextControl;

// Shows the control's text and caret in `box`.  Only what changed since the
// last call is written into the box, so a key costs the same at any length
// of the transcript; the view follows the caret.
void show_text_control(QPlainTextEdit& box, TextControl& control);

// Keeps the caret (the prompt being typed at) in view whenever `box`
// changes its size: a console made small shows its last lines, not its
// first.
void keep_caret_in_view(QPlainTextEdit& box);

// The console key of a window key that edits or moves at the prompt
// (Return or Enter, Backspace, the arrows, End, Home, Delete), which every
// console sends to its typing place; nothing for any other key.
std::optional<KeyEvent> editing_key(int qt_key);

}  // namespace vexlab::console

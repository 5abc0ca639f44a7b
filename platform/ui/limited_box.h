#pragma once
// A one-line box that holds at most a number of characters takes no more:
// typing past the limit is refused, and so is a paste or a drop that would
// not fit, whole, never cut short; the box says why beside itself until it
// takes a text again.  Characters are counted as the user sees them (a
// letter with its accents, an emoji made of several code points: one each),
// and a character that shows nothing by itself (a tab, a line break, a zero
// width character) is refused as well: the box holds one line of characters
// that show.  The note counts and names characters by the rule of every box
// (platform/shown_text.h): "this text holds U+0009 as character 7".

class QLineEdit;

namespace vexlab::platform {

void limit_characters(QLineEdit* box, int most);

}  // namespace vexlab::platform

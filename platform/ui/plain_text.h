#pragma once
// Names and other stored texts as a window shows them: as they stand, with
// no markup read into them, no access key taken from an "&" and no title
// placeholder taken from "[*]".  A sublab named "<b>x</b>" shows its tags.

#include <QString>

class QLabel;

namespace vexlab::platform {

// Makes `label` show its text as it stands, never as markup; answers it.
QLabel* plain(QLabel* label);

// A menu caption that shows `text` as it stands: an "&" in it is shown, not
// taken as the item's access key.
QString menu_caption(const QString& text);

// A menu caption that shows `text` as it stands with an access key: the
// first letter or digit of `text` that `taken` (the keys of the menu's
// other items, in lower case) does not hold, which joins `taken`; where
// every one is taken, the first, shared with another item (the key then
// moves between the items that share it).  A text without a letter or a
// digit has no key.
QString menu_caption_with_key(const QString& text, QString& taken);

// A window title that shows `text` as it stands.
QString window_caption(const QString& text);

// A tool tip that shows `text` as it stands.
QString tool_tip(const QString& text);

}  // namespace vexlab::platform

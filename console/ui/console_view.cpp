#include "console/ui/console_view.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

#include "console/text_control.h"

namespace vexlab::console {

namespace {

QString as_qstring(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The length of the box's text (a document counts one more, for its end).
std::size_t shown_length(const QPlainTextEdit& box) {
    return static_cast<std::size_t>(std::max(box.document()->characterCount() - 1, 0));
}

void show_whole_text(QPlainTextEdit& box, TextControl& control, ViewUpdate& update) {
    if (!update.text_changed || update.keep != 0) {
        control.resend_all();
        update = control.take_view_update();
    }
    box.setPlainText(as_qstring(update.tail));
}

// How many lines the box shows at once.
qsizetype visible_lines(const QPlainTextEdit& box) {
    const int spacing = box.fontMetrics().lineSpacing();
    return spacing > 0 ? box.viewport()->height() / spacing + 1 : 0;
}

// The box repaints only the lines an edit touches when the edit stays within
// its last line or adds one line to the end; an edit that adds several lines
// at once, or a bare line break at the end, repaints the whole box.  An
// Enter adds two or three lines, most of the box unchanged and scrolled, so
// new lines go in one at a time, an empty one holding a blank until the
// lines after it are in.  A tail of a screenful or more changes all that
// shows anyway and goes in whole.
void append_lines(QPlainTextEdit& box, QTextCursor& edit, const QString& tail) {
    const QStringList lines = tail.split(u'\n');
    if (lines.size() == 1 || lines.size() > visible_lines(box)) {
        edit.insertText(tail);
        return;
    }
    edit.insertText(lines.front());
    std::vector<int> blanks;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) {
            edit.insertText(QStringLiteral("\n "));
            blanks.push_back(edit.position() - 1);
        } else {
            edit.insertText(u'\n' + lines[i]);
        }
    }
    // From the end, so the blanks before stay where they were put.
    for (auto blank = blanks.rbegin(); blank != blanks.rend(); ++blank) {
        QTextCursor take(box.document());
        take.setPosition(*blank);
        take.setPosition(*blank + 1, QTextCursor::KeepAnchor);
        take.removeSelectedText();
    }
}

// The box's text from `position` to its end, each line break as LF.
QString shown_from(QTextDocument& document, int position) {
    QTextCursor from(&document);
    from.setPosition(position);
    from.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    QString text = from.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

// The part of a tail change that differs: the box's `old` tail becomes
// `tail`, the units both begin with and then those both end with staying.
struct Edit {
    int from = 0;  // where the box's text first differs
    int removed = 0;
    QString inserted;
};

Edit smallest_edit(int keep, const QString& old, const QString& tail) {
    qsizetype same = 0;
    while (same < old.size() && same < tail.size() && old[same] == tail[same]) ++same;
    qsizetype end = 0;
    while (end < old.size() - same && end < tail.size() - same &&
           old[old.size() - 1 - end] == tail[tail.size() - 1 - end])
        ++end;
    // A character of two units is changed whole.
    if (same > 0 && tail[same - 1].isHighSurrogate()) --same;
    if (end > 0 && tail[tail.size() - end].isLowSurrogate()) --end;
    return {keep + static_cast<int>(same), static_cast<int>(old.size() - same - end),
            tail.mid(same, tail.size() - same - end)};
}

// The box repaints only the line an edit touches when the edit stays within
// one line, and the lines an edit adds at the end; anything else repaints
// the whole box and its scroll bar.  Only the part that differs is written:
// a key typed after an Enter goes in before the line break that ends the
// transcript, within its line, and an Enter adds its lines at the end.
void apply_tail(QPlainTextEdit& box, std::size_t keep, const QString& tail) {
    QTextDocument& document = *box.document();
    const Edit change =
        smallest_edit(static_cast<int>(keep), shown_from(document, static_cast<int>(keep)), tail);
    QTextCursor edit(&document);
    edit.setPosition(change.from);
    edit.setPosition(change.from + change.removed, QTextCursor::KeepAnchor);
    // New lines go in one at a time where nothing follows them and nothing
    // before the last line was taken back; taking back more than the rest
    // of one line repaints the whole box whatever follows.
    const bool at_end = !edit.selectedText().contains(QChar::ParagraphSeparator) &&
                        change.from + change.removed == document.characterCount() - 1;
    if (edit.hasSelection()) edit.removeSelectedText();
    if (change.inserted.isEmpty()) return;
    if (at_end)
        append_lines(box, edit, change.inserted);
    else
        edit.insertText(change.inserted);
}

// Scrolls the box back to its caret after the box has taken its new size
// (the scroll bars are set for it only then).
class CaretInView : public QObject {
public:
    explicit CaretInView(QPlainTextEdit& box) : QObject(&box), box_(box) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            QMetaObject::invokeMethod(
                this, [this] { box_.ensureCursorVisible(); }, Qt::QueuedConnection);
        return false;
    }

private:
    QPlainTextEdit& box_;
};

}  // namespace

void keep_caret_in_view(QPlainTextEdit& box) {
    box.viewport()->installEventFilter(new CaretInView(box));
}

void show_text_control(QPlainTextEdit& box, TextControl& control) {
    ViewUpdate update = control.take_view_update();
    if (update.text_changed) {
        if (update.keep == 0 || update.keep > shown_length(box))
            show_whole_text(box, control, update);
        else
            apply_tail(box, update.keep, as_qstring(update.tail));
    }
    // Only the console writes into the box; should anything else have (a
    // drop, an input method), the box shows the console's text again.
    if (shown_length(box) != update.size) show_whole_text(box, control, update);
    // The box's caret moves with the edits made before it, so after a typed
    // key it mostly stands where the control's does: placing it there again
    // would only work out and repaint its place once more.
    const int place = static_cast<int>(std::min(update.caret, shown_length(box)));
    QTextCursor caret = box.textCursor();
    if (caret.position() != place || caret.hasSelection()) {
        caret.setPosition(place);
        box.setTextCursor(caret);
    }
    box.ensureCursorVisible();
}

std::optional<KeyEvent> editing_key(int qt_key) {
    switch (qt_key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return keys::enter;
        case Qt::Key_Backspace:
            return keys::backspace;
        case Qt::Key_Up:
            return keys::up;
        case Qt::Key_Down:
            return keys::down;
        case Qt::Key_Left:
            return keys::left;
        case Qt::Key_Right:
            return keys::right;
        case Qt::Key_End:
            return keys::end;
        case Qt::Key_Home:
            return keys::home;
        case Qt::Key_Delete:
            return keys::del;
        default:
            return std::nullopt;
    }
}

}  // namespace vexlab::console

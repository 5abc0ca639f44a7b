#include "platform/ui/limited_box.h"

#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <optional>

#include "platform/text.h"

namespace vexlab::platform {

namespace {

// Why a text cannot stand in a box of at most `most` characters; none when
// it can.  A character is what the user sees as one (a letter with its
// accents, an emoji made of several code points); one that shows nothing by
// itself (a tab, a line break, a zero width character) has no place in it.
std::optional<QString> refusal(const QString& text, int most) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    for (qsizetype start = 0, end = characters.toNextBoundary(); end > start;
         start = end, end = characters.toNextBoundary()) {
        const QList<uint> codes = QStringView(text).sliced(start, end - start).toUcs4();
        if (std::all_of(codes.begin(), codes.end(), text::shows_nothing))
            return QString("The box takes one line of characters that show; U+%1 shows nothing.")
                .arg(QString::number(codes.front(), 16).toUpper().rightJustified(4, '0'));
        ++count;
    }
    if (count <= most) return std::nullopt;
    return QString("At most %1 characters; this text would make %2.").arg(most).arg(count);
}

// Refuses a text the box cannot hold; the box then keeps the text it had,
// and a note beside it says why until the box takes a text again.
class LengthLimit : public QValidator {
public:
    LengthLimit(QLineEdit* box, int most) : QValidator(box), box_(box), most_(most) {}

    State validate(QString& text, int&) const override {
        const std::optional<QString> why = refusal(text, most_);
        if (!why) {
            if (QToolTip::isVisible() && QToolTip::text() == note_) QToolTip::hideText();
            return Acceptable;
        }
        note_ = *why;
        QToolTip::showText(box_->mapToGlobal(QPoint(0, box_->height())), note_, box_);
        return Invalid;
    }

private:
    QLineEdit* box_;
    int most_;
    mutable QString note_;
};

}  // namespace

void limit_characters(QLineEdit* box, int most) {
    // The box's own maximum length would cut a longer paste short without
    // a word; the validator refuses it instead.
    box->setMaxLength(32767);
    box->setValidator(new LengthLimit(box, most));
}

}  // namespace vexlab::platform

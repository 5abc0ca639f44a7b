#include "platform/ui/limited_box.h"

#include <QLineEdit>
#include <QToolTip>
#include <QValidator>
#include <optional>

#include "platform/shown_text.h"

namespace vexlab::platform {

namespace {

// Why a text cannot stand in a box of at most `most` characters; none when
// it can.  Characters are counted and named by the one rule of every box
// (platform/shown_text.h).
std::optional<QString> refusal(const QString& text, int most) {
    const std::string typed = text.toStdString();
    if (const auto unshown = text::first_unshown(typed))
        return QString::fromStdString("The box takes one line of characters that show; this text " +
                                      text::holds(*unshown) + ".");
    const std::size_t length = text::shown_length(typed);
    if (length <= static_cast<std::size_t>(most)) return std::nullopt;
    return QString("At most %1 characters; this text would make %2.")
        .arg(most)
        .arg(static_cast<qulonglong>(length));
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

#include "platform/ui/limited_box.h"

#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

namespace vexlab::platform {

namespace {

// Refuses a text longer than the limit; the box then keeps the text it had.
class LengthLimit : public QValidator {
public:
    LengthLimit(QLineEdit* box, int most) : QValidator(box), box_(box), most_(most) {}

    State validate(QString& text, int&) const override {
        if (text.size() <= most_) return Acceptable;
        QToolTip::showText(
            box_->mapToGlobal(QPoint(0, box_->height())),
            QString("At most %1 characters; this text would make %2.").arg(most_).arg(text.size()),
            box_);
        return Invalid;
    }

private:
    QLineEdit* box_;
    int most_;
};

}  // namespace

void limit_characters(QLineEdit* box, int most) {
    // The box's own maximum length would cut a longer paste short without
    // a word; the validator refuses it instead.
    box->setMaxLength(32767);
    box->setValidator(new LengthLimit(box, most));
}

}  // namespace vexlab::platform

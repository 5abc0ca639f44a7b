#include "platform/ui/plain_text.h"

#include <QLabel>
#include <QTextDocument>

namespace vexlab::platform {

QLabel* plain(QLabel* label) {
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString menu_caption(const QString& text) {
    QString caption = text;
    return caption.replace('&', "&&");
}

QString window_caption(const QString& text) {
    QString caption = text;
    return caption.replace("[*]", "[*][*]");
}

// A tool tip reads a text that looks like markup as markup; such a text is
// given as markup that shows it, blanks and all.
QString tool_tip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    return "<p style=\"white-space:pre\">" + text.toHtmlEscaped() + "</p>";
}

}  // namespace vexlab::platform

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

QString menu_caption_with_key(const QString& text, QString& taken) {
    qsizetype key = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isLetterOrNumber()) continue;
        if (key < 0) key = i;
        if (!taken.contains(c.toLower())) {
            key = i;
            break;
        }
    }
    if (key < 0) return menu_caption(text);
    if (!taken.contains(text.at(key).toLower())) taken += text.at(key).toLower();
    return menu_caption(text.left(key)) + '&' + menu_caption(text.mid(key));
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

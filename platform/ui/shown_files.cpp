/*
 * Reads pages, pictures and icons through read_whole_file and turns what it gives, or why it
 * refuses, into what a window shows. read_bytes catches the reader's error into a FileBytes.
 * read_picture_file turns that into a PictureFile: a refusal message when the file is there but
 * cannot be shown, and nothing when it is missing. FileBrowser's loadResource reads each file a
 * page names the same way. Only the page last given to show_file has its text passed through the
 * stored change function.
 */
#include "platform/ui/shown_files.h"

#include <QByteArray>
#include <QIcon>
#include <QLabel>
#include <QTextDocument>
#include <QUrl>
#include <optional>

#include "platform/file_refusal.h"
#include "platform/line_file.h"

namespace vexlab::platform {

namespace {

// The bytes of a file, or why the reader refused it; nothing at all for a
// missing file.
struct FileBytes {
    std::optional<QByteArray> bytes;
    std::string reason;
    bool missing = false;
};

FileBytes read_bytes(const std::string& path) {
    try {
        const std::string content = read_whole_file(path);
        // The size is passed along, so bytes after a zero byte in the file are kept.
        return {QByteArray(content.data(), static_cast<qsizetype>(content.size())), {}, false};
    } catch (const FileReadError& error) {
        // The missing flag lets callers leave the place empty instead of showing a refusal.
        return {std::nullopt, error.what(), error.missing()};
    }
}

// Qt's own sign for a picture of a page that cannot be shown; never null,
// so that Qt does not go and load the picture by itself.
QPixmap missing_picture() {
    QPixmap sign(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
    if (sign.isNull()) {
        // A transparent 1x1 pixmap stands in when the resource is absent, so the result is still
        // never null.
        sign = QPixmap(1, 1);
        sign.fill(Qt::transparent);
    }
    return sign;
}

// The usual message as a page: the headline, the file and why.
QString refusal_page(const QString& headline, const std::string& path, const std::string& why) {
    const FileRefusal refusal(headline.toStdString(), path, 0, why);
    const QStringList lines = QString::fromStdString(refusal.message()).split(u'\n');
    // The first line of the message becomes the heading and each further line a paragraph;
    // escaping makes a path holding < or & show as text.
    QString page = "<h3>" + lines.front().toHtmlEscaped() + "</h3>";
    for (qsizetype i = 1; i < lines.size(); ++i) page += "<p>" + lines[i].toHtmlEscaped() + "</p>";
    return page;
}

}  // namespace

PictureFile read_picture_file(const std::string& path) {
    const FileBytes file = read_bytes(path);
    // A missing file gives a null picture and an empty refusal, so show_refusal then does nothing.
    if (file.missing) return {};
    if (!file.bytes) return {{}, FileRefusal(kPictureRefused, path, 0, file.reason).message()};
    PictureFile shown;
    if (!shown.picture.loadFromData(*file.bytes))
        shown.refusal =
            FileRefusal(kPictureRefused, path, 0, "the file holds no picture the program can show")
                .message();
    return shown;
}

void show_refusal(QLabel* box, const PictureFile& file) {
    if (file.refusal.empty()) return;
    box->setText(QString::fromStdString(file.refusal));
    box->adjustSize();
}

QPixmap picture_from_file(const std::string& path) {
    return read_picture_file(path).picture;
}

QIcon icon_from_file(const std::string& path) {
    const QPixmap picture = picture_from_file(path);
    return picture.isNull() ? QIcon() : QIcon(picture);
}

FileBrowser::FileBrowser(QString refusal_headline, QWidget* parent)
    : QTextBrowser(parent), refusal_headline_(std::move(refusal_headline)) {}

void FileBrowser::show_file(const std::string& path,
                            std::function<std::string(std::string_view)> change) {
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
    // Set before loading starts, because setSource or reload calls loadResource, which checks
    // these.
    changed_page_ = url;
    change_ = std::move(change);
    // The page shown already is read again: it may have changed since.
    if (url == source())
        reload();
    else
        setSource(url);
}

QVariant FileBrowser::loadResource(int type, const QUrl& name) {
    // A name a page uses is resolved against the page shown, so "pic.png" named in /doc/a.html
    // reads /doc/pic.png.
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    const bool picture = type == QTextDocument::ImageResource;
    if (!url.isLocalFile()) return picture ? QVariant(missing_picture()) : QVariant(QString());
    const std::string path = url.toLocalFile().toStdString();
    const FileBytes file = read_bytes(path);
    if (picture) {
        QPixmap shown;
        if (!file.bytes || !shown.loadFromData(*file.bytes)) shown = missing_picture();
        return shown;
    }
    // Only the HTML of the page show_file named is changed; the style sheets and pictures it names
    // come back as read.
    if (file.bytes && type == QTextDocument::HtmlResource && change_ && url == changed_page_)
        return QByteArray::fromStdString(change_(file.bytes->toStdString()));
    if (file.bytes) return *file.bytes;
    // A page that cannot be read shows the refusal; any other resource that cannot be read, such
    // as a style sheet, comes back as an empty string.
    if (type == QTextDocument::HtmlResource)
        return refusal_page(refusal_headline_, path, file.reason);
    return QString();
}

}  // namespace vexlab::platform

#pragma once
// The files windows show (pages, the pictures in them, pictures, icons and
// cursors), read through the program's one file reader,
// platform::read_whole_file: a named pipe, a device or an oversized file in
// the place of one is refused at once, where Qt's own loading would wait
// for a writer or read until memory runs out.

#include <QPixmap>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <functional>
#include <string>
#include <string_view>

class QIcon;
class QLabel;

namespace vexlab::platform {

// The headline of a picture the reader refuses.
inline constexpr const char* kPictureRefused = "The picture could not be shown.";

// A picture file as a window shows it: the picture, or the usual message
// (the headline, the file and why) when the file is there and cannot be
// shown.  A missing file gives neither: its place stays empty.
struct PictureFile {
    QPixmap picture;
    std::string refusal;
};

PictureFile read_picture_file(const std::string& path);

// Puts the refusal of a picture in its box as text, so that the window says
// why it shows none; does nothing when there is none.  After the picture
// went into the box.
void show_refusal(QLabel* box, const PictureFile& file);

// The picture alone, null when it cannot be shown; for the logo, icons and
// cursors, whose place stays empty as that of a missing one.
QPixmap picture_from_file(const std::string& path);
QIcon icon_from_file(const std::string& path);

// A page viewer whose pages, and the pictures and style sheets a page
// names, are read through the file reader.  A page that cannot be read is
// shown as the usual message under the viewer's headline; a picture that
// cannot be, as Qt's sign for a missing one.  Only files are read: other
// addresses show nothing.
class FileBrowser : public QTextBrowser {
public:
    explicit FileBrowser(QString refusal_headline, QWidget* parent = nullptr);

    // Shows the page at the path, read afresh; `change`, when given, makes
    // the page's text into the text shown (what the page names, pictures and
    // style sheets, is read as it is).
    void show_file(const std::string& path,
                   std::function<std::string(std::string_view)> change = {});

    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString refusal_headline_;
    QUrl changed_page_;
    std::function<std::string(std::string_view)> change_;
};

}  // namespace vexlab::platform

#pragma once
// The help window: shows the program's HTML help pages, with links between
// them, back and forward; a page that cannot be read shows why; Close or
// Escape puts it away.  It stands over the window it is opened over.

#include <QPointer>
#include <QWidget>

#include "platform/ui/window_navigator.h"

class QTextBrowser;
class QPushButton;

namespace vexlab::platform {

class FileBrowser;

class HelpViewer : public FormWindow {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows `file` in the one help window, creating it on first use; a
    // window not on the screen yet opens centred over `over` (none: where
    // the window system puts it) and stays above it.
    static HelpViewer* show_help(const QString& file, QWidget* over = nullptr);
    static HelpViewer* instance();

    QTextBrowser* browser() const;
    QPushButton* close_button() const { return close_; }
    QString current_file() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FileBrowser* browser_;
    QPushButton* back_;
    QPushButton* forward_;
    QPushButton* home_;
    QPushButton* close_;
    QString home_file_;
    static QPointer<HelpViewer> instance_;
};

}  // namespace vexlab::platform

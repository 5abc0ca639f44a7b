/*
 * Builds the single help window, kept in the static QPointer instance_. show_help creates it on
 * first use with WA_DeleteOnClose, so closing deletes it, the pointer turns null, and the next
 * call builds a new one. The navigation buttons drive the FileBrowser's history, and the browser's
 * availability signals enable or disable them.
 */
#include "platform/ui/help_viewer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/ui/shown_files.h"
#include "platform/ui/window_keys.h"

namespace vexlab::platform {

QPointer<HelpViewer> HelpViewer::instance_;

HelpViewer::HelpViewer(QWidget* parent) : FormWindow(parent) {
    setObjectName("frmHelp");
    setWindowTitle("Vexlab Help");
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    back_ = new QPushButton("&Back", this);
    forward_ = new QPushButton("&Forward", this);
    home_ = new QPushButton("&Contents", this);
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addWidget(home_);
    bar->addStretch();
    close_ = new QPushButton("C&lose", this);
    close_->setObjectName("close");
    bar->addWidget(close_);
    layout->addLayout(bar);
    browser_ = new FileBrowser("The help page could not be shown.", this);
    browser_->setOpenExternalLinks(false);
    browser_->setOpenLinks(true);
    layout->addWidget(browser_);
    // Both stay disabled until the browser reports history to go back or forward through.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    // Contents reloads home_file_, the file that show_help was last given.
    connect(home_, &QPushButton::clicked, this,
            [this] { browser_->show_file(home_file_.toStdString()); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    on_escape(this, [this] { close(); });
    // Tab walks the page's links and, after the last, leaves the page for
    // the buttons; Ctrl+Tab (Ctrl+Shift+Tab) leaves it at once.
    browser_->installEventFilter(this);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == browser_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // A plain Tab goes to the browser to walk its links; only with Ctrl does focus leave the
        // page. Backtab or Shift means backward.
        if (tab && (key->modifiers() & Qt::ControlModifier)) {
            const bool back =
                key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            focusNextPrevChild(!back);
            // Returning true consumes the key, so the browser does not act on it too.
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

HelpViewer* HelpViewer::instance() {
    return instance_;
}

HelpViewer* HelpViewer::show_help(const QString& file, QWidget* over) {
    if (!instance_) {
        instance_ = new HelpViewer;
        instance_->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Each call makes the requested file the new home, so Contents returns to the page last asked
    // for.
    instance_->home_file_ = file;
    instance_->browser_->show_file(file.toStdString());
    show_above(over, instance_);
    return instance_;
}

QTextBrowser* HelpViewer::browser() const {
    return browser_;
}

QString HelpViewer::current_file() const {
    // Empty when the browser's source is not a local file URL.
    return browser_->source().toLocalFile();
}

}  // namespace vexlab::platform

/*
 * Shows the logo, the application name and version in a boxed frame, and closes on any key press
 * or on a mouse release over the frame. The window is deleted when it closes, so no pointer to it
 * stays usable after close.
 */
#include "app/ui/frmSplash.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "platform/ui/shown_files.h"

namespace vexlab::app {

frmSplash::frmSplash(const QString& logo_path, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen) {
    setObjectName("frmSplash");
    // Closing frees the window, so the splash needs no owner to delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* outer = new QVBoxLayout(this);
    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setFrameShape(QFrame::Box);
    outer->addWidget(Frame1);
    auto* layout = new QVBoxLayout(Frame1);
    auto* logo = new QLabel(Frame1);
    // A picture that cannot be shown leaves it empty.
    logo->setPixmap(platform::picture_from_file(logo_path.toStdString()));
    layout->addWidget(logo);
    // Name and version come from the application identity, which set_application_identity fills
    // in.
    lblProductName = new QLabel(QCoreApplication::applicationName(), Frame1);
    lblProductName->setObjectName("lblProductName");
    layout->addWidget(lblProductName);
    lblVersion = new QLabel("Version " + QCoreApplication::applicationVersion(), Frame1);
    lblVersion->setObjectName("lblVersion");
    layout->addWidget(lblVersion);
    // The frame's clicks come to eventFilter, because the frame itself has no click handler.
    Frame1->installEventFilter(this);
}

void frmSplash::Form_KeyPress() {
    close();
}
void frmSplash::Frame1_Click() {
    close();
}

void frmSplash::keyPressEvent(QKeyEvent*) {
    Form_KeyPress();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    // Only a release over the frame closes the window. Returning true stops the event there, and
    // every other event goes to the default filter.
    if (watched == Frame1 && event->type() == QEvent::MouseButtonRelease) {
        Frame1_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vexlab::app

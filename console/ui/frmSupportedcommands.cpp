/*
 * Shows the simulator's list of supported commands: a window with a logo box, a file browser for a
 * help page and a Close button. The constructor only lays out the widgets and keeps the page and
 * logo paths. Nothing is shown until Form_Load fills the browser and the logo, so the owner calls
 * it after building the window.
 */
#include "console/ui/frmSupportedcommands.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/window_keys.h"

namespace vexlab::console {

frmSupportedcommands::frmSupportedcommands(const QString& page, const QString& logo)
    : page_(page), logo_(logo) {
    setObjectName("frmSupportedcommands");
    setWindowTitle("Supported Commands");
    resize(760, 600);
    auto* layout = new QVBoxLayout(this);
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    layout->addWidget(Picture1);
    WebBrowser1 =
        new platform::FileBrowser("The list of supported commands could not be shown.", this);
    WebBrowser1->setObjectName("WebBrowser1");
    layout->addWidget(WebBrowser1, 1);
    Command1 = new QPushButton("&Close", this);
    Command1->setObjectName("Command1");
    layout->addWidget(Command1, 0, Qt::AlignRight);
    connect(Command1, &QPushButton::clicked, this, &frmSupportedcommands::Command1_Click);
    // Escape goes through Command1_Click, so the key and the Close button close the window the
    // same way.
    platform::on_escape(this, [this] { Command1_Click(); });
}

void frmSupportedcommands::Form_Load() {
    // The kept page path is handed over on every load, so each opening shows the file as it is at
    // that moment.
    WebBrowser1->show_file(page_.toStdString());
    // A picture that cannot be shown leaves the box empty.
    Picture1->setPixmap(platform::picture_from_file(logo_.toStdString()));
}

void frmSupportedcommands::Command1_Click() {
    close();
}

}  // namespace vexlab::console

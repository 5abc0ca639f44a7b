#include "labs/ui/frmLabNetDgm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/ui/frmNetdgm.h"
#include "labs/ui/frmLabPractise.h"
#include "platform/ui/plain_text.h"
#include "platform/ui/room_to_show.h"
#include "platform/ui/shown_files.h"
#include "platform/ui/window_keys.h"
#include "state/app_state.h"

namespace vexlab::labs {

namespace {
const QSize kLeastPicture(480, 320);
}  // namespace

frmLabNetDgm::frmLabNetDgm(frmLabPractise& practice_window)
    : practice_window_(practice_window),
      dialogs_(practice_window.practice().dialogs(), this),
      chooser_(practice_window.practice(), dialogs_) {
    setObjectName("frmLabNetDgm");
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setMinimumSize(kLeastPicture);
    Image1->setAlignment(Qt::AlignCenter);
    Label1 = new QLabel("Select the Device to Configure it", this);
    Label1->setObjectName("Label1");
    Combo1 = new console::DropDownCombo(this);
    Combo1->setObjectName("Combo1");
    Combo1->setPlaceholderText(kDevicesPlaceholder);
    Combo1->setMinimumWidth(120);
    Command1 = new QPushButton("&Select && Exit", this);
    Command1->setObjectName("Command1");
    Command1->setToolTip("Exit Network Diagram.");
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 1);
    top->addWidget(Picture1, 0, Qt::AlignTop);
    layout->addLayout(top, 1);
    auto* choice = new QHBoxLayout;
    choice->addWidget(Label1);
    choice->addWidget(Combo1);
    choice->addStretch();
    choice->addWidget(Command1);
    layout->addLayout(choice);

    Combo1->on_drop_down = [this] { Combo1_DropDown(); };
    connect(Combo1, &QComboBox::activated, this, &frmLabNetDgm::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmLabNetDgm::Command1_Click);
    // Return (or Alt+S) presses Select & Exit; Escape closes, as the frame's
    // close button does.
    platform::set_default_button(this, Command1);
    platform::on_escape(this, [this] { close(); });
    platform::show_focus_ring(this);
}

void frmLabNetDgm::Form_Load() {
    // The list opens on the current step's device, the entry it marks with
    // "*"; without one it shows "devices" until a device is chosen.
    list_devices();
    Combo1->setCurrentIndex(Combo1->findText("*", Qt::MatchStartsWith));
    Combo1->setFocus();
    state::AppState& app = practice_window_.practice().app();
    setWindowTitle(platform::window_caption(QString::fromStdString(app.selected_sublab)) +
                   " - Network");
    // The logo takes its room before the window is fitted to the picture, so
    // that the window has its whole size before it is centred, at the first
    // opening too.
    Picture1->setPixmap(platform::picture_from_file(app.logo_picture_path));
    const platform::PictureFile picture = platform::read_picture_file(chooser_.picture_path());
    // A missing picture leaves the frame empty, one that cannot be shown
    // says why; a large one widens the window.
    platform::show_whole_picture(Image1, picture.picture, kLeastPicture);
    platform::show_refusal(Image1, picture);
}

void frmLabNetDgm::Combo1_DropDown() {
    const QString chosen = Combo1->currentText();
    list_devices();
    Combo1->setCurrentIndex(Combo1->findText(chosen));
}

void frmLabNetDgm::list_devices() {
    Combo1->clear();
    for (const std::string& entry : chooser_.entries())
        Combo1->addItem(QString::fromStdString(entry));
}

void frmLabNetDgm::Combo1_Click() {
    chooser_.choose(Combo1->currentText().toStdString());
    practice_window_.refresh();
}

void frmLabNetDgm::Command1_Click() {
    practice_window_.setEnabled(true);
    // The entry the box shows is the one taken, also the one it opened on.
    chooser_.choose(Combo1->currentText().toStdString());
    const auto outcome = chooser_.select_and_exit(Combo1->currentText().toStdString());
    practice_window_.refresh();
    if (outcome == LabDeviceChooser::Outcome::Close) close();
}

void frmLabNetDgm::form_unload() {
    practice_window_.setEnabled(true);
}

}  // namespace vexlab::labs

#include "console/ui/frmNetdgm.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>

#include "console/console_engine.h"
#include "console/network_diagram.h"
#include "platform/ui/room_to_show.h"
#include "platform/ui/shown_files.h"
#include "platform/ui/window_keys.h"
#include "state/app_state.h"

namespace vexlab::console {

namespace {
const QSize kLeastPicture(480, 320);
const QSize kDesignSize(900, 560);
}  // namespace

void DropDownCombo::showPopup() {
    if (on_drop_down) on_drop_down();
    QComboBox::showPopup();
}

frmNetdgm::frmNetdgm(state::AppState& app, ConsoleEngine& engine) : app_(app), engine_(engine) {
    setObjectName("frmNetdgm");
    setWindowTitle("Form1");
    resize(kDesignSize);
    auto* layout = new QGridLayout(this);
    // The picture scrolls where the screen has no room for all of it.
    picture_view_ = new QScrollArea(this);
    picture_view_->setObjectName("picture_view");
    picture_view_->setAlignment(Qt::AlignCenter);
    picture_view_->setMinimumSize(kLeastPicture);
    Image1 = new QLabel;
    Image1->setObjectName("Image1");
    Image1->setAlignment(Qt::AlignCenter);
    picture_view_->setWidget(Image1);
    layout->addWidget(picture_view_, 0, 0, 7, 1);
    // Room the window gains goes to the picture.
    layout->setColumnStretch(0, 1);
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    layout->addWidget(Picture1, 0, 1);
    Label5 = new QLabel("Network Description:", this);
    Label5->setObjectName("Label5");
    layout->addWidget(Label5, 1, 1);
    txtNetDesc = new QPlainTextEdit(this);
    txtNetDesc->setObjectName("txtNetDesc");
    txtNetDesc->setReadOnly(true);
    layout->addWidget(txtNetDesc, 2, 1);
    Label1 = new QLabel("Select Device to Configure:", this);
    Label1->setObjectName("Label1");
    layout->addWidget(Label1, 3, 1);
    // The console goes only to a device of the network: the box offers
    // their host names to pick from and takes no typing.
    Combo1 = new DropDownCombo(this);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(false);
    // A long host name is cut in the box rather than widen the window.
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo1->setMinimumContentsLength(16);
    Combo1->setPlaceholderText("Device list");
    Combo1->on_drop_down = [this] { Combo1_DropDown(); };
    layout->addWidget(Combo1, 4, 1);
    Label2 = new QLabel("Device Configuration Details", this);
    Label2->setObjectName("Label2");
    layout->addWidget(Label2, 5, 1);
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    layout->addWidget(List1, 6, 1);
    Command1 = new QPushButton("&Select && Exit", this);
    Command1->setObjectName("Command1");
    Command1->setToolTip("Select the Device And Exit Network Diagram.");
    Command2 = new QPushButton("&Close", this);
    Command2->setObjectName("Command2");
    Command2->setToolTip("Exit Network Diagram.");
    layout->addWidget(Command1, 7, 0);
    layout->addWidget(Command2, 7, 1);
    connect(Command1, &QPushButton::clicked, this, &frmNetdgm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmNetdgm::Command2_Click);
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    platform::on_escape(this, [this] { Command2_Click(); });
    platform::set_default_button(this, Command1);
    platform::show_focus_ring(this);
}

void frmNetdgm::show_details(const std::string& host, bool picked) {
    List1->clear();
    for (const auto& line : device_details(app_, host, picked))
        List1->addItem(QString::fromStdString(line));
}

// The box shows the console's device (the first device when the network
// has no device of that name), as Select & Exit right after the opening
// takes it, and has the focus.
void frmNetdgm::Fill() {
    const auto hosts = device_host_names(app_);
    list_hosts(hosts);
    const int current = Combo1->findText(QString::fromStdString(app_.console.device.host_name),
                                         Qt::MatchExactly | Qt::MatchCaseSensitive);
    Combo1->setCurrentIndex(hosts.empty() ? -1 : std::max(current, 0));
    show_details(Combo1->currentText().toStdString(), false);
    Combo1->setFocus();
    txtNetDesc->setPlainText(QString::fromStdString(app_.network.lab_description));
    // A missing picture leaves its box empty, one that cannot be shown says
    // why; a picture larger than the box widens the window as far as the
    // screen has room, and scrolls past that.  Each opening fits the window
    // to its picture afresh, from the window's own size.
    const platform::PictureFile picture =
        platform::read_picture_file(app_.network.network_picture_path);
    if (!isVisible()) resize(kDesignSize);
    platform::show_scrolled_picture(picture_view_, Image1, picture.picture, kLeastPicture);
    platform::show_refusal(Image1, picture);
    Picture1->setPixmap(platform::picture_from_file(app_.logo_picture_path));
}

void frmNetdgm::list_hosts(const std::vector<std::string>& hosts) {
    Combo1->clear();
    for (const auto& host : hosts) Combo1->addItem(QString::fromStdString(host));
}

// The list is read afresh each time it drops down; the shown name stays
// while the network still has it.
void frmNetdgm::Combo1_DropDown() {
    const QString shown = Combo1->currentText();
    list_hosts(device_host_names(app_));
    Combo1->setCurrentIndex(Combo1->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void frmNetdgm::Combo1_Click() {
    const std::string host = Combo1->currentText().toStdString();
    List1->clear();
    if (!host.empty()) show_details(host, true);
}

void frmNetdgm::Command1_Click() {
    select_device(engine_, Combo1->currentText().toStdString());
    close();
}

void frmNetdgm::Command2_Click() {
    close();
}

}  // namespace vexlab::console

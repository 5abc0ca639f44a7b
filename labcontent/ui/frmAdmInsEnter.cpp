/*
 * Adds one instruction to a sublab and then opens the command entry window for it. In
 * add_sublab_mode the sublab is the one the edit state holds as chosen_sublab_index, its name is
 * shown and the sublab combo is hidden; otherwise the sublab must be picked from the combo in this
 * opening. Add checks the text, the device and the sublab, stores the instruction, and records its
 * index as added_instruction_index for the window that follows.
 */
#include "labcontent/ui/frmAdmInsEnter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "labcontent/ui/admin_area.h"

namespace vexlab::labcontent {

frmAdmInsEnter::frmAdmInsEnter(AdminArea& area)
    : AdminWindow(area, "frmAdmInsEnter", "Instruction") {
    resize(600, 420);
    Label1 = make_label(this, "Label1", "Insruction for ");
    Label2 = make_label(this, "Label2");
    Label3 = make_label(this, "Label3", "Select the Sublab ");
    // The device box is editable, so a device outside kLabDevices can be typed; until then its
    // text is "Devices", which Add refuses.
    Combo1 = make_combo(this, "Combo1", "sublabs", false);
    Combo2 = make_combo(this, "Combo2", "Devices", true);
    Text1 = make_text_box(this, "Text1");
    Command1 = make_button(this, "Command1", "&Add");
    Command2 = back_button("Command2", "&Back");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Label2, 1);
    top->addWidget(Picture1);
    layout->addLayout(top);
    auto* grid = new QGridLayout;
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(Combo1, 0, 1);
    grid->addWidget(new QLabel("Select the device for the instruction", this), 1, 0);
    grid->addWidget(Combo2, 1, 1);
    layout->addLayout(grid);
    layout->addWidget(new QLabel("Type the Instruction below and click  the Add button", this));
    layout->addWidget(Text1, 1);
    add_row(layout, {}, {Command1, Command2});

    connect(Combo1, &QComboBox::activated, this, &frmAdmInsEnter::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmAdmInsEnter::Command1_Click);
}

// The box starts empty, so that the first instruction typed into it is
// stored as typed, with no blank before it.
void frmAdmInsEnter::Form_Load() {
    Text1->clear();
    show_sublabs(Combo1);
    // A pick from an earlier opening must not count, so one is needed again after each load.
    sublab_picked_ = false;
    const AdminEditState& edit = area_.edit();
    // A previous load may have hidden any of these, so all four are shown again before the mode
    // hides some.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, Combo1})
        w->setVisible(true);
    if (edit.add_sublab_mode) {
        Label2->setText(qs(edit.new_sublab_name));
        Label3->setVisible(false);
        Combo1->setVisible(false);
    } else if (edit.add_instruction_mode) {
        Label1->setVisible(false);
        Label2->setVisible(false);
    }
    show_logo();
    refill_combo(Combo2, {std::begin(kLabDevices), std::end(kLabDevices)}, "Devices");
    Text1->setFocus();
}

void frmAdmInsEnter::Back() {
    area_.show(AdminForm::Home);
}

// A name the store does not know leaves the earlier pick in place; Add catches that by comparing
// the shown name with the picked one.
void frmAdmInsEnter::Combo1_Click() {
    if (const auto sublab = area_.store().sublab_named(Combo1->currentText().toStdString())) {
        picked_sublab_index_ = sublab->index;
        picked_sublab_name_ = sublab->name;
        sublab_picked_ = true;
    }
}

void frmAdmInsEnter::Command1_Click() {
    const std::string text = stored(Text1->toPlainText());
    // A box left empty, or holding blanks only, holds no instruction.
    if (text.find_first_not_of(" \r\n") == std::string::npos) {
        message("please enter Instruction", platform::Icon::None);
        return;
    }
    const std::string device = Combo2->currentText().toStdString();
    // An empty box, or the "Devices" text the box starts with, means no device was given; the
    // typed instruction is emptied as well.
    if (device.empty() || device == "Devices") {
        message("please select the device ", platform::Icon::None);
        Text1->clear();
        return;
    }
    AdminEditState& edit = area_.edit();
    // In add_sublab_mode the sublab was fixed before this window opened, so no pick is needed.
    int sublab = edit.chosen_sublab_index;
    if (!edit.add_sublab_mode) {
        // The sublab must be chosen now, and still be the one the box shows.
        if (!sublab_picked_ || Combo1->currentText().toStdString() != picked_sublab_name_) {
            message("Please select the Sublab", platform::Icon::None);
            return;
        }
        sublab = picked_sublab_index_;
    }
    const Change change = area_.store().add_instruction(text, device, sublab);
    if (!change.ok) {
        message("The instruction could not be added: " + change.error, platform::Icon::Critical);
        return;
    }
    // The command entry window adds its commands under added_instruction_index unless the edit
    // state is in instruction_selection_mode or add_command_mode.
    edit.added_instruction_index = change.index;
    area_.show(AdminForm::CommandsEnter);
    leave();
}

}  // namespace vexlab::labcontent

/*
 * Chooses the instruction that expected commands will be added under. SublabIndexWindow supplies
 * the sublab combo, the grid, the index box and the buttons. Choosing a sublab lists its
 * instructions; Next accepts a listed index, stores it as chosen_instruction_index and moves on to
 * the command entry window.
 */
#include "labcontent/ui/frmAdmCmdModify.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "labcontent/ui/admin_area.h"

namespace vexlab::labcontent {

frmAdmCmdModify::frmAdmCmdModify(AdminArea& area)
    : SublabIndexWindow(area, "frmAdmCmdModify", "Add Command  Index Screen", "&Next", "&Back") {
    resize(760, 520);
    Label7 = make_label(this, "Label7");
    Label1 = make_label(this, "Label1");
    Label3 = make_label(this, "Label3");
    Label9 = make_label(this, "Label9");

    auto* layout = new QVBoxLayout(this);
    add_row(layout, {new QLabel("Select the Sublab of the", this), Label7, Combo1}, {Picture1});
    add_row(layout, {new QLabel("Below are the list of  ", this), Label1,
                     new QLabel("availiable under this Sublab", this)});
    layout->addWidget(MSFlexGrid1, 1);
    auto* enter = new QLabel("Enter the index of the ", this);
    add_row(layout, {enter, Label3}, {Label9, new QLabel("Index", this), Text1});
    add_ruled_buttons(layout, {Command1, Command2});
}

// The four labels get their words only in add_command_mode; otherwise they keep whatever text they
// already hold.
void frmAdmCmdModify::Form_Load() {
    clear_choice();
    if (area_.edit().add_command_mode) {
        Label7->setText("Command");
        Label1->setText("Instructions");
        Label3->setText("Instruction");
        Label9->setText("Instruction");
    }
    show_logo();
}

// A name the store does not know lists no instructions. listed_sublab_ records which sublab the
// grid now lists.
void frmAdmCmdModify::Combo1_Click() {
    const std::string name = Combo1->currentText().toStdString();
    const auto sublab = area_.store().sublab_named(name);
    show_instructions(MSFlexGrid1, sublab ? area_.store().instructions_of(sublab->index)
                                          : std::vector<labs::InstructionRow>{});
    listed_sublab_ = name;
}

// The index is stored before the next window is shown, because the command entry window takes
// chosen_instruction_index as the instruction in add_command_mode.
void frmAdmCmdModify::Command1_Click() {
    const auto index = chosen_index();
    if (!index) return;
    area_.edit().chosen_instruction_index = *index;
    area_.show(AdminForm::CommandsEnter);
    leave();
}

}  // namespace vexlab::labcontent

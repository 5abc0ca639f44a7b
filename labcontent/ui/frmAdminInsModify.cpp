/*
 * Lets the admin pick, by its index, one instruction or one expected command of a sublab, so that
 * it can then be modified or deleted. Form_Load sets the labels from the edit state's selection
 * mode and sets the title from the modify and delete flags. Combo1_Click fills the grid with the
 * chosen sublab's commands or instructions. Command1_Click stores the typed index in the shared
 * edit state and opens the instruction or the command modify form. The flags must be set before
 * this window loads, because they decide both what is listed and where Next leads.
 */
#include "labcontent/ui/frmAdminInsModify.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "labcontent/ui/admin_area.h"

namespace vexlab::labcontent {

// Combo1, MSFlexGrid1, Text1, Picture1, Command1 and Command2 are inherited from
// SublabIndexWindow. Only the four labels are made here.
frmAdminInsModify::frmAdminInsModify(AdminArea& area)
    : SublabIndexWindow(area, "frmAdminInsModify", "sublab command/instruction modification screen",
                        "&Next", "&Back") {
    resize(820, 540);
    Label1 = make_label(this, "Label1", "Commands");
    Label3 = make_label(this, "Label3", "command");
    Label4 = make_label(this, "Label4", "Command Index");
    // These texts stay in place only when neither selection mode is set, because Form_Load
    // replaces them otherwise.
    Label7 = make_label(this, "Label7", "command/instructuion");

    auto* layout = new QVBoxLayout(this);
    add_row(layout, {new QLabel("Select the Sublab of the ", this), Label7, Combo1}, {Picture1});
    add_row(layout, {new QLabel("Below are the list of  ", this), Label1,
                     new QLabel("availiable under this Sublab", this)});
    // Stretch factor 1 gives the grid all the spare height.
    layout->addWidget(MSFlexGrid1, 1);
    add_row(layout, {new QLabel("Enter the index of the ", this), Label3}, {Label4, Text1});
    add_ruled_buttons(layout, {Command1, Command2});
}

void frmAdminInsModify::Form_Load() {
    clear_choice();
    const AdminEditState& edit = area_.edit();
    // Command mode is tested first, so if both selection flags were set the window would label
    // itself for commands.
    if (edit.command_selection_mode) {
        Label7->setText("Command");
        Label1->setText("Commands");
        Label3->setText("Command");
    } else if (edit.instruction_selection_mode) {
        Label7->setText("Instruction");
        Label1->setText("Instructions");
        Label3->setText("Instruction");
    }
    // When none of the four flags is set, the window title is left as it was.
    if (edit.modify_instruction_mode)
        setWindowTitle("Instructions Modifaction");
    else if (edit.delete_instruction_mode)
        setWindowTitle("Instructions Deletion");
    else if (edit.modify_command_mode)
        setWindowTitle("Command Modification");
    else if (edit.delete_command_mode)
        setWindowTitle("Command Deletion");
    show_logo();
}

void frmAdminInsModify::Combo1_Click() {
    const std::string name = Combo1->currentText().toStdString();
    const auto sublab = area_.store().sublab_named(name);
    const AdminEditState& edit = area_.edit();
    // A name that matches no sublab fills the grid from an empty vector, which clears the previous
    // sublab's rows.
    if (edit.command_selection_mode)
        show_commands(MSFlexGrid1, 26,
                      sublab ? area_.store().commands_of_sublab(sublab->index)
                             : std::vector<labs::ExpectedCommand>{});
    else if (edit.instruction_selection_mode)
        show_instructions(MSFlexGrid1, sublab ? area_.store().instructions_of(sublab->index)
                                              : std::vector<labs::InstructionRow>{});
    // The name is recorded after the grid is filled, even when no sublab matched it.
    listed_sublab_ = name;
}

void frmAdminInsModify::Command1_Click() {
    const auto index = chosen_index();
    // When no index is chosen, nothing is stored and the window stays open.
    if (!index) return;
    AdminEditState& edit = area_.edit();
    if (edit.instruction_selection_mode) {
        edit.chosen_instruction_index = *index;
        area_.show(AdminForm::InstructionModify);
    } else if (edit.command_selection_mode) {
        edit.chosen_command_index = *index;
        area_.show(AdminForm::CommandModify);
    } else {
        // With neither selection mode set, no form is shown, so the window must not leave.
        return;
    }
    leave();
}

}  // namespace vexlab::labcontent

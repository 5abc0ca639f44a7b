/*
 * This is the first step of inserting an instruction. Combo1_Click lists the chosen sublab's
 * instructions and remembers that sublab's index. Command1_Click stores the sublab index and the
 * chosen instruction index in the edit state, then opens the form that inserts the instruction.
 * Form_Load resets the remembered sublab.
 */
#include "labcontent/ui/frmInserinsIndex.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "labcontent/ui/admin_area.h"

namespace vexlab::labcontent {

frmInserinsIndex::frmInserinsIndex(AdminArea& area)
    : SublabIndexWindow(area, "frmInserinsIndex", "Insert instruction index screen", "&Next",
                        "&Back") {
    resize(760, 520);

    auto* layout = new QVBoxLayout(this);
    add_row(layout, {new QLabel("Select the Sublab of the Instruction", this), Combo1}, {Picture1});
    layout->addWidget(
        new QLabel("Below are the list of Instructions availiable under this Sublab", this));
    layout->addWidget(MSFlexGrid1, 1);
    auto* enter = new QLabel("Enter the index of the  Instruction and click on Next Button", this);
    add_row(layout, {enter}, {new QLabel("Index", this), Text1});
    add_ruled_buttons(layout, {Command1, Command2});
}

void frmInserinsIndex::Form_Load() {
    clear_choice();
    // Resetting to 0 keeps a sublab listed during an earlier visit from being used.
    listed_sublab_index_ = 0;
    show_logo();
}

void frmInserinsIndex::Combo1_Click() {
    listed_sublab_ = Combo1->currentText().toStdString();
    const auto sublab = area_.store().sublab_named(listed_sublab_);
    // 0 is used when the name matches no sublab.
    listed_sublab_index_ = sublab ? sublab->index : 0;
    show_instructions(MSFlexGrid1, sublab ? area_.store().instructions_of(sublab->index)
                                          : std::vector<labs::InstructionRow>{});
}

void frmInserinsIndex::Command1_Click() {
    // The new instruction goes to the sublab listed now, which the box must
    // still show; a sublab not found lists no index to choose.
    const auto index = chosen_index();
    if (!index) return;
    // The sublab index comes from the last listing, not from rereading the box.
    area_.edit().chosen_sublab_index = listed_sublab_index_;
    area_.edit().chosen_instruction_index = *index;
    area_.show(AdminForm::InsertInstruction);
    leave();
}

}  // namespace vexlab::labcontent

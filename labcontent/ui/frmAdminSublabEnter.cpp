/*
 * This form adds a sublab under a chosen lab. It takes a required name, and optionally a
 * description, a network diagram picture, a flash card heading and flash card details. Form_Load
 * refills the lab list and empties the boxes. Combo1_Click records which lab was picked, and
 * Command3_Click fills the picture path. Command1_Click checks the entries, adds the sublab
 * through the store, puts the new sublab's index and name into the edit state, and moves on to
 * entering its instructions. Back also saves the typed name into the edit state before returning
 * home.
 */
#include "labcontent/ui/frmAdminSublabEnter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "labcontent/ui/admin_area.h"
#include "platform/ui/limited_box.h"
#include "platform/user_dialogs.h"
#include "state/app_state.h"

namespace vexlab::labcontent {

frmAdminSublabEnter::frmAdminSublabEnter(AdminArea& area)
    : AdminWindow(area, "frmAdminSublabEnter", "sublabs entering interface") {
    resize(620, 520);
    Combo1 = make_combo(this, "Combo1", "Lab Exercise", false);
    Text1 = make_line_edit(this, "Text1");
    // The name is capped at 50 characters, and the description and picture path at 150 each. The
    // flash card boxes are given no cap here.
    platform::limit_characters(Text1, 50);
    Text2 = make_line_edit(this, "Text2");
    platform::limit_characters(Text2, 150);
    Text3 = make_line_edit(this, "Text3");
    platform::limit_characters(Text3, 150);
    Text4 = make_line_edit(this, "Text4");
    Text5 = make_text_box(this, "Text5");
    Command3 = make_button(this, "Command3", "&....");
    Command1 = make_button(this, "Command1", "&Add");
    Command2 = back_button("Command2", "&Back");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Picture1, 0, Qt::AlignRight);
    auto* grid = new QGridLayout;
    // Each row puts its label at row and its field at row++, so the counter moves on only after
    // the second column is filled.
    int row = 0;
    grid->addWidget(new QLabel("Select the Lab to which new sublab should be entered", this), row,
                    0);
    grid->addWidget(Combo1, row++, 1);
    grid->addWidget(new QLabel("Enter the Sublab Name", this), row, 0);
    grid->addWidget(Text1, row++, 1);
    grid->addWidget(new QLabel("Enter the Description\n(Optional)", this), row, 0);
    grid->addWidget(Text2, row++, 1);
    grid->addWidget(new QLabel("Enter the Path of N/W diagram\n(Optional)", this), row, 0);
    auto* path = new QHBoxLayout;
    path->addWidget(Text3);
    path->addWidget(Command3);
    grid->addLayout(path, row++, 1);
    // The example sits in its own row, in the field column, under the path box.
    grid->addWidget(new QLabel("Eg. (C:\\My Documents\\My Pictures\\picture1.gif)", this), row++,
                    1);
    grid->addWidget(new QLabel("Enter Flash Card Heading\n(Optional)", this), row, 0);
    grid->addWidget(Text4, row++, 1);
    grid->addWidget(new QLabel("Enter Flash Card Details for this Instruction\n(Optional)", this),
                    row, 0, Qt::AlignTop);
    grid->addWidget(Text5, row++, 1);
    layout->addLayout(grid);
    add_row(layout, {}, {Command1, Command2});

    connect(Combo1, &QComboBox::activated, this, &frmAdminSublabEnter::Combo1_Click);
    connect(Command3, &QPushButton::clicked, this, &frmAdminSublabEnter::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &frmAdminSublabEnter::Command1_Click);
}

void frmAdminSublabEnter::Form_Load() {
    std::vector<std::string> names;
    for (const auto& lab : area_.store().labs()) names.push_back(lab.name);
    refill_combo(Combo1, names, "Lab Exercise");
    clear_boxes(Text1, Text2, Text3, Text4, Text5);
    // Resetting the flag means that a lab picked during an earlier visit does not count.
    lab_picked_ = false;
    show_logo();
    Text1->setFocus();
}

void frmAdminSublabEnter::Back() {
    // The typed name is kept in the edit state even though no sublab was added.
    area_.edit().new_sublab_name = Text1->text().toStdString();
    area_.show(AdminForm::Home);
}

void frmAdminSublabEnter::Combo1_Click() {
    // Only a lab chosen from the list is recorded. The text is kept so that Command1_Click can
    // later check that the box still shows it.
    picked_lab_name_ = Combo1->currentText().toStdString();
    lab_picked_ = true;
}

// The picture is kept relative to the program folder, where the lab's
// diagram window looks for it.
void frmAdminSublabEnter::Command3_Click() {
    // If the dialog is cancelled, last_picture_ keeps its earlier value and Text3 is reset to it,
    // which replaces anything typed there.
    const std::string folder = area_.app().program_folder;
    if (auto chosen =
            dialogs().open_file_name("Network diagram", folder, "Pictures|*.gif;*.jpg;*.png;*.bmp"))
        last_picture_ = stored_picture_path(folder, *chosen);
    Text3->setText(qs(last_picture_));
}

void frmAdminSublabEnter::Command1_Click() {
    const std::string name = Text1->text().toStdString();
    if (name.empty()) {
        message("Please enter the Sublab Name", platform::Icon::None);
        Text1->setFocus();
        return;
    }
    // The lab must be chosen now, and still be the one the box shows.
    int lab = 0;
    for (const auto& row : area_.store().labs())
        if (row.name == picked_lab_name_) {
            lab = row.index;
            break;
        }
    // This rejects three cases: nothing picked since load, the picked name no longer among the
    // labs, or the box now showing different text from what was picked.
    if (!lab_picked_ || lab == 0 || Combo1->currentText().toStdString() != picked_lab_name_) {
        message("Please select the Lab", platform::Icon::Exclamation);
        Combo1->setFocus();
        return;
    }
    // The name is looked up among all sublabs, not only those of the picked lab. On a clash, Text1
    // to Text3 are cleared but the flash card boxes keep their text.
    if (area_.store().sublab_named(name)) {
        dialogs().message("Warning",
                          "sorry! " + name + " already  exists  please  choose  a  new  lab",
                          platform::Icon::Exclamation);
        clear_boxes(Text1, Text2, Text3);
        Text1->setFocus();
        return;
    }
    const Change change = area_.store().add_sublab(
        {name, lab, Text2->text().toStdString(), Text3->text().toStdString(),
         Text4->text().toStdString(), stored(Text5->toPlainText())});
    // On a failed add, the form stays open with every entry kept, so the user can try again.
    if (!change.ok) {
        message("The sublab could not be added: " + change.error, platform::Icon::Critical);
        return;
    }
    // change.index is the index the store gave the new sublab. InstructionEnter adds instructions
    // to that sublab.
    area_.edit().chosen_sublab_index = change.index;
    area_.edit().new_sublab_name = name;
    area_.show(AdminForm::InstructionEnter);
    leave();
}

}  // namespace vexlab::labcontent

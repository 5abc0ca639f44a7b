/*
 * Builds the controls shared by the windows that choose one row of a sublab, wires the sublab box
 * and Next to each window's handlers, and checks a typed index against the listed sublab before
 * Next acts.
 */
#include "labcontent/ui/sublab_index_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "labcontent/ui/admin_area.h"

namespace vexlab::labcontent {

SublabIndexWindow::SublabIndexWindow(AdminArea& area, const char* name, const char* caption,
                                     const QString& next_caption, const QString& back_caption)
    : AdminWindow(area, name, caption) {
    Combo1 = make_combo(this, "Combo1", "sublabs", true);
    MSFlexGrid1 = make_grid(this);
    Text1 = make_line_edit(this, "Text1");
    Command1 = make_button(this, "Command1", next_caption);
    Command2 = back_button("Command2", back_caption);
    // QComboBox::activated fires on each choice the user makes, even of the sublab already shown,
    // so choosing it again lists its rows afresh.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void SublabIndexWindow::Back() {
    area_.show(AdminForm::Home);
}

void SublabIndexWindow::clear_choice() {
    show_sublabs(Combo1);
    empty_grid(MSFlexGrid1);
    listed_sublab_.clear();
    Text1->clear();
}

std::optional<int> SublabIndexWindow::chosen_index() {
    const auto index = listed_index(Text1, MSFlexGrid1);
    if (!index) return std::nullopt;
    // An index typed for one sublab is not taken once the box has been switched to another sublab
    // whose rows the grid does not list yet.
    if (Combo1->currentText().toStdString() != listed_sublab_) {
        message("Please select the Sublab", platform::Icon::None);
        return std::nullopt;
    }
    return index;
}

}  // namespace vexlab::labcontent

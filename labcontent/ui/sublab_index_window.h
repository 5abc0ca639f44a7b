#pragma once
// The administrator windows whose step is choosing a row of one sublab by
// its index: the sublab from a box, the grid listing its rows, the index
// typed below it, Next and Back.  Each window says what its grid lists and
// where Next leads; the way back leads home.

#include <optional>
#include <string>

#include "labcontent/ui/admin_window.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vexlab::labcontent {

class SublabIndexWindow : public AdminWindow {
    Q_OBJECT
public:
    void Back() override;
    // A sublab chosen in the box: the grid lists its rows.
    virtual void Combo1_Click() = 0;
    // Next.
    virtual void Command1_Click() = 0;

    QComboBox* Combo1 = nullptr;
    QTableWidget* MSFlexGrid1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    SublabIndexWindow(AdminArea& area, const char* name, const char* caption,
                      const QString& next_caption, const QString& back_caption);

    // The choice as the window opens: the sublabs in the box, an empty grid,
    // no index typed.
    void clear_choice();
    // The index typed, when the grid lists it and the box still shows the
    // sublab the grid lists.  Otherwise says what is missing and gives
    // nothing.
    std::optional<int> chosen_index();

    std::string listed_sublab_;  // the sublab whose rows the grid lists
};

}  // namespace vexlab::labcontent

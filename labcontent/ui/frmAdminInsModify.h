#pragma once
// The selector of the modify and delete tasks: an instruction or an expected
// command of a sublab, chosen by its index.

#include "labcontent/ui/sublab_index_window.h"

namespace vexlab::labcontent {

class frmAdminInsModify : public SublabIndexWindow {
    Q_OBJECT
public:
    explicit frmAdminInsModify(AdminArea& area);

    void Form_Load() override;
    void Combo1_Click() override;
    void Command1_Click() override;

    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label7 = nullptr;
};

}  // namespace vexlab::labcontent

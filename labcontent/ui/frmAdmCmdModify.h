#pragma once
// The first step of adding expected commands: the instruction, chosen by its
// index among the instructions of a sublab.

#include "labcontent/ui/sublab_index_window.h"

namespace vexlab::labcontent {

class frmAdmCmdModify : public SublabIndexWindow {
    Q_OBJECT
public:
    explicit frmAdmCmdModify(AdminArea& area);

    void Form_Load() override;
    void Combo1_Click() override;
    void Command1_Click() override;

    QLabel* Label7 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label9 = nullptr;
};

}  // namespace vexlab::labcontent

#pragma once
// The first step of inserting an instruction: the sublab and the instruction
// after which the new one goes.

#include "labcontent/ui/sublab_index_window.h"

namespace vexlab::labcontent {

class frmInserinsIndex : public SublabIndexWindow {
    Q_OBJECT
public:
    explicit frmInserinsIndex(AdminArea& area);

    void Form_Load() override;
    void Combo1_Click() override;
    void Command1_Click() override;

private:
    int listed_sublab_index_ = 0;
};

}  // namespace vexlab::labcontent

/*
 * Builds the admin home, whose menu bar is the way into every lab-editing task. Each task item
 * sets some AdminEditState flags and then opens a follow-up admin form. Form_Load clears all modes
 * each time home is shown, so flags set for one task never carry into the next. The simulator item
 * opens the example labs for editing, and this window stays disabled until they return and
 * Form_Load enables it again.
 */
#include "labcontent/ui/frmAdminMain.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "labcontent/ui/admin_area.h"
#include "platform/ui/menu_items.h"
#include "state/app_state.h"

namespace vexlab::labcontent {

frmAdminMain::frmAdminMain(AdminArea& area) : AdminWindow(area, "frmAdminMain", "Admin Main") {
    resize(520, 300);
    auto* layout = new QVBoxLayout(this);
    menu_bar = new QMenuBar(this);
    layout->setMenuBar(menu_bar);

    // Builds a submenu under parent_menu when one is given; otherwise it adds a top-level menu on
    // the bar.
    auto menu = [](QMenu* parent_menu, QMenuBar* bar, const char* name, const char* caption) {
        QMenu* m = parent_menu ? parent_menu->addMenu(caption) : bar->addMenu(caption);
        m->setObjectName(name);
        return m;
    };
    using E = AdminEditState;
    // Every menu and item has its access key, so the keyboard reaches each
    // task: Alt and the underlined letters.
    mnulab = menu(nullptr, menu_bar, "mnulab", "&Labs");
    mnulabadd = task(mnulab, "mnulabadd", "&Add", AdminForm::SublabEnter, {&E::add_sublab_mode});
    mnulabmod = menu(mnulab, nullptr, "mnulabmod", "&Modify");
    mnuinst = menu(mnulabmod, nullptr, "mnuinst", "&Insruction");
    mnuaddins = task(mnuinst, "mnuaddins", "&AddInstuction", AdminForm::InstructionEnter,
                     {&E::add_instruction_mode});
    // The insert tasks set no flags, so their forms start from the modes cleared in Form_Load.
    mnuInsertIns =
        task(mnuinst, "mnuInsertIns", "&Insert Instruction", AdminForm::InsertInstructionIndex, {});
    // Modify and delete share the Selector form. The first flag says whether instructions or
    // commands are listed, and the second says what will be done with the chosen row.
    mnumdins = task(mnuinst, "mnumdins", "&ModifyInstruction", AdminForm::Selector,
                    {&E::instruction_selection_mode, &E::modify_instruction_mode});
    mnudelins = task(mnuinst, "mnudelins", "&DeleteInstruction", AdminForm::Selector,
                     {&E::instruction_selection_mode, &E::delete_instruction_mode});
    mnucmd = menu(mnulabmod, nullptr, "mnucmd", "&Command");
    mndaddcmd =
        task(mnucmd, "mndaddcmd", "&AddCommand", AdminForm::CommandIndex, {&E::add_command_mode});
    mnuInsertCommand =
        task(mnucmd, "mnuInsertCommand", "&Insert Command", AdminForm::InsertCommandIndex, {});
    mnumdcmd = task(mnucmd, "mnumdcmd", "&ModifyCommand", AdminForm::Selector,
                    {&E::command_selection_mode, &E::modify_command_mode});
    mnudelcmd = task(mnucmd, "mnudelcmd", "&DeleteCommand", AdminForm::Selector,
                     {&E::command_selection_mode, &E::delete_command_mode});
    mnulabdel = task(mnulab, "mnulabdel", "&Delete", AdminForm::DeleteSublab, {});

    // The example-labs menu offers nothing.
    mnuexam = menu(nullptr, menu_bar, "mnuexam", "&Example Labs");
    // These items are never connected. Disabling both the menu and its bar action keeps it from
    // being opened at all.
    for (const char* item : {"&Add", "&Modify", "&Delete"}) mnuexam->addAction(item);
    mnuexam->setEnabled(false);
    mnuexam->menuAction()->setEnabled(false);

    mnuSim = menu(nullptr, menu_bar, "mnuSim", "&simulator");
    mnuSimLabs = platform::add_named_item(mnuSim, "mnuSimLabs", "&Load Simulator Labs");
    connect(mnuSimLabs, &QAction::triggered, this, &frmAdminMain::mnuSimLabs_Click);

    Command1 = back_button("Command1", "&Back");

    add_rule(layout);
    layout->addWidget(Picture1, 1, Qt::AlignCenter);
    add_ruled_buttons(layout, {Command1});
}

// Turns one menu item into a task: when triggered, it sets each given flag to true, shows form and
// leaves.
QAction* frmAdminMain::task(QMenu* menu, const char* name, const char* caption, AdminForm form,
                            std::initializer_list<bool AdminEditState::*> flags) {
    QAction* item = platform::add_named_item(menu, name, caption);
    // The flag pointers are copied into a vector because an initializer_list's array ends with the
    // call, while the lambda runs later.
    std::vector<bool AdminEditState::*> set(flags);
    connect(item, &QAction::triggered, this, [this, form, set] {
        // Flags are only ever set to true here. For example, ModifyInstruction sets
        // instruction_selection_mode and modify_instruction_mode and then shows Selector.
        for (auto flag : set) area_.edit().*flag = true;
        area_.show(form);
        leave();
    });
    return item;
}

void frmAdminMain::Form_Load() {
    area_.edit().clear_modes();
    // The item is usable only while open_example_labs converts to true, which means an opener has
    // been supplied.
    mnuSimLabs->setEnabled(static_cast<bool>(area_.open_example_labs));
    // This undoes the disabling done in mnuSimLabs_Click.
    setEnabled(true);
    show_logo();
}

void frmAdminMain::Back() {
    area_.finish();
}

// The example labs open over the home, which waits disabled until they close.
void frmAdminMain::mnuSimLabs_Click() {
    // Without an opener nothing happens and the window stays enabled.
    if (!area_.open_example_labs) return;
    // The flag is set before the call, so it is already in place when the labs open.
    area_.app().open_mode.labs_opened_for_editing = true;
    setEnabled(false);
    area_.open_example_labs(this);
}

}  // namespace vexlab::labcontent

#include "support/started_program.h"

#include <QAction>

#include "labs/lab_tables.h"

namespace vexlab::test {

void StartedProgram::SetUp() {
    fresh_database(folder.file("commandsbackup.mdb"));
    program = std::make_unique<app::Program>(
        app::ProgramOptions{folder.path().string(), folder.file("registry.txt")}, &dialogs);
    ASSERT_TRUE(program->Main());
    main = program->main_window();
}

void StartedProgram::TearDown() {
    if (program && program->main_window()) program->main_window()->close();
}

labs::frmLabPractise* StartedProgram::start(const std::string& sublab) {
    const auto found = labs::find_sublab(program->state().session, sublab);
    if (!found) return nullptr;
    main->mnulab[static_cast<std::size_t>(found->lab - 1)].at(found->index)->trigger();
    return main->labpractise();
}

}  // namespace vexlab::test

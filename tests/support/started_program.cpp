#include "support/started_program.h"

#include <QAction>
#include <QImage>

#include "labs/lab_tables.h"
#include "labs/ui/frmFlashCard.h"
#include "labs/ui/frmLabNetDgm.h"
#include "labs/ui/frmShowAnswer.h"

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

void StartedProgram::use_picture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const std::string file = folder.file("picture.bmp");
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    program->state().network.network_picture_path = file;
}

std::vector<std::pair<QPushButton*, std::function<QWidget*()>>> run_children(
    labs::frmLabPractise* run) {
    return {
        {run->cmdShowAns, [run] { return run->answer(); }},
        {run->cmdShowFlsah, [run] { return run->flash_card(); }},
        {run->cmdShowNetDgm, [run] { return run->diagram(); }},
    };
}

}  // namespace vexlab::test

/*
 * Shows a lab's answers in a read-only, fixed-width text box. It switches between the answer for
 * the given run (Instruction Answer) and the full answer for the selected sublab (Full Answer).
 * Close or Escape shuts the window. Form_Load sets the caption, shows the instruction answer first
 * and loads the logo. The app state and the run are held by reference, so both must outlive the
 * window.
 */
#include "labs/ui/frmShowAnswer.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "labs/lab_answers.h"
#include "platform/ui/plain_text.h"
#include "platform/ui/shown_files.h"
#include "platform/ui/window_keys.h"
#include "state/app_state.h"

namespace vexlab::labs {

frmShowAnswer::frmShowAnswer(state::AppState& app, const LabRun& run) : app_(app), run_(run) {
    setObjectName("frmShowAnswer");
    resize(560, 400);
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Label1 = new QLabel("Command Sequence:", this);
    Label1->setObjectName("Label1");
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    Text1->setToolTip("Commands.");
    Text1->setReadOnly(true);
    Text1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Line1 = new QFrame(this);
    Line1->setObjectName("Line1");
    Line1->setFrameShape(QFrame::HLine);
    Command3 = new QPushButton("&Instruction Answer", this);
    Command3->setObjectName("Command3");
    Command2 = new QPushButton("&Full Answer", this);
    Command2->setObjectName("Command2");
    Command1 = new QPushButton("&Close", this);
    Command1->setObjectName("Command1");
    Command1->setToolTip("Exit Answers.");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // AlignBottom keeps the caption just above the text box, while the stretch factor pushes the
    // logo to the right.
    top->addWidget(Label1, 1, Qt::AlignBottom);
    top->addWidget(Picture1);
    layout->addLayout(top);
    layout->addWidget(Text1, 1);
    layout->addWidget(Line1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command3, Command2, Command1}) buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(Command3, &QPushButton::clicked, this, &frmShowAnswer::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &frmShowAnswer::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmShowAnswer::Command1_Click);
    // Escape does exactly what the Close button does.
    platform::on_escape(this, [this] { Command1_Click(); });
}

void frmShowAnswer::Form_Load() {
    // Named after the lab and what it is: beside the run and its other
    // windows it is told apart in the task bar.
    setWindowTitle(platform::window_caption(QString::fromStdString(app_.selected_sublab)) +
                   " - Answers");
    // The instruction answer is the view shown on opening.
    Command3_Click();
    Picture1->setPixmap(platform::picture_from_file(app_.logo_picture_path));
}

void frmShowAnswer::show_text(const std::string& text) {
    // CR LF pairs become single LF breaks, so each answer line shows as one line of the editor.
    Text1->setPlainText(QString::fromStdString(text).replace("\r\n", "\n"));
}

void frmShowAnswer::Command3_Click() {
    // This is built from the session and this window's run.
    show_text(instruction_answer(app_.session, run_));
}

void frmShowAnswer::Command2_Click() {
    // Unlike the instruction answer, this uses only the selected sublab's name, not the run.
    show_text(full_answer(app_.session, app_.selected_sublab));
}

void frmShowAnswer::Command1_Click() {
    close();
}

}  // namespace vexlab::labs

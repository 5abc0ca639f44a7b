/*
 * Shows the score of a lab practice run in a small window. The constructor builds the heading, the
 * "You have scored N Of 10" line, a logo and a Close button. Form_Load fills them in afterwards
 * from the app state and the practice, so it needs the constructor's labels.
 */
#include "labs/ui/frmScore.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "labs/lab_answers.h"
#include "labs/lab_run.h"
#include "platform/ui/shown_files.h"
#include "state/app_state.h"

namespace vexlab::labs {

frmScore::frmScore(state::AppState& app, const LabPractice& practice)
    : app_(app), practice_(practice) {
    setObjectName("frmScore");
    auto label = [this](const char* name, const char* caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(name);
        return l;
    };
    Label1 = label("Label1", "Score");
    QFont heading = Label1->font();
    // The heading is twice the point size of the label's default font.
    heading.setPointSize(heading.pointSize() * 2);
    heading.setBold(true);
    Label1->setFont(heading);
    Label2 = label("Label2", "You have scored ");
    // A placeholder that Form_Load replaces with the real score.
    Label3 = label("Label3", " 10");
    QFont big = Label3->font();
    big.setBold(true);
    Label3->setFont(big);
    Label5 = label("Label5", "Of 10");
    Picture1 = label("Picture1", "");
    Command1 = new QPushButton("&Close", this);
    Command1->setObjectName("Command1");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Label1, 1);
    top->addWidget(Picture1);
    layout->addLayout(top);
    auto* line = new QHBoxLayout;
    line->addWidget(Label2);
    line->addWidget(Label3);
    line->addWidget(Label5);
    line->addStretch();
    layout->addLayout(line);
    layout->addWidget(Command1, 0, Qt::AlignRight);
    connect(Command1, &QPushButton::clicked, this, &frmScore::Command1_Click);
}

void frmScore::Form_Load() {
    setWindowTitle(QString::fromStdString(app_.selected_sublab));
    // These are integer divisions, so the window's top-left corner goes to (163, 133).
    move(2450 / 15, 2000 / 15);
    // The score text depends on both the run and whether the lab is empty; the two leading spaces
    // separate it from Label2's caption.
    Label3->setText(
        QString::fromStdString("  " + score_text(practice_.run(), practice_.empty_lab())));
    Picture1->setPixmap(platform::picture_from_file(app_.logo_picture_path));
}

void frmScore::Command1_Click() {
    close();
}

}  // namespace vexlab::labs

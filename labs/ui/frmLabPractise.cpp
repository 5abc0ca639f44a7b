/*
 * Lab practice window: each key and mouse action on the console box txtRC goes to the LabPractice
 * model, and refresh then shows everything again from the model's view. The constructor builds the
 * widgets, layout and pop-up menu; Form_Load starts the run and the one-second Timer1, and each
 * tick or input ends in refresh. The network, answer and flash-card windows are made on first use
 * and kept, each reporting its close to child_closed. Closing this window stops the timer, closes
 * the open children and opens the score window, whose close emits run_finished.
 */
#include "labs/ui/frmLabPractise.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "console/ui/console_view.h"
#include "labs/ui/frmFlashCard.h"
#include "labs/ui/frmLabNetDgm.h"
#include "labs/ui/frmScore.h"
#include "labs/ui/frmShowAnswer.h"
#include "platform/ui/plain_text.h"
#include "platform/ui/shown_files.h"
#include "state/app_state.h"

namespace vexlab::labs {

namespace {

// Both "\r\n" and a lone "\r" become "\n", so the model's texts show with plain line breaks
// whatever line ends they were stored with.
QString q(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    return shown;
}

// A read-only box in which Tab moves the focus on instead of typing a tab; the tool tip is set
// only when one is given.
QPlainTextEdit* text_box(QWidget* parent, const char* name, const char* tip) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setTabChangesFocus(true);
    if (tip) box->setToolTip(tip);
    return box;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

frmLabPractise::frmLabPractise(state::AppState& app, platform::UserDialogs& dialogs,
                               LabCountdown::Clock clock)
    : app_(app), dialogs_(dialogs, this), practice_(app, dialogs_, std::move(clock)) {
    setObjectName("frmLabPractise");
    resize(900, 680);
    create_texts();
    create_buttons();
    lay_out();
    build_popup_menu();

    // The timer is only made here; Form_Load starts it with one tick a second.
    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, &frmLabPractise::Timer1_Timer);
    // The countdown's time-up message is a modal box: the timer stops first,
    // so no second box can follow it.
    practice_.on_countdown_stopped = [this] { Timer1->stop(); };

    connect(cmdShowNetDgm, &QPushButton::clicked, this, &frmLabPractise::cmdShowNetDgm_Click);
    connect(cmdShowAns, &QPushButton::clicked, this, &frmLabPractise::cmdShowAns_Click);
    connect(cmdShowFlsah, &QPushButton::clicked, this, &frmLabPractise::cmdShowFlsah_Click);
    connect(cmdScore, &QPushButton::clicked, this, &frmLabPractise::cmdScore_Click);
}

// The labels and boxes of the lab's text, and the console box.
void frmLabPractise::create_texts() {
    const char* steps_tip =
        "Given below are the step by step instruction for completion of this lab.";

    Label5 = label(this, "Label5", "Lab Description:");
    txtLabDes = text_box(this, "txtLabDes", nullptr);
    Label2 = label(this, "Label2", "Lab Instructions:");
    Label2->setToolTip(steps_tip);
    txtLabIns = text_box(this, "txtLabIns", "Lab Instruction");
    Label3 = label(this, "Label3", "Current Instruction:");
    Label3->setToolTip(steps_tip);
    txtCurrentIns = text_box(this, "txtCurrentIns", "Instruction to be executed");
    txtCurrentIns->setMaximumHeight(60);
    Label4 = label(this, "Label4", "Time remaining:");
    lbltime = label(this, "lbltime", QString());
    Picture1 = label(this, "Picture1", QString());
    // The caption is pushed right by 59 spaces, not by the layout.
    Label1 = label(this, "Label1", QString(59, ' ') + "Router Console");

    txtRC = new QPlainTextEdit(this);
    txtRC->setObjectName("txtRC");
    txtRC->setToolTip("Please enter device commands one at time at the prompt.");
    txtRC->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The console's text changes only through the model: undo, the box's own menu and drops are
    // off, and the filter on both the box and its viewport catches keys and mouse events before
    // the box can edit itself.
    txtRC->setUndoRedoEnabled(false);
    txtRC->setTabChangesFocus(true);
    txtRC->setContextMenuPolicy(Qt::NoContextMenu);
    txtRC->setAcceptDrops(false);
    txtRC->installEventFilter(this);
    txtRC->viewport()->installEventFilter(this);
    console::keep_caret_in_view(*txtRC);
}

void frmLabPractise::create_buttons() {
    auto button = [this](const char* name, const char* caption, const char* tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        // Tab focus only: a click on a button leaves the focus in the console.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    cmdShowNetDgm = button("cmdShowNetDgm", "Show &Network", "View the network diagram.");
    cmdShowAns = button("cmdShowAns", "Show &Answer", "View lab answers.");
    cmdShowFlsah = button("cmdShowFlsah", "&Flash Card", "View lab answers.");
    cmdScore = button("cmdScore", "Score &Exit", "View lab answers.");
}

void frmLabPractise::lay_out() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(Label5, 0, 0);
    top->addWidget(Label2, 0, 1);
    // The logo spans the first two rows, at the top right.
    top->addWidget(Picture1, 0, 2, 2, 1, Qt::AlignTop | Qt::AlignRight);
    top->addWidget(txtLabDes, 1, 0);
    top->addWidget(txtLabIns, 1, 1);
    top->addWidget(Label3, 2, 0);
    auto* time = new QHBoxLayout;
    time->addStretch();
    time->addWidget(Label4);
    time->addWidget(lbltime);
    top->addLayout(time, 2, 1, 1, 2);
    top->addWidget(txtCurrentIns, 3, 0, 1, 3);
    layout->addLayout(top);
    layout->addWidget(Label1);
    layout->addWidget(txtRC, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdShowNetDgm, cmdShowAns, cmdShowFlsah, cmdScore})
        buttons->addWidget(b);
    layout->addLayout(buttons);
}

// The console's pop-up menu offers the usual items, none of which acts.
void frmLabPractise::build_popup_menu() {
    mnutext1pop = new QMenu("text1pop", this);
    mnutext1pop->setObjectName("mnutext1pop");
    for (const char* item :
         {"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&delete", "-", "Select &All"}) {
        // A "-" entry stands for a separator.
        if (QString(item) == "-")
            mnutext1pop->addSeparator();
        else
            mnutext1pop->addAction(item);
    }
}

// Defaulted here, where the child window types are complete, because the unique_ptr members cannot
// destroy an incomplete type.
frmLabPractise::~frmLabPractise() = default;

void frmLabPractise::Form_Load() {
    // The model loads the run before anything is shown, so refresh below shows the new run.
    practice_.form_load();
    Picture1->setPixmap(platform::picture_from_file(app_.logo_picture_path));
    Timer1->start(1000);
    refresh();
    txtRC->setFocus();
    // An empty lab's console takes no keys; the focus moves on.
    if (!practice_.console().enabled) {
        focusNextChild();
        focusNextChild();
    }
}

void frmLabPractise::refresh() {
    const LabPracticeView& view = practice_.view();
    setWindowTitle(platform::window_caption(QString::fromStdString(view.caption)));
    if (txtLabDes->toPlainText() != q(view.description))
        txtLabDes->setPlainText(q(view.description));
    if (txtLabIns->toPlainText() != q(view.instruction_list))
        txtLabIns->setPlainText(q(view.instruction_list));
    // Each key refreshes the window: a box whose text stays is not laid out
    // and painted again.
    if (txtCurrentIns->toPlainText() != q(view.current_instruction))
        txtCurrentIns->setPlainText(q(view.current_instruction));
    // The time and its caption are hidden together when the view says no time shows.
    lbltime->setText(QString::fromStdString(view.time));
    lbltime->setVisible(view.time_visible);
    Label4->setVisible(view.time_visible);
    cmdShowNetDgm->setEnabled(view.show_network_enabled);
    cmdShowAns->setEnabled(view.show_answer_enabled);
    cmdShowFlsah->setEnabled(view.flash_card_enabled);
    apply_console_changes();
}

void frmLabPractise::apply_console_changes() {
    LabTextBox& box = practice_.console();
    console::show_text_control(*txtRC, box.control());
    // The box's enabled state follows the model, so an empty lab's console stays shut.
    txtRC->setEnabled(box.enabled);
}

void frmLabPractise::Timer1_Timer() {
    // A tick may stop the countdown, which through on_countdown_stopped also stops Timer1.
    practice_.tick();
    refresh();
}

void frmLabPractise::cmdShowNetDgm_Click() {
    // The model is told first; the diagram window is made once and reused, and its Form_Load at
    // every opening lists the devices and reads the picture again.
    practice_.show_network_chosen();
    if (!diagram_) {
        diagram_ = std::make_unique<frmLabNetDgm>(*this);
        connect(diagram_.get(), &platform::FormWindow::unloaded, this,
                &frmLabPractise::child_closed);
    }
    diagram_->Form_Load();
    platform::show_child(this, diagram_.get());
}

void frmLabPractise::cmdShowAns_Click() {
    if (!answer_) {
        // The answer window is tied to this run and made once; later openings reuse it after
        // Form_Load.
        answer_ = std::make_unique<frmShowAnswer>(app_, practice_.run());
        connect(answer_.get(), &platform::FormWindow::unloaded, this,
                &frmLabPractise::child_closed);
    }
    answer_->Form_Load();
    platform::show_child(this, answer_.get());
}

void frmLabPractise::cmdShowFlsah_Click() {
    if (!flash_card_) {
        flash_card_ = std::make_unique<frmFlashCard>(app_);
        connect(flash_card_.get(), &platform::FormWindow::unloaded, this,
                &frmLabPractise::child_closed);
    }
    flash_card_->Form_Load();
    platform::show_child(this, flash_card_.get());
}

void frmLabPractise::cmdScore_Click() {
    // Scoring happens on close: form_unload opens the score window.
    close();
}

// Back from a child window: typing goes on in the console.
void frmLabPractise::child_closed() {
    // Enables the window again, in case it was left disabled while the child was up.
    setEnabled(true);
    txtRC->setFocus();
    refresh();
}

// The run ends here; its score follows.  Nothing of the run is reset.
void frmLabPractise::form_unload() {
    Timer1->stop();
    // Only visible children are closed; each close reaches child_closed through its unloaded
    // signal.
    for (platform::FormWindow* child : std::initializer_list<platform::FormWindow*>{
             diagram_.get(), answer_.get(), flash_card_.get()})
        if (child && child->isVisible()) child->close();
    if (!score_) {
        // The score window is made once; its close emits this window's run_finished through the
        // connection.
        score_ = std::make_unique<frmScore>(app_, practice_);
        connect(score_.get(), &platform::FormWindow::unloaded, this, &frmLabPractise::run_finished);
    }
    score_->Form_Load();
    // The score stands over the window that waits for it, as the run did.
    platform::show_above(kept_above(), score_.get());
}

bool frmLabPractise::txtRC_Key(QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return false;  // the focus moves on
    // Keys that console::editing_key maps go to the model as editing keys; any other key is taken
    // as typed text.
    if (const auto key = console::editing_key(event->key())) {
        practice_.press(*key);
    } else {
        // The console knows no shortcuts; typed characters go in one by one.
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return true;
        const QString typed = event->text();
        // A key that gives no text or a non-printing character, such as Escape's "\x1b", is eaten
        // here.
        if (typed.isEmpty() || !typed.at(0).isPrint()) return true;
        // Only the first character is checked; the whole text goes to the model.
        practice_.type(typed.toStdString());
    }
    refresh();
    return true;
}

bool frmLabPractise::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtRC && event->type() == QEvent::KeyPress)
        return txtRC_Key(static_cast<QKeyEvent*>(event));
    if (watched == txtRC->viewport()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::RightButton) {
                    // Disabled while the menu is up, so the box's own menu stays shut.
                    txtRC->setEnabled(false);
                    // The menu's exec waits until an item is picked or the menu is dismissed; no
                    // item has an action, so a choice changes nothing.
                    mnutext1pop->exec(mouse->globalPosition().toPoint());
                    // The enabled state comes back from the model, not as true, so an empty lab's
                    // console stays disabled.
                    txtRC->setEnabled(practice_.console().enabled);
                }
                txtRC->setFocus();
                // The press is eaten, so the box moves no caret and starts no selection; the model
                // handles the click on release.
                return true;
            }
            case QEvent::MouseButtonRelease:
                practice_.click();
                refresh();
                return true;
            case QEvent::MouseButtonDblClick:
                practice_.double_click();
                refresh();
                return true;
            case QEvent::MouseMove:
                // Mouse moves are eaten, so a drag selects nothing.
                return true;
            default:
                break;
        }
    }
    // Events of any other widget and any other event type take the base class's handling.
    return FormWindow::eventFilter(watched, event);
}

}  // namespace vexlab::labs

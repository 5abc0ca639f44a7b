/*
 * Window that shows the flash card of the sublab selected in AppState: a bold title, the card's
 * text in a read-only box, and the logo. The constructor only builds and lays out the widgets;
 * Form_Load reads the card and must run before each showing. Printing goes through the dlgPrint
 * member, which the constructor sets to a function that asks for a printer by print dialog;
 * Command2_Click treats an empty function or a null printer as nothing to print.
 */
#include "labs/ui/frmFlashCard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "labs/lab_answers.h"
#include "platform/ui/plain_text.h"
#include "platform/ui/shown_files.h"
#include "platform/ui/window_keys.h"
#include "state/app_state.h"

namespace vexlab::labs {

namespace {

// Windows line ends "\r\n" are folded into "\n" before the text reaches a box.
QString q(const std::string& text) {
    return QString::fromStdString(text).replace("\r\n", "\n");
}

std::unique_ptr<QPrinter> ask_for_printer(QWidget* parent) {
    auto printer = std::make_unique<QPrinter>();
    QPrintDialog dialog(printer.get(), parent);
    // The card prints as one piece: no page range to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // A null answer tells Command2_Click to print nothing; the printer is only handed over when
    // the user accepts.
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return printer;
}

}  // namespace

frmFlashCard::frmFlashCard(state::AppState& app) : dlgPrint(ask_for_printer), app_(app) {
    setObjectName("frmFlashCard");
    resize(520, 360);
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Label1 = platform::plain(new QLabel(this));
    Label1->setObjectName("Label1");
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    Label1->setFont(heading);
    rtfData = new QTextEdit(this);
    rtfData->setObjectName("rtfData");
    rtfData->setReadOnly(true);
    // Text set here is taken as plain text, never as rich text.
    rtfData->setAcceptRichText(false);
    RichTextBox1 = new QTextEdit(this);
    RichTextBox1->setObjectName("RichTextBox1");
    // RichTextBox1 is never shown; Form_Load fills it with the card's combined text.
    RichTextBox1->setVisible(false);
    Line1 = new QFrame(this);
    Line1->setObjectName("Line1");
    Line1->setFrameShape(QFrame::HLine);
    Command2 = new QPushButton("&Print", this);
    Command2->setObjectName("Command2");
    Command1 = new QPushButton("&Close", this);
    Command1->setObjectName("Command1");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Label1, 1);
    top->addWidget(Picture1);
    layout->addLayout(top);
    layout->addWidget(rtfData, 1);
    layout->addWidget(Line1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    layout->addLayout(buttons);

    connect(Command2, &QPushButton::clicked, this, &frmFlashCard::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmFlashCard::Command1_Click);
    // Escape acts as the Close button.
    platform::on_escape(this, [this] { Command1_Click(); });
}

void frmFlashCard::Form_Load() {
    setWindowTitle(platform::window_caption(QString::fromStdString(app_.selected_sublab)) +
                   " - Flash Card");
    const FlashCard card = flash_card(app_.session, app_.selected_sublab);
    rtfData->setPlainText(q(card.text));
    // The title label is hidden when the card has no title; its text is set either way.
    Label1->setVisible(card.has_title);
    Label1->setText(q(card.title));
    RichTextBox1->setPlainText(q(card.combined()));
    Picture1->setPixmap(platform::picture_from_file(app_.logo_picture_path));
}

// Prints the part of the card the user selected, or all of it; the title
// is not printed.  A cancelled dialog prints nothing.
void frmFlashCard::Command2_Click() {
    std::unique_ptr<QPrinter> printer = dlgPrint ? dlgPrint(this) : nullptr;
    if (!printer) return;
    const QTextCursor selection = rtfData->textCursor();
    if (!selection.hasSelection()) {
        rtfData->print(printer.get());
        return;
    }
    QTextDocument part;
    // The copied part takes the box's font, so the selection prints in the font the box shows it
    // in.
    part.setDefaultFont(rtfData->document()->defaultFont());
    // Qt's selectedText marks line breaks with the Unicode paragraph separator; turning those back
    // into '\n' keeps the printed part's lines apart.
    part.setPlainText(selection.selectedText().replace(QChar::ParagraphSeparator, '\n'));
    part.print(printer.get());
}

void frmFlashCard::Command1_Click() {
    close();
}

}  // namespace vexlab::labs

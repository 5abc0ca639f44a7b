/*
 * Builds the Qt windows for the designer's dialogs, each over a model object that it holds by
 * reference and does not own. A constructor lays out and names the widgets and fills the lists
 * from the model. Button and list handlers hand the user's choice to the model and then refill the
 * lists from it, and any std::exception from the model goes to the failure report instead of
 * escaping into Qt's event loop. QtDialogHost::show builds the matching dialog on its own stack
 * over the parent window. run shows it modally, either by exec or by handing the shown dialog to a
 * driver callback and then closing whatever the driver left open.
 */
#include "designer/ui/designer_windows.h"

#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/plain_text.h"
#include "platform/ui/room_to_show.h"

namespace vexlab::designer {

namespace {

// Dialog places are given in twips; 15 twips make a pixel at 96 dpi.
constexpr int twips(int value) {
    // 1920 twips give 128 pixels; the division is whole-number, so any remainder is dropped.
    return value / 15;
}

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// Sets the object name and hands the same widget back, so creating, naming and storing a widget
// fit in one expression.
template <class T>
T* named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QFont arial() {
    QFont font("Arial");
    font.setPointSize(8);
    return font;
}

// The lists widen to their longest line, and their dialogs with them.
void fill(QListWidget* list, const std::vector<std::string>& items) {
    // The list is emptied first, so a refill after the model changes shows only the model's
    // current lines, and fit_to_lines then sizes the list to them.
    list->clear();
    for (const auto& item : items) list->addItem(q(item));
    platform::fit_to_lines(list);
}

// Runs a button's work; a failure is reported, never thrown into the window
// system's event handling.
template <class F>
void guarded(const FailureReport& report, F&& work) {
    // Only std::exception is caught. With no report given, the failure is dropped, and either way
    // the caller carries on with its next step, such as refilling lists or closing.
    try {
        work();
    } catch (const std::exception& error) {
        if (report) report(error);
    }
}

// The row a picker frames is the row it has chosen: the frame the list puts
// on its first row when the keys reach it selects that row too, so a picker
// either shows a chosen row or none.
void frame_is_choice(QListWidget* list) {
    // currentItemChanged fires for a frame placed by the keys or by the program as well as for a
    // click. Selecting that item here keeps the frame and the selection on one row, so handlers
    // that read only a selected item see the framed row.
    QObject::connect(list, &QListWidget::currentItemChanged, list,
                     [](QListWidgetItem* current, QListWidgetItem*) {
                         if (current && !current->isSelected()) current->setSelected(true);
                     });
}

}  // namespace

// ------------------------------------------------------------ frminterfaces

frminterfaces::frminterfaces(InterfaceDialog& model, FailureReport report, QWidget* parent)
    : QDialog(parent), model_(model), report_(std::move(report)) {
    setObjectName("frminterfaces");
    setWindowTitle("frminterfaces");
    setFont(arial());
    auto* layout = new QVBoxLayout(this);
    lblInterface = named(
        new QLabel("Select the interface for which the connection has to be established", this),
        "lblInterface");
    layout->addWidget(lblInterface);
    lstFreeInterfaces = named(new QListWidget(this), "lstFreeInterfaces");
    frame_is_choice(lstFreeInterfaces);
    fill(lstFreeInterfaces, model_.lstFreeInterfaces());
    layout->addWidget(lstFreeInterfaces);
    auto* buttons = new QHBoxLayout;
    cmdSelect = named(new QPushButton("&Select and close", this), "cmdSelect");
    cmdClose = named(new QPushButton("&Cancel", this), "cmdClose");
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    connect(cmdSelect, &QPushButton::clicked, this, &frminterfaces::cmdSelect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frminterfaces::cmdClose_Click);
}

// An item counts only when it is both current and selected; otherwise the model gets an empty name
// and decides what that means. The dialog closes only once the model reports itself unloaded, so a
// refused choice leaves it open for another try.
void frminterfaces::cmdSelect_Click() {
    QListWidgetItem* item = lstFreeInterfaces->currentItem();
    const std::string chosen =
        item && item->isSelected() ? item->text().toStdString() : std::string();
    guarded(report_, [&] { model_.cmdSelect_Click(chosen); });
    if (model_.unloaded()) accept();
}

// The model is told first, and then the dialog closes as cancelled.
void frminterfaces::cmdClose_Click() {
    model_.cmdClose_Click();
    reject();
}

// --------------------------------------------------------------- frmSlotSel

frmSlotSel::frmSlotSel(SlotDialog& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName("frmSlotSel");
    setWindowTitle("Slot Selection");
    setFont(arial());
    auto* layout = new QVBoxLayout(this);
    Frame1 = named(new QFrame(this), "Frame1");
    Frame1->setFrameShape(QFrame::Box);
    auto* grid = new QGridLayout(Frame1);
    grid->addWidget(new QLabel("SLOT Selection", Frame1), 0, 0, 1, 2);
    // The same colour shades unsupported positions and the legend swatch beside the notice.
    const QColor unsupported(191, 205, 219);  // the inactive title bar colour
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& position = model_.positions()[i];
        Label1[i] = platform::plain(new QLabel(q(position.caption), Frame1));
        Label1[i]->setObjectName(QString("Label1_%1").arg(i));
        Combo1[i] = new QComboBox(Frame1);
        Combo1[i]->setObjectName(QString("Combo1_%1").arg(i));
        Combo1[i]->setEditable(true);
        for (const auto& card : position.cards) Combo1[i]->addItem(q(card));
        // Nothing is chosen until the user chooses.
        Combo1[i]->setCurrentIndex(-1);
        // The box shows SlotDialog::kEmptyChoice as its text, and Close_Click passes that text on
        // unchanged if the user leaves the box alone.
        Combo1[i]->setEditText(SlotDialog::kEmptyChoice);
        if (position.unsupported) {
            for (QWidget* w :
                 {static_cast<QWidget*>(Label1[i]), static_cast<QWidget*>(Combo1[i])}) {
                // Both Window and Base are recoloured, since a label paints Window and an editable
                // combo box's field paints Base; autofill makes the label paint its background at
                // all.
                w->setAutoFillBackground(true);
                QPalette palette = w->palette();
                palette.setColor(QPalette::Window, unsupported);
                palette.setColor(QPalette::Base, unsupported);
                w->setPalette(palette);
            }
        }
        // A hidden position still keeps its label and combo box in the grid, and Close_Click still
        // reads that box's text.
        Label1[i]->setVisible(position.visible);
        Combo1[i]->setVisible(position.visible);
        grid->addWidget(Label1[i], static_cast<int>(i) + 1, 0);
        grid->addWidget(Combo1[i], static_cast<int>(i) + 1, 1);
    }
    Label2 = named(platform::plain(new QLabel(Frame1)), "Label2");
    // Label2 has no text: it is a 12-pixel swatch of the unsupported colour, and Label3 beside it
    // explains the shading.
    Label2->setFixedSize(12, 12);
    Label2->setAutoFillBackground(true);
    QPalette legend = Label2->palette();
    legend.setColor(QPalette::Window, unsupported);
    Label2->setPalette(legend);
    Label3 = named(new QLabel("Not Supported in This Version", Frame1), "Label3");
    grid->addWidget(Label2, 4, 0, Qt::AlignRight);
    grid->addWidget(Label3, 4, 1);
    Label2->setVisible(model_.shows_notice());
    Label3->setVisible(model_.shows_notice());
    layout->addWidget(Frame1);
    Close = named(new QPushButton("&O K", this), "Close");
    layout->addWidget(Close, 0, Qt::AlignRight);
    connect(Close, &QPushButton::clicked, this, &frmSlotSel::Close_Click);
    platform::fit_title(this);
}

// The boxes are editable, so each text is whatever was typed or chosen, hidden boxes included. The
// model gets all three in position order, and the dialog then always closes as accepted.
void frmSlotSel::Close_Click() {
    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < 3; ++i) texts[i] = Combo1[i]->currentText().toStdString();
    model_.Close_Click(texts);
    accept();
}

// -------------------------------------------------------------- frmIpassign

frmIpassign::frmIpassign(IpAssignDialog& model, FailureReport report, QWidget* parent)
    : QDialog(parent), model_(model), report_(std::move(report)) {
    setObjectName("frmIpassign");
    setWindowTitle("IP Address Assign");
    setFont(arial());
    auto* grid = new QGridLayout(this);
    Label1 = named(new QLabel("Please Select the Interface to assign I.P Address", this), "Label1");
    grid->addWidget(Label1, 0, 0, 1, 3);
    Label5 = named(new QLabel("Interface Name", this), "Label5");
    Label6 = named(new QLabel("I.P Address", this), "Label6");
    Label7 = named(new QLabel("Mask Address", this), "Label7");
    grid->addWidget(Label5, 1, 0);
    grid->addWidget(Label6, 1, 1);
    grid->addWidget(Label7, 1, 2);
    List1 = named(new QListWidget(this), "List1");
    List2 = named(new QListWidget(this), "List2");
    List3 = named(new QListWidget(this), "List3");
    grid->addWidget(List1, 2, 0);
    grid->addWidget(List2, 2, 1);
    grid->addWidget(List3, 2, 2);
    Label4 = named(platform::plain(new QLabel(this)), "Label4");
    grid->addWidget(Label4, 3, 0, 1, 3);
    Label2 = named(new QLabel("Enter the Ip Address:", this), "Label2");
    txtIp = named(new QLineEdit(this), "txtIp");
    grid->addWidget(Label2, 4, 0);
    grid->addWidget(txtIp, 4, 1, 1, 2);
    Label3 = named(new QLabel("Enter the Mask Address:", this), "Label3");
    txtMask = named(new QLineEdit(this), "txtMask");
    grid->addWidget(Label3, 5, 0);
    grid->addWidget(txtMask, 5, 1, 1, 2);
    cmdIpAssign = named(new QPushButton("&Assign", this), "cmdIpAssign");
    cmdClose = named(new QPushButton("&Close", this), "cmdClose");
    grid->addWidget(cmdIpAssign, 6, 1);
    grid->addWidget(cmdClose, 6, 2);
    // The model decides whether the three lists take input at all.
    for (QListWidget* list : {List1, List2, List3}) list->setEnabled(model_.lists_enabled());
    // The interface the list frames, by a click or by the keys, is the one
    // addressed.
    frame_is_choice(List1);
    // Each newly framed row goes to the model by its index, and the label below is redrawn from
    // the model's answer.
    connect(List1, &QListWidget::currentRowChanged, this, &frmIpassign::List1_Click);
    connect(cmdIpAssign, &QPushButton::clicked, this, &frmIpassign::cmdIpAssign_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmIpassign::cmdClose_Click);
    sync();
}

void frmIpassign::sync() {
    Label4->setText(q(model_.Label4()));
    fill(List1, model_.List1());
    fill(List2, model_.List2());
    fill(List3, model_.List3());
}

void frmIpassign::List1_Click(int row) {
    model_.List1_Click(row);
    Label4->setText(q(model_.Label4()));
}

void frmIpassign::cmdIpAssign_Click() {
    // The interface row is read before the model runs, and it is framed again once the address and
    // mask lists are refilled.
    const int row = List1->currentRow();
    guarded(report_, [&] {
        // The model's answer decides what happens to the boxes. Keep leaves the boxes and lists as
        // they are. ClearAndFocusAddress empties both boxes and puts the cursor in the address box
        // without refilling anything. Clear empties them and goes on to refill the address and
        // mask lists.
        switch (
            model_.cmdIpAssign_Click(txtIp->text().toStdString(), txtMask->text().toStdString())) {
            case IpAssignDialog::Boxes::Keep:
                return;
            case IpAssignDialog::Boxes::ClearAndFocusAddress:
                txtIp->clear();
                txtMask->clear();
                txtIp->setFocus();
                return;
            case IpAssignDialog::Boxes::Clear:
                txtIp->clear();
                txtMask->clear();
                break;
        }
        fill(List2, model_.List2());
        fill(List3, model_.List3());
        if (row >= 0) List1->setCurrentRow(row);
    });
}

void frmIpassign::cmdClose_Click() {
    model_.cmdClose_Click();
    accept();
}

// ------------------------------------------------------------ frmSubintProp

frmSubintProp::frmSubintProp(SubinterfaceDialog& model, FailureReport report, QWidget* parent)
    : QDialog(parent), model_(model), report_(std::move(report)) {
    setObjectName("frmSubintProp");
    setWindowTitle("Sub Interface Configuration Details");
    setFont(arial());
    Label4 = named(platform::plain(new QLabel(q(model_.Label4()), this)), "Label4");
    Label1 = named(new QLabel("Interface.SubIf ", this), "Label1");
    Label2 = named(new QLabel("Connected Device Name", this), "Label2");
    Label3 = named(new QLabel("Interface.SubIf ", this), "Label3");
    List1 = named(new QListWidget(this), "List1");
    frame_is_choice(List1);
    List2 = named(new QListWidget(this), "List2");
    List3 = named(new QListWidget(this), "List3");
    Command1 = named(new QPushButton("&Close", this), "Command1");
    Command2 = named(new QPushButton("&Remove", this), "Command2");
    Command2->setVisible(model_.remove_mode());
    connect(Command1, &QPushButton::clicked, this, &frmSubintProp::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSubintProp::Command2_Click);
    sync();
    // place runs after sync, so the column widths take the lists' first contents into account.
    place();
}

// The design's places, with the columns widened where a heading or a line
// would not fit them at the font in use.
void frmSubintProp::place() {
    // One width serves all three columns. It is at least 1920 twips (128 pixels) and is widened to
    // the widest of any heading and any list's lines.
    int column = twips(1920);
    for (auto [label, list] : {std::pair{Label1, List1}, {Label2, List2}, {Label3, List3}})
        column = std::max({column, label->sizeHint().width(), platform::width_for_lines(list)});
    const int gap = twips(120);
    // widened is the extra width per column; the dialog grows by three times it and the buttons
    // shift by it once. For example, a 150-pixel column gives widened 22 and a dialog 440 + 66 =
    // 506 pixels wide.
    const int widened = column - twips(1920);
    setFixedSize(twips(6600) + 3 * widened, twips(4200));
    Label4->setGeometry(twips(240), twips(120), width() - twips(600), twips(300));
    int left = twips(240);
    // Columns are laid left to right from 16 pixels, each followed by an 8-pixel gap.
    for (auto [label, list] : {std::pair{Label1, List1}, {Label2, List2}, {Label3, List3}}) {
        label->setGeometry(left, twips(540), column, twips(300));
        list->setGeometry(left, twips(840), column, twips(2400));
        left += column + gap;
    }
    // Remove starts at 120 pixels and is 81 wide, so it reaches past Close's start at 176; that
    // overlap is why Close moves to 280 when Remove is shown.
    Command1->setGeometry(twips(2640) + widened, twips(3480), twips(1215), twips(375));
    Command2->setGeometry(twips(1800) + widened, twips(3480), twips(1215), twips(375));
    // In remove mode Close makes room for Remove.
    if (model_.remove_mode()) Command1->move(twips(4200) + widened, Command1->y());
}

void frmSubintProp::sync() {
    fill(List1, model_.List1());
    fill(List2, model_.List2());
    fill(List3, model_.List3());
}

// A row is passed only for an item that is both framed and selected; otherwise the model gets no
// row. The lists are refilled from the model whether or not its work failed.
void frmSubintProp::Command2_Click() {
    QListWidgetItem* item = List1->currentItem();
    std::optional<int> row;
    if (item && item->isSelected()) row = List1->row(item);
    guarded(report_, [&] { model_.Command2_Click(row); });
    sync();
}

// The dialog closes even when the model's close fails; the failure goes only to the report.
void frmSubintProp::Command1_Click() {
    guarded(report_, [&] { model_.Command1_Click(); });
    accept();
}

// ---------------------------------------------------------------- frmRemcon

frmRemcon::frmRemcon(RemoveConnectionDialog& model, FailureReport report, QWidget* parent)
    : QDialog(parent), model_(model), report_(std::move(report)) {
    setObjectName("frmRemcon");
    setWindowTitle("Remove Connection");
    setFont(arial());
    auto* layout = new QVBoxLayout(this);
    lblInterface =
        named(new QLabel("Select the interface for which the connection has to be removed", this),
              "lblInterface");
    layout->addWidget(lblInterface);
    lstRemInt = named(new QListWidget(this), "lstRemInt");
    layout->addWidget(lstRemInt);
    auto* buttons = new QHBoxLayout;
    cmdRemove = named(new QPushButton("&Remove", this), "cmdRemove");
    cmdClose = named(new QPushButton("&Close", this), "cmdClose");
    buttons->addWidget(cmdRemove);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    // Remove takes only a row the user highlighted, by a click or by the
    // keys: not the row the list frames when the keys reach it, nor one the
    // list frames after a removal, and a Ctrl+click that takes the highlight
    // away leaves none.  A click opens a Frame Relay interface's
    // sub-interfaces too.
    connect(lstRemInt, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = lstRemInt->selectedItems();
        model_.choose(chosen.isEmpty() ? -1 : lstRemInt->row(chosen.front()));
        cmdRemove->setEnabled(model_.cmdRemove_enabled());
    });
    // A click whose Ctrl removed the item's highlight does nothing further, since the item is no
    // longer selected.
    connect(lstRemInt, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item->isSelected()) lstRemInt_Click(lstRemInt->row(item));
    });
    connect(cmdRemove, &QPushButton::clicked, this, &frmRemcon::cmdRemove_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmRemcon::cmdClose_Click);
    sync();
}

// The list is filled anew from the model, which keeps its choice.
void frmRemcon::sync() {
    // QSignalBlocker keeps the clearing and refilling from reaching the selection handler, which
    // would otherwise tell the model that its choice is gone. The model's kept row is then framed
    // and highlighted again without the model being told.
    const QSignalBlocker quiet(lstRemInt);
    fill(lstRemInt, model_.lstRemInt());
    if (auto selected = model_.selected()) lstRemInt->setCurrentRow(*selected);
    cmdRemove->setEnabled(model_.cmdRemove_enabled());
}

void frmRemcon::lstRemInt_Click(int row) {
    // The list is rebuilt after the model's work, failed or not, so it always shows the model's
    // current rows and choice.
    guarded(report_, [&] { model_.lstRemInt_Click(row); });
    sync();
}

void frmRemcon::cmdRemove_Click() {
    guarded(report_, [&] { model_.cmdRemove_Click(); });
    sync();
}

void frmRemcon::cmdClose_Click() {
    model_.cmdClose_Click();
    accept();
}

// ----------------------------------------------------------- frmdevicestats

frmdevicestats::frmdevicestats(RouterPropertiesDialog& model, FailureReport report, QWidget* parent)
    : QDialog(parent), model_(model), report_(std::move(report)) {
    setObjectName("frmdevicestats");
    setWindowTitle("devicestats");
    setFont(arial());
    auto* grid = new QGridLayout(this);
    lblDeviceName =
        named(platform::plain(new QLabel(q(model_.lblDeviceName()), this)), "lblDeviceName");
    grid->addWidget(lblDeviceName, 0, 0, 1, 4);
    const char* captions[] = {"Interface", "IP Address", "Mask Address", "Connected to:"};
    const char* names[] = {"Label2", "Label3", "Label4", "Label5"};
    for (int i = 0; i < 4; ++i)
        grid->addWidget(named(new QLabel(captions[i], this), names[i]), 1, i);
    lstInterfaces = named(new QListWidget(this), "lstInterfaces");
    lstIpAddress = named(new QListWidget(this), "lstIpAddress");
    lstMaskAddress = named(new QListWidget(this), "lstMaskAddress");
    lstConnections = named(new QListWidget(this), "lstConnections");
    fill(lstInterfaces, model_.lstInterfaces());
    fill(lstIpAddress, model_.lstIpAddress());
    fill(lstMaskAddress, model_.lstMaskAddress());
    fill(lstConnections, model_.lstConnections());
    grid->addWidget(lstInterfaces, 2, 0);
    grid->addWidget(lstIpAddress, 2, 1);
    grid->addWidget(lstMaskAddress, 2, 2);
    grid->addWidget(lstConnections, 2, 3);
    // Only the connections column has a stretch factor, so it alone takes any width the dialog
    // gains.
    grid->setColumnStretch(3, 2);
    cmdClose = named(new QPushButton("&Close", this), "cmdClose");
    grid->addWidget(cmdClose, 3, 3, Qt::AlignRight);
    // A click passes the row to the model; the lists are not refilled afterwards.
    connect(lstInterfaces, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstInterfaces_Click(lstInterfaces->row(item)); });
    connect(cmdClose, &QPushButton::clicked, this, &frmdevicestats::cmdClose_Click);
}

void frmdevicestats::lstInterfaces_Click(int row) {
    guarded(report_, [&] { model_.lstInterfaces_Click(row); });
}

void frmdevicestats::cmdClose_Click() {
    model_.cmdClose_Click();
    accept();
}

// --------------------------------------------------------- frmSwdevicestats

frmSwdevicestats::frmSwdevicestats(SwitchPropertiesDialog& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    // No failure report is taken here, because nothing in this dialog runs through guarded.
    setObjectName("frmSwdevicestats");
    setWindowTitle("devicestats");
    setFont(arial());
    auto* grid = new QGridLayout(this);
    lblDeviceName =
        named(platform::plain(new QLabel(q(model_.lblDeviceName()), this)), "lblDeviceName");
    grid->addWidget(lblDeviceName, 0, 0, 1, 3);
    grid->addWidget(new QLabel("IP Address:", this), 1, 0);
    Text1 = named(new QLineEdit(q(model_.Text1()), this), "Text1");
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(new QLabel("Mask Address:", this), 2, 0);
    Text2 = named(new QLineEdit(q(model_.Text2()), this), "Text2");
    grid->addWidget(Text2, 2, 1);
    grid->addWidget(new QLabel("Port", this), 3, 0);
    grid->addWidget(new QLabel("Connection Status", this), 3, 1);
    grid->addWidget(new QLabel("Connected Host Name", this), 3, 2);
    lstPorts = named(new QListWidget(this), "lstPorts");
    lstConStat = named(new QListWidget(this), "lstConStat");
    lstConhost = named(new QListWidget(this), "lstConhost");
    fill(lstPorts, model_.lstPorts());
    fill(lstConStat, model_.lstConStat());
    fill(lstConhost, model_.lstConhost());
    grid->addWidget(lstPorts, 4, 0);
    grid->addWidget(lstConStat, 4, 1);
    grid->addWidget(lstConhost, 4, 2);
    cmdClose = named(new QPushButton("&Close", this), "cmdClose");
    grid->addWidget(cmdClose, 5, 2, Qt::AlignRight);
    connect(cmdClose, &QPushButton::clicked, this, &frmSwdevicestats::cmdClose_Click);
}

void frmSwdevicestats::cmdClose_Click() {
    model_.cmdClose_Click();
    accept();
}

// ------------------------------------------------------------- the host

// Each dialog opens centred over the designer by the frames the window
// manager draws, not by the title bar Qt would guess for it.
void QtDialogHost::run(QDialog& dialog) {
    // Without a driver, exec blocks until the dialog closes. With a driver, show returns at once
    // and the driver works the visible dialog before run returns.
    dialog.setModal(true);
    if (parent_) platform::centre_over(&dialog, parent_);
    if (!driver) {
        dialog.exec();
        return;
    }
    dialog.show();
    driver(dialog);
    // A dialog the driver left open is closed by its frame.
    if (dialog.isVisible()) dialog.reject();
}

// The dialog lives on this stack frame and is destroyed when show returns, while the model it
// refers to belongs to the caller.
void QtDialogHost::show(InterfaceDialog& model) {
    frminterfaces dialog(model, report_, parent_);
    run(dialog);
}

void QtDialogHost::show(SlotDialog& model) {
    frmSlotSel dialog(model, parent_);
    run(dialog);
}

void QtDialogHost::show(IpAssignDialog& model) {
    frmIpassign dialog(model, report_, parent_);
    run(dialog);
}

void QtDialogHost::show(RemoveConnectionDialog& model) {
    frmRemcon dialog(model, report_, parent_);
    run(dialog);
}

void QtDialogHost::show(SubinterfaceDialog& model) {
    frmSubintProp dialog(model, report_, parent_);
    run(dialog);
}

void QtDialogHost::show(RouterPropertiesDialog& model) {
    frmdevicestats dialog(model, report_, parent_);
    run(dialog);
}

void QtDialogHost::show(SwitchPropertiesDialog& model) {
    frmSwdevicestats dialog(model, parent_);
    run(dialog);
}

// The menu runs the chosen item's handler itself, before exec() returns.
void QtDialogHost::popup_menu() {
    // exec blocks with the menu at the mouse position; with no menu set, nothing happens.
    if (popup) popup->exec(QCursor::pos());
}

}  // namespace vexlab::designer

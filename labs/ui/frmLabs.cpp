#include "labs/ui/frmLabs.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "console/ui/frmRoutSim.h"
#include "labs/example_lab_load.h"
#include "labs/ui/example_lab_tree.h"
#include "platform/ui/menu_items.h"
#include "platform/ui/window_keys.h"
#include "platform/user_dialogs.h"
#include "state/app_state.h"

namespace vexlab::labs {

frmLabs::frmLabs(state::AppState& app, platform::UserDialogs& dialogs)
    : app_(app), dialogs_(dialogs, this), file_(app.program_folder) {
    setObjectName("frmLabs");
    setWindowTitle("Labs");
    resize(twips(kClientWidth), twips(kClientHeight));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    build_menu(*layout);
    build_panes(*layout);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setVisible(false);
    layout->addWidget(ProgressBar1);

    connect_controls();
}

void frmLabs::build_menu(QVBoxLayout& layout) {
    menuBar = new QMenuBar(this);
    layout.setMenuBar(menuBar);
    mnuFile = menuBar->addMenu("&File");
    mnuFile->setObjectName("mnuFile");
    mnuAddSec = platform::add_named_item(mnuFile, "mnuAddSec", "Add &Section");
    mnuAddLab = platform::add_named_item(mnuFile, "mnuAddLab", "&Add Lab");
    mnuEdit = platform::add_named_item(mnuFile, "mnuEdit", "&Edit");
    mnuRem = platform::add_named_item(mnuFile, "mnuRem", "&Remove");
    mnupart = mnuFile->addSeparator();
    mnupart->setObjectName("mnupart");
    mnuOnTop = platform::add_named_item(mnuFile, "mnuOnTop", "Always On &Top");
    mnuOnTop->setCheckable(true);
    mnupart2 = mnuFile->addSeparator();
    mnupart2->setObjectName("mnupart2");
    mnuExit = platform::add_named_item(mnuFile, "mnuExit", "E&xit");
}

// The tree of sections and labs beside the page of the chosen node.
void frmLabs::build_panes(QVBoxLayout& layout) {
    auto* panes = new QHBoxLayout;
    panes->setSpacing(0);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setFixedWidth(twips(kTreeWidth));
    WebBrowser1 = new platform::FileBrowser("The lab page could not be shown.", this);
    WebBrowser1->setObjectName("WebBrowser1");
    WebBrowser1->setOpenLinks(true);
    // "Load the Lab" stands at the top right, on a strip of its own above
    // the page, so the page's text never passes under it.  The strip keeps
    // its height while the button is hidden: the page does not jump when a
    // lab is chosen.
    Command1 = new QPushButton("&Load the Lab", this);
    Command1->setObjectName("Command1");
    Command1->setMinimumSize(twips(1700), twips(400));
    QSizePolicy keep_room = Command1->sizePolicy();
    keep_room.setRetainSizeWhenHidden(true);
    Command1->setSizePolicy(keep_room);
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(0, twips(120), twips(240), twips(120));
    strip->addStretch(1);
    strip->addWidget(Command1);
    auto* page = new QVBoxLayout;
    page->setSpacing(0);
    page->addLayout(strip);
    page->addWidget(WebBrowser1, 1);
    panes->addWidget(TreeView1);
    panes->addLayout(page, 1);
    layout.addLayout(panes, 1);
}

void frmLabs::connect_controls() {
    // The page follows the chosen node however it is chosen: a click, the
    // arrow keys, or Return or Space on the node the keys stand on.
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> chosen = TreeView1->selectedItems();
        if (!chosen.isEmpty()) TreeView1_NodeClick(chosen.front());
    });
    TreeView1->installEventFilter(this);
    // From the tree the Tab key goes to Load the Lab, then into the page.
    setTabOrder(TreeView1, Command1);
    setTabOrder(Command1, WebBrowser1);
    connect(Command1, &QPushButton::clicked, this, &frmLabs::Command1_Click);
    connect(mnuAddSec, &QAction::triggered, this, &frmLabs::mnuAddSec_Click);
    connect(mnuAddLab, &QAction::triggered, this, &frmLabs::mnuAddLab_Click);
    connect(mnuEdit, &QAction::triggered, this, &frmLabs::mnuEdit_Click);
    connect(mnuRem, &QAction::triggered, this, &frmLabs::mnuRem_Click);
    // The menu item's own check mark is the state: triggering it inverts the
    // mark, then the window follows.
    connect(mnuOnTop, &QAction::triggered, this, &frmLabs::apply_on_top);
    connect(mnuExit, &QAction::triggered, this, &frmLabs::mnuExit_Click);
    platform::on_escape(this, [this] { mnuExit_Click(); });
}

frmLabs::~frmLabs() = default;

void frmLabs::open(LabsOpening from, QWidget* opener) {
    if (!loaded_) Form_Load();
    opened_from_ = from;
    opener_ = opener;
    switch (from) {
        case LabsOpening::MainMenu:
            app_.open_mode.labs_opened_from_main_menu = true;
            break;
        case LabsOpening::Console:
            app_.open_mode.labs_opened_from_console = true;
            break;
        case LabsOpening::Administrator:
            app_.open_mode.labs_opened_for_editing = true;
            break;
    }
    // Only the administrator edits the list; a learner never sees the menus.
    set_editing_menus(from == LabsOpening::Administrator);
    // Over nothing (opened from the console) it opens near the screen's
    // top-left; over a window, centred over that window.
    if (!opener) platform::place_frame(this, QPoint(0, twips(120)));
    platform::show_child(opener, this);
}

void frmLabs::set_editing_menus(bool available) {
    for (QAction* menu : {mnuAddLab, mnuEdit, mnuRem, mnuAddSec}) {
        menu->setVisible(available);
        menu->setEnabled(available);
    }
}

// Each load starts afresh: the tree read anew, the cover page, no lab chosen
// and the window no longer kept on top, at its own size whatever size Always
// On Top left it at.  A tree widened for its names widens the window by as
// much, so the page keeps its room.
void frmLabs::Form_Load() {
    Command1->setVisible(false);
    ProgressBar1->setVisible(false);
    if (mnuOnTop->isChecked()) mnuOnTop_Click();
    TreeView1->clear();
    if (auto refused = read_lab_tree(*TreeView1, file_))
        dialogs_.message("Vexlab", *refused, platform::Icon::Critical);
    const int wider = fit_tree_to_names(*TreeView1, twips(kTreeWidth)) - twips(kTreeWidth);
    resize(twips(kClientWidth) + wider, twips(kClientHeight));
    show_page(app_.program_file(kCoverPage));
    loaded_ = true;
}

void frmLabs::form_unload() {
    loaded_ = false;
    app_.open_mode.labs_opened_from_main_menu = false;
    // Handing over to the editor keeps the administrator's opening for when
    // the editor brings the window back.
    if (!handing_over_) app_.open_mode.labs_opened_for_editing = false;
    handing_over_ = false;
}

void frmLabs::show_page(const std::string& path) {
    WebBrowser1->show_file(path);
}

void frmLabs::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    {
        const QSignalBlocker quiet(TreeView1);
        TreeView1->setCurrentItem(node);
    }
    chosen_lab_name_ = node_text(*node);
    if (!node->parent()) {
        show_page(app_.program_file(kCoverPage));
        Command1->setVisible(false);
        return;
    }
    const std::string page = file_.find_lab_page(chosen_lab_name_);
    // The page of a lab the index lists no network for offers none.
    const bool has_network = page_offers_network(app_.program_folder, chosen_lab_name_);
    WebBrowser1->show_file(
        page.empty() ? app_.program_folder : program_path(app_.program_folder, page),
        has_network ? nullptr : page_without_network);
    Command1->setVisible(true);
}

// Return or Space on a node opens it as a click does; on a section they
// also open or close its list of labs.
bool frmLabs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QTreeWidgetItem* node = TreeView1->currentItem();
        if (node && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            TreeView1->setCurrentItem(node);
            if (node->childCount() > 0) node->setExpanded(!node->isExpanded());
            TreeView1_NodeClick(node);
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

void frmLabs::Command1_Click() {
    // The console opens only for a lab that loads, and before the lab goes
    // into the working tables: its own opening shows the default network,
    // which must not come over the lab.
    console::frmRoutSim* console = nullptr;
    ProgressBar1->setRange(0, lab_load_steps());
    const LabLoadOutcome outcome = load_example_lab(
        app_, chosen_lab_name_,
        [this](int done) {
            ProgressBar1->setValue(done);
            ProgressBar1->setVisible(true);
            ProgressBar1->repaint();
        },
        [this, &console] { console = open_console ? open_console() : nullptr; });
    switch (outcome.result) {
        case LabLoadResult::NotListed:
        case LabLoadResult::Refused:
            dialogs_.message("Load Lab Failure", outcome.message, platform::Icon::Critical);
            break;
        case LabLoadResult::Loaded:
            // The console, and its diagram, show the lab from now on.
            if (console) console->network_loaded();
            dialogs_.message("Load Lab Success", kLabLoaded, platform::Icon::None);
            break;
    }
    ProgressBar1->setVisible(false);
    if (!console) return;
    console->show();
    console->raise();
    console->activateWindow();
    console->Text1->setFocus();
}

void frmLabs::open_editor(LabEditOperation operation) {
    if (!editor_) {
        editor_ = std::make_unique<frmLabsimAd>(app_, dialogs_);
        connect(editor_.get(), &platform::FormWindow::unloaded, this, &frmLabs::editor_closed);
    }
    // The editor takes over the opener before this window lets it go, with
    // the node chosen here chosen there.
    const QList<QTreeWidgetItem*> chosen = TreeView1->selectedItems();
    editor_->open(operation, opener_, chosen.isEmpty() ? nullptr : chosen.front());
    handing_over_ = true;
    close();
}

void frmLabs::editor_closed() {
    open(LabsOpening::Administrator, opener_);
}

void frmLabs::mnuAddSec_Click() {
    open_editor(LabEditOperation::AddSection);
}
void frmLabs::mnuAddLab_Click() {
    open_editor(LabEditOperation::AddLab);
}
void frmLabs::mnuEdit_Click() {
    open_editor(LabEditOperation::Edit);
}
void frmLabs::mnuRem_Click() {
    open_editor(LabEditOperation::Remove);
}

// On top: a strip along the top-left of the screen that stays above the
// other windows while the learner types in the console; off again: back to
// an ordinary window.
void frmLabs::mnuOnTop_Click() {
    mnuOnTop->trigger();
}

void frmLabs::apply_on_top() {
    const bool on_top = mnuOnTop->isChecked();
    const bool was_visible = isVisible();
    // Changing the flag hides the window; it is placed before it comes back,
    // so that its title bar is on the screen.
    setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
    const QRect place = on_top ? QRect(0, 100, 800, 150) : QRect(0, 0, 500, 500);
    resize(place.size());
    platform::place_frame(this, place.topLeft());
    if (was_visible) show();
}

void frmLabs::mnuExit_Click() {
    close();
}

}  // namespace vexlab::labs

// The network designer window offscreen: opened from the main window, a
// real drop from the palette onto the canvas, a connection drawn with the
// mouse, the dialogs answered through their own controls, removal through
// the pop-up menu, what the canvas shows, and closing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <deque>
#include <functional>

#include "app/ui/frmMain.h"
#include "app/ui/program.h"
#include "console/ui/frmNetdgm.h"
#include "console/ui/frmRoutSim.h"
#include "designer/ui/canvas_painter.h"
#include "designer/ui/designer_canvas.h"
#include "designer/ui/designer_windows.h"
#include "designer/ui/frmdesmain.h"
#include "platform/user_dialogs.h"
#include "support/network_state.h"
#include "support/started_program.h"
#include "support/test_database.h"

namespace {

using namespace vexlab::designer;
using vexlab::platform::Answer;
using vexlab::platform::Icon;

// Answers the designer's dialogs in order, each through its controls.
class DialogScript {
public:
    using Step = std::function<void(QDialog&)>;
    void then(Step step) { steps_.push_back(std::move(step)); }
    void operator()(QDialog& dialog) {
        seen.push_back(dialog.objectName());
        if (steps_.empty()) return;  // left open: closed by its frame
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(dialog);
    }
    bool done() const { return steps_.empty(); }
    QStringList seen;

private:
    std::deque<Step> steps_;
};

void select_in(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->setCurrentItem(found.first());
    emit list->itemClicked(found.first());
}

// The interface dialog: choose `name` and press "Select and close".
DialogScript::Step choose(QString name) {
    return [name](QDialog& d) {
        auto& dialog = dynamic_cast<frminterfaces&>(d);
        select_in(dialog.lstFreeInterfaces, name);
        dialog.cmdSelect->click();
    };
}

// The address dialog: one address on the interface shown, then Close.
DialogScript::Step assign(QString address, QString mask) {
    return [address, mask](QDialog& d) {
        auto& dialog = dynamic_cast<frmIpassign&>(d);
        dialog.txtIp->setText(address);
        dialog.txtMask->setText(mask);
        dialog.cmdIpAssign->click();
        dialog.cmdClose->click();
    };
}

// Chooses from the pop-up menu as a person does: once the menu is up, a
// click on the item.  The menu runs the item's handler and closes itself.
class MenuChooser : public QObject {
public:
    std::deque<QString> choices;
    QStringList opened;  // the choice made at each opening; "" for none

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this,
                               [this, menu = qobject_cast<QMenu*>(watched)] { choose(menu); });
        return false;
    }

private:
    void choose(QMenu* menu) {
        if (!menu || !menu->isVisible()) return;
        const QString choice = choices.empty() ? QString() : choices.front();
        if (!choices.empty()) choices.pop_front();
        opened << choice;
        for (QAction* a : menu->actions())
            if (!choice.isEmpty() && QString(a->text()).remove('&') == choice) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        menu->close();
    }
};

class DesignerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        vexlab::test::fresh_database(folder.file("commandsbackup.mdb"));
        // The window draws with the shipped icons.
        for (const char* picture :
             {"router.ico", "switch.ico", "Pc04.ico", "serial.ico", "Cross03.cur", "Pen03.ico"})
            std::filesystem::copy_file(std::string(VEXLAB_PROGRAM_DIR) + "/" + picture,
                                       folder.file(picture));
        program = std::make_unique<vexlab::app::Program>(
            vexlab::app::ProgramOptions{folder.path().string(), folder.file("registry.txt")},
            &dialogs);
        ASSERT_TRUE(program->Main());
        main = program->main_window();
        main->mnuload->trigger();
        designer = main->designer();
        ASSERT_NE(designer, nullptr);
        designer->dialog_host().driver = std::ref(script);
        designer->mnupopup->installEventFilter(&menu_chooser);
        // The drag enters the canvas and is let go at `drop_at`.
        designer->run_drag = [this](QDrag& drag) {
            QDragEnterEvent enter(drop_at.toPoint(), Qt::CopyAction | Qt::MoveAction,
                                  drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(designer->picNetwork, &enter);
            if (!enter.isAccepted()) return Qt::IgnoreAction;
            QDropEvent drop(drop_at, Qt::CopyAction | Qt::MoveAction, drag.mimeData(),
                            Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(designer->picNetwork, &drop);
            return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        };
        designer->treDevices->expandAll();
    }
    void TearDown() override {
        if (designer) {
            designer->dialog_host().driver = nullptr;
            designer->run_drag = nullptr;
        }
        if (program && program->main_window()) program->main_window()->close();
    }

    // Presses a palette item and lets go of it over the canvas at `at`.
    void drag_palette(const QString& text, QPointF at) {
        const auto items =
            designer->treDevices->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        drop_at = at;
        QTest::mousePress(designer->treDevices->viewport(), Qt::LeftButton, {},
                          designer->treDevices->visualItemRect(items.first()).center());
        QTest::mouseRelease(designer->treDevices->viewport(), Qt::LeftButton, {},
                            designer->treDevices->visualItemRect(items.first()).center());
    }
    void click_canvas(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(designer->picNetwork, button, {}, at.toPoint());
    }
    void move_over_canvas(QPointF at, Qt::MouseButtons buttons = Qt::NoButton) {
        QMouseEvent move(QEvent::MouseMove, at, designer->picNetwork->mapToGlobal(at), Qt::NoButton,
                         buttons, Qt::NoModifier);
        QApplication::sendEvent(designer->picNetwork, &move);
    }
    QImage canvas_image() { return designer->picNetwork->grab().toImage(); }
    // R1 at (60, 60) and R2 at (260, 160), no addresses, joined by two serial
    // cables: Serial0 to Serial0 and Serial1 to Serial1.
    void place_two_routers_joined_twice() {
        const auto no_addresses = [](QDialog& d) {
            dynamic_cast<frmIpassign&>(d).cmdClose->click();
        };
        dialogs.next_text("R1");
        script.then(no_addresses);
        drag_palette("2501", {60, 60});
        dialogs.next_text("R2");
        script.then(no_addresses);
        drag_palette("2501", {260, 160});
        for (const char* port : {"Serial0", "Serial1"}) {
            script.then(choose(port));
            drag_palette("Serial", {70, 70});
            script.then(choose(port));
            click_canvas({270, 170});
        }
    }

    vexlab::test::TempDir folder;
    vexlab::platform::ScriptedDialogs dialogs;
    std::unique_ptr<vexlab::app::Program> program;
    vexlab::app::frmMain* main = nullptr;
    frmdesmain* designer = nullptr;
    DialogScript script;
    MenuChooser menu_chooser;
    QPointF drop_at;
};

TEST_F(DesignerWindow, OpensFromTheMainWindowWithItsPaletteMenusAndDescription) {
    EXPECT_TRUE(designer->isVisible());
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(designer->windowTitle(), "Network Map Designer");
    EXPECT_EQ(designer->Label1->text(),
              "Devices And Connectors:              Network Design Area:");
    EXPECT_EQ(designer->Label2->text(), "Network Description:");
    EXPECT_EQ(designer->Text1->toPlainText(),
              "Please enter the Description of \nthe Network here\n");
    QStringList groups;
    for (int i = 0; i < designer->treDevices->topLevelItemCount(); ++i)
        groups << designer->treDevices->topLevelItem(i)->text(0);
    EXPECT_EQ(groups, (QStringList{"Routers", "Switches", "Other devices", "Connectors"}));
    EXPECT_EQ(designer->treDevices->topLevelItem(3)->child(3)->text(0), "Frame Relay");
    QStringList bar;
    for (QAction* a : designer->menu_bar->actions())
        if (a->isVisible()) bar << a->text();
    EXPECT_EQ(bar, QStringList{"&File"});
    QStringList file;
    for (QAction* a : designer->mnuFile->actions()) file << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(file, (QStringList{"&Open Config File", "&Save Configuaration",
                                 "&Export Configuration", "-", "E&xit"}));
    QStringList popup;
    for (QAction* a : designer->mnupopup->actions()) popup << a->text();
    EXPECT_EQ(popup, (QStringList{"&Configure Device", "Device &Properties", "Remove C&onnection",
                                  "Remove &Device"}));
    // The first click into the description empties it, the second keeps it.
    QTest::mouseClick(designer->Text1->viewport(), Qt::LeftButton);
    EXPECT_EQ(designer->Text1->toPlainText(), "");
    QTest::keyClicks(designer->Text1, "Lab network");
    QTest::mouseClick(designer->Text1->viewport(), Qt::LeftButton);
    EXPECT_EQ(designer->model().description(), "Lab network");
    // Closing an empty designer asks nothing and gives the main window back.
    designer->close();
    EXPECT_FALSE(designer->isVisible());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DesignerWindow, DropConnectAndRemoveThroughTheWidgets) {
    // Two routers from the palette; the second gets an address in its dialog.
    dialogs.next_text("R1");
    drag_palette("2501", {60, 60});
    dialogs.next_text("R2");
    script.then([](QDialog& d) {
        auto& dialog = dynamic_cast<frmIpassign&>(d);
        EXPECT_EQ(dialog.windowTitle(), "IP Address Assign");
        EXPECT_EQ(dialog.Label4->text(), "Serial0");
        EXPECT_EQ(dialog.List1->count(), 3);
        assign("10.0.0.2", "255.0.0.0")(dialog);
    });
    drag_palette("2501", {260, 160});
    ASSERT_EQ(designer->model().devices().size(), 2u);
    EXPECT_EQ(script.seen, (QStringList{"frmIpassign", "frmIpassign"}));
    EXPECT_EQ(designer->model().tables().address_of("R2", "Serial0"), "10.0.0.2");

    // A serial connector dropped on R1, then a click on R2.
    script.then(choose("Serial1"));
    drag_palette("Serial", {70, 70});
    EXPECT_EQ(designer->model().interaction(), Interaction::Connecting);
    move_over_canvas({270, 170});
    EXPECT_EQ(designer->picNetwork->cursor().shape(), Qt::BitmapCursor);  // the cross
    move_over_canvas({450, 300});
    EXPECT_FALSE(designer->picNetwork->testAttribute(Qt::WA_SetCursor));
    script.then(choose("Serial0"));
    click_canvas({270, 170});
    EXPECT_EQ(designer->model().interaction(), Interaction::Idle);
    ASSERT_EQ(designer->model().lines().size(), 1u);
    const auto r1 = designer->model().tables().interface_row("R1", "Serial1");
    ASSERT_TRUE(r1);
    EXPECT_EQ(r1->todevice, "R2");
    EXPECT_EQ(r1->lineno, 1);

    // The canvas shows both icons and the line.
    QImage image = canvas_image();
    const QColor background = image.pixelColor(500, 400);
    EXPECT_NE(image.pixelColor(75, 75), background);    // R1's icon
    EXPECT_NE(image.pixelColor(275, 175), background);  // R2's icon
    const QPointF middle((70 + 270) / 2.0, (70 + 170) / 2.0);
    EXPECT_NE(image.pixelColor(middle.toPoint()), background);

    // Remove the connection from R2's pop-up menu.
    menu_chooser.choices = {"Remove Connection"};
    script.then([](QDialog& d) {
        auto& dialog = dynamic_cast<frmRemcon&>(d);
        EXPECT_EQ(dialog.windowTitle(), "Remove Connection");
        select_in(dialog.lstRemInt, "Serial0");
        dialog.cmdRemove->click();
        EXPECT_EQ(dialog.lstRemInt->count(), 0);
        dialog.cmdClose->click();
    });
    dialogs.next_answer(Answer::Yes);
    click_canvas({270, 170}, Qt::RightButton);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(designer->model().lines().empty());
    EXPECT_EQ(dialogs.shown().back().text, "The Connection has been removed successfully");
    image = canvas_image();
    EXPECT_EQ(image.pixelColor(middle.toPoint()), background);

    // Remove R1 itself.
    menu_chooser.choices = {"Remove Device"};
    dialogs.next_answer(Answer::Yes);
    click_canvas({70, 70}, Qt::RightButton);
    EXPECT_EQ(designer->model().devices().size(), 1u);
    image = canvas_image();
    EXPECT_EQ(image.pixelColor(75, 75), background);
}

TEST_F(DesignerWindow, EachMenuChoiceRunsItsHandlerOnce) {
    dialogs.next_text("R1");
    drag_palette("2501", {60, 60});
    dialogs.next_text("SW1");
    drag_palette("2950", {260, 60});
    script.seen.clear();

    // Configure Device on the switch: its management address, once; its
    // ports take none.
    menu_chooser.choices = {"Configure Device"};
    script.then([](QDialog& d) {
        auto& dialog = dynamic_cast<frmIpassign&>(d);
        EXPECT_EQ(dialog.Label4->text(), "SW1 IP Configuration");
        EXPECT_FALSE(dialog.List1->isEnabled());
        assign("10.0.0.5", "255.0.0.0")(dialog);
    });
    click_canvas({270, 70}, Qt::RightButton);
    EXPECT_EQ(menu_chooser.opened, QStringList{"Configure Device"});
    EXPECT_EQ(script.seen, QStringList{"frmIpassign"});
    for (const auto& row : designer->model().tables().interfaces("SW1")) {
        if (row.interfacetype != "FastEthernet1") {
            EXPECT_EQ(row.ipadd, "NA") << row.interfacetype;
        }
    }
    EXPECT_EQ(designer->model().tables().address_of("SW1", "FastEthernet1"), "10.0.0.5");

    // Configure Device on the router: one address dialog.
    script.seen.clear();
    menu_chooser.choices = {"Configure Device"};
    click_canvas({70, 70}, Qt::RightButton);
    EXPECT_EQ(script.seen, QStringList{"frmIpassign"});

    // Remove Device: one question, one removal, one report of it.
    dialogs.clear();
    menu_chooser.choices = {"Remove Device"};
    dialogs.next_answer(Answer::Yes);
    click_canvas({70, 70}, Qt::RightButton);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].title, "Confirm Remove Device");
    EXPECT_EQ(dialogs.shown()[0].icon, Icon::Question);
    EXPECT_EQ(dialogs.shown()[1].title, "Device Removal Success");
    EXPECT_EQ(dialogs.shown()[1].icon, Icon::None);
    ASSERT_EQ(designer->model().devices().size(), 1u);
    EXPECT_EQ(designer->model().devices()[0].host, "SW1");
    EXPECT_EQ(menu_chooser.opened.size(), 3);
}

TEST_F(DesignerWindow, RefusalsShowTheStopSign) {
    designer->mnufilesave->trigger();
    dialogs.next_text("R1");
    drag_palette("2501", {60, 60});
    dialogs.next_text("R1");
    drag_palette("2501", {260, 60});
    dialogs.next_text("default");
    drag_palette("2501", {460, 60});
    dialogs.next_text("PC1");
    drag_palette("PC", {60, 260});
    drag_palette("Serial", {70, 270});  // a PC has no serial interface
    std::vector<std::pair<std::string, Icon>> boxes;
    for (const auto& shown : dialogs.shown())
        if (shown.kind == "message") boxes.emplace_back(shown.text, shown.icon);
    EXPECT_EQ(boxes,
              (std::vector<std::pair<std::string, Icon>>{
                  {"No Network has been designed to save", Icon::Critical},
                  {"This hosname is already used,Please choose another name", Icon::Critical},
                  {"A device cannot be named \"default\": the exported settings keep each "
                   "setting's default value in a column of that name, beside one column per "
                   "device.\nPlease choose another name.",
                   Icon::Critical},
                  {"There are no free interfaces for this device", Icon::Critical},
              }));
}

// A host name is held to the length the console's hostname command takes,
// so the console can give every designed device its own name back: one
// character more is refused with the stop sign, saying the limit and the
// name's length, and the longest name is taken.
TEST_F(DesignerWindow, AHostNameLongerThanTheConsoleTakesIsRefused) {
    const std::string longest(40, 'R');
    dialogs.next_text(longest + "1");
    drag_palette("2501", {60, 60});
    dialogs.next_text(longest);
    drag_palette("2501", {60, 260});
    std::vector<std::pair<std::string, Icon>> boxes;
    for (const auto& shown : dialogs.shown())
        if (shown.kind == "message") boxes.emplace_back(shown.text, shown.icon);
    EXPECT_EQ(boxes, (std::vector<std::pair<std::string, Icon>>{
                         {"A host name has at most 40 characters, as the console's hostname "
                          "command takes it; this one has 41.\nPlease choose another name.",
                          Icon::Critical}}));
    ASSERT_EQ(designer->model().devices().size(), 1u);
    EXPECT_EQ(designer->model().devices()[0].host, longest);
}

TEST_F(DesignerWindow, DraggingAnIconMovesTheDeviceAndItsLine) {
    dialogs.next_text("R1");
    drag_palette("2501", {60, 60});
    dialogs.next_text("R2");
    drag_palette("2501", {260, 60});
    script.then(choose("Serial0"));
    drag_palette("Serial", {70, 70});
    script.then(choose("Serial0"));
    click_canvas({270, 70});
    // Pick R2 up and drag it down.
    QTest::mousePress(designer->picNetwork, Qt::LeftButton, {}, QPoint(270, 70));
    drop_at = {260, 260};
    move_over_canvas({275, 75}, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(designer->model().devices()[1].y, 260);
    EXPECT_DOUBLE_EQ(designer->model().lines()[0].y2, 270);
    EXPECT_EQ(designer->model().interaction(), Interaction::Idle);
    const QImage image = canvas_image();
    EXPECT_NE(image.pixelColor(275, 275), image.pixelColor(500, 400));
}

TEST_F(DesignerWindow, SlotAndPropertyDialogsShowTheirControls) {
    script.then([](QDialog& d) {
        auto& dialog = dynamic_cast<frmSlotSel&>(d);
        EXPECT_EQ(dialog.windowTitle(), "Slot Selection");
        // The two WAN slots; no slot whose card would make nothing, so no
        // legend for one.
        EXPECT_EQ(dialog.Label1[0]->text(), "WAN 1");
        EXPECT_EQ(dialog.Label1[1]->text(), "WAN 2");
        EXPECT_FALSE(dialog.Combo1[2]->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.Label2->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.Label3->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.Combo1[0]->currentText(), "(empty)");
        dialog.Combo1[0]->setCurrentIndex(dialog.Combo1[0]->findText("2 Serial"));
        dialog.Close->click();
    });
    dialogs.next_text("R1");
    drag_palette("2620", {60, 60});
    EXPECT_EQ(designer->model().tables().interfaces("R1").size(), 3u);
    // A double click on the router shows its interfaces.
    script.then([](QDialog& d) {
        auto& dialog = dynamic_cast<frmdevicestats&>(d);
        EXPECT_EQ(dialog.windowTitle(), "devicestats");
        EXPECT_EQ(dialog.lblDeviceName->text(), "R1(2620) Interface Configuration Details ");
        // A card's port as the router names it.
        EXPECT_EQ(dialog.lstInterfaces->item(1)->text(), "Serial0/0");
        EXPECT_EQ(dialog.lstConnections->item(0)->text(), "not connected");
        dialog.cmdClose->click();
    });
    // The window system sends a press and a release before the double click.
    QTest::mouseClick(designer->picNetwork, Qt::LeftButton, {}, QPoint(70, 70));
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(70, 70),
                      designer->picNetwork->mapToGlobal(QPointF(70, 70)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(designer->picNetwork, &twice);
    EXPECT_TRUE(script.done()) << script.seen.join(",").toStdString();
}

// Whatever the window's size, the palette and the description keep their
// width on the left and the drawing area takes all the rest, down to the
// window's bottom edge: nothing else lies beside or below it.  A device
// dropped anywhere in it, however near an edge, lies whole with its name
// in the part shown; made smaller again, the window still reaches every
// device.
// The designer's dialogs open centred over the designer, every button of
// theirs has an access key, and a picker's framed row is its chosen row: the
// keys reach the interface picker, which frames its first row, and Select
// and close takes that row.
TEST_F(DesignerWindow, DialogsOpenOverTheDesignerAndAPickersFramedRowIsChosen) {
    const auto centred = [this](QDialog& d) {
        EXPECT_TRUE(vexlab::test::centred_over(&d, designer));
        for (QPushButton* button : d.findChildren<QPushButton*>())
            EXPECT_TRUE(button->text().contains('&')) << button->text().toStdString();
    };
    dialogs.next_text("R1");
    script.then([&](QDialog& d) {
        centred(d);
        auto& dialog = dynamic_cast<frmIpassign&>(d);
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(dialog.List1, &focus);
        ASSERT_EQ(dialog.List1->currentRow(), 0);
        EXPECT_TRUE(dialog.List1->currentItem()->isSelected());
        EXPECT_EQ(dialog.Label4->text(), dialog.List1->item(0)->text());
        QTest::keyClick(dialog.List1, Qt::Key_Down);
        EXPECT_EQ(dialog.Label4->text(), dialog.List1->item(1)->text());
        dialog.cmdClose->click();
    });
    drag_palette("2501", {60, 60});
    QString select;
    script.then([&](QDialog& d) {
        centred(d);
        auto& dialog = dynamic_cast<frminterfaces&>(d);
        select = dialog.cmdSelect->text().remove('&');
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(dialog.lstFreeInterfaces, &focus);
        ASSERT_NE(dialog.lstFreeInterfaces->currentItem(), nullptr);
        EXPECT_TRUE(dialog.lstFreeInterfaces->currentItem()->isSelected());
        dialog.cmdSelect->click();
    });
    dialogs.clear();
    drag_palette("Serial", {70, 70});
    EXPECT_TRUE(script.done());
    EXPECT_EQ(designer->model().interaction(), Interaction::Connecting);
    EXPECT_TRUE(dialogs.shown().empty());  // no "Please Select the interface"

    // The help's steps name the button by its text.
    QFile file(VEXLAB_SOURCE_DIR "/resources/help/windows.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString help = QString::fromUtf8(file.readAll()).simplified();
    EXPECT_TRUE(help.contains("pick the port at this end and press <b>" + select + "</b>"))
        << select.toStdString();
}

// Remove Connection removes only a row the user highlighted: the row the
// list frames when the keys reach it is not chosen, Down chooses the next
// one, a Ctrl+click takes the choice away again, and after a removal the
// keys coming back to the list choose nothing.
TEST_F(DesignerWindow, RemoveConnectionRemovesOnlyTheRowTheUserChose) {
    place_two_routers_joined_twice();
    ASSERT_EQ(designer->model().lines().size(), 2u);

    menu_chooser.choices = {"Remove Connection"};
    script.then([](QDialog& d) {
        auto& dialog = dynamic_cast<frmRemcon&>(d);
        QListWidget* list = dialog.lstRemInt;
        const auto keys_reach_the_list = [list] {
            QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(list, &focus);
        };
        keys_reach_the_list();
        EXPECT_TRUE(list->selectedItems().isEmpty());
        EXPECT_FALSE(dialog.cmdRemove->isEnabled()) << "a row chosen when the keys came";
        QTest::keyClick(list, Qt::Key_Down);
        ASSERT_NE(list->currentItem(), nullptr);
        ASSERT_EQ(list->currentItem()->text(), "Serial1");
        EXPECT_TRUE(list->currentItem()->isSelected());
        EXPECT_TRUE(dialog.cmdRemove->isEnabled());
        const QPoint on_row = list->visualItemRect(list->currentItem()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, on_row);
        EXPECT_FALSE(dialog.cmdRemove->isEnabled()) << "Ctrl+click left the row chosen";
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, on_row);
        EXPECT_TRUE(dialog.cmdRemove->isEnabled());
        dialog.cmdRemove->click();
        EXPECT_EQ(list->count(), 1);
        keys_reach_the_list();
        EXPECT_TRUE(list->selectedItems().isEmpty());
        EXPECT_FALSE(dialog.cmdRemove->isEnabled()) << "a row chosen after a removal";
        dialog.cmdClose->click();
    });
    dialogs.next_answer(Answer::Yes);
    click_canvas({270, 170}, Qt::RightButton);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(dialogs.shown().back().text, "The Connection has been removed successfully");
    const auto removed = designer->model().tables().interface_row("R2", "Serial1");
    const auto kept = designer->model().tables().interface_row("R2", "Serial0");
    ASSERT_TRUE(removed && kept);
    EXPECT_EQ(removed->todevice, "UA");
    EXPECT_EQ(kept->todevice, "R1");
    EXPECT_EQ(designer->model().lines().size(), 1u);
}

// The canvas as the window last painted it on the screen, beside the canvas
// as the model draws it now: they differ while the window shows a drawing
// the model has left.
struct CanvasShown {
    QImage on_screen;
    QImage drawn;
};

CanvasShown canvas_shown(frmdesmain* designer) {
    QApplication::processEvents();
    QWidget* viewport = designer->picNetwork->parentWidget();
    const QRect part(viewport->mapTo(designer, QPoint(0, 0)), viewport->size());
    CanvasShown shown;
    shown.on_screen =
        designer->screen()
            ->grabWindow(designer->winId(), part.x(), part.y(), part.width(), part.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QRect seen(-designer->picNetwork->pos(), viewport->size());
    shown.drawn = designer->picNetwork->grab(seen).toImage().convertToFormat(QImage::Format_RGB32);
    return shown;
}

// Remove can be pressed only with a row of the list framed: not while no
// row is, nor after a removal, which leaves none framed.
// The removed line leaves the drawing at once, while the dialog stays open.
TEST_F(DesignerWindow, RemoveConnectionNeedsAFramedRowAndDropsTheLineAtOnce) {
    place_two_routers_joined_twice();
    ASSERT_EQ(designer->model().lines().size(), 2u);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(designer));
    const CanvasShown two_lines = canvas_shown(designer);
    ASSERT_EQ(two_lines.on_screen, two_lines.drawn);

    menu_chooser.choices = {"Remove Connection"};
    script.then([&](QDialog& d) {
        auto& dialog = dynamic_cast<frmRemcon&>(d);
        dialog.lstRemInt->setCurrentRow(-1);
        EXPECT_FALSE(dialog.cmdRemove->isEnabled()) << "Remove with no row framed";
        dialog.lstRemInt->setCurrentRow(1);
        EXPECT_TRUE(dialog.cmdRemove->isEnabled());
        dialog.cmdRemove->click();
        EXPECT_EQ(dialog.lstRemInt->count(), 1);
        EXPECT_EQ(dialog.lstRemInt->currentRow(), -1);
        EXPECT_FALSE(dialog.cmdRemove->isEnabled()) << "Remove with no row framed after a removal";
        EXPECT_EQ(designer->model().lines().size(), 1u);
        const CanvasShown one_line = canvas_shown(designer);
        EXPECT_NE(one_line.drawn, two_lines.drawn);
        EXPECT_EQ(one_line.on_screen, one_line.drawn) << "the removed line still shows";
        dialog.cmdClose->click();
    });
    dialogs.next_answer(Answer::Yes);
    click_canvas({270, 170}, Qt::RightButton);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(dialogs.shown().back().text, "The Connection has been removed successfully");
}

// With the part of the drawing area shown full, Return on a palette device
// places it in the rows below, and the area scrolls to show it whole.
TEST_F(DesignerWindow, AFullDrawingAreaScrollsToTheDeviceTheKeysPlaceBelow) {
    auto* area = designer->findChild<QScrollArea*>("drawing_area");
    ASSERT_NE(area, nullptr);
    const auto items = designer->treDevices->findItems("PC", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1);
    const auto& devices = designer->model().devices();
    const int shown_height = area->viewport()->height();
    bool below = false;
    for (int pressed = 1; pressed <= 200 && !below; ++pressed) {
        dialogs.next_text("P" + std::to_string(pressed));
        designer->treDevices->setCurrentItem(items.first());
        designer->treDevices->setFocus();
        QTest::keyClick(designer->treDevices, Qt::Key_Return);
        ASSERT_EQ(devices.size(), static_cast<std::size_t>(pressed)) << "a press placed nothing";
        below = devices.back().y + 30 > shown_height;
    }
    ASSERT_TRUE(below);
    QApplication::processEvents();
    QApplication::processEvents();
    const CanvasDevice& last = devices.back();
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    const QRect seen(
        QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()),
        area->viewport()->size());
    EXPECT_TRUE(seen.contains(QRectF(last.x, last.y, 30, 30).toAlignedRect()))
        << last.x << "," << last.y << " not in " << seen.y() << ".." << seen.bottom();
}

// Every device the keys place takes the next free spot of one grid, in the
// rows below the part first shown as in those rows, however far the area
// has scrolled to show the devices placed before it.
TEST_F(DesignerWindow, DevicesTheKeysPlaceStayOnOneGridAsTheAreaScrolls) {
    auto* area = designer->findChild<QScrollArea*>("drawing_area");
    ASSERT_NE(area, nullptr);
    const auto items = designer->treDevices->findItems("PC", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1);
    const auto& devices = designer->model().devices();
    const int shown_height = area->viewport()->height();
    int rows_below = 0;
    for (int pressed = 1; pressed <= 300 && rows_below < 3; ++pressed) {
        dialogs.next_text("P" + std::to_string(pressed));
        designer->treDevices->setCurrentItem(items.first());
        designer->treDevices->setFocus();
        QTest::keyClick(designer->treDevices, Qt::Key_Return);
        ASSERT_EQ(devices.size(), static_cast<std::size_t>(pressed)) << "a press placed nothing";
        // The area scrolls to the device before the next key comes.
        QApplication::processEvents();
        QApplication::processEvents();
        if (devices.back().y + 30 > shown_height && devices.back().x == devices.front().x)
            ++rows_below;
    }
    ASSERT_EQ(rows_below, 3);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    std::size_t columns = 0;
    while (columns < devices.size() && devices[columns].y == devices.front().y) ++columns;
    ASSERT_GE(columns, 2u);
    for (std::size_t k = 0; k < devices.size(); ++k) {
        const double x = devices.front().x + 80.0 * static_cast<double>(k % columns);
        const double y = devices.front().y + 80.0 * static_cast<double>(k / columns);
        EXPECT_TRUE(devices[k].x == x && devices[k].y == y)
            << devices[k].host << " at " << devices[k].x << "," << devices[k].y << ", not " << x
            << "," << y;
    }
}

// Tab leaves the description box, as Shift+Tab does; neither is typed.
TEST_F(DesignerWindow, TabAndShiftTabLeaveTheDescriptionBox) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(designer));
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        designer->Text1->setFocus();
        ASSERT_TRUE(designer->Text1->hasFocus());
        QTest::keyClick(designer->Text1, key);
        EXPECT_FALSE(designer->Text1->hasFocus());
        EXPECT_FALSE(designer->Text1->toPlainText().contains('\t'));
    }
}

// The palette works from the keyboard: Return or Space on a device places
// it at the next free spot of the part of the canvas shown, clear of every
// device there, after its host name; on a group or a connector the keys
// place nothing.
TEST_F(DesignerWindow, ReturnOrSpaceOnAPaletteDevicePlacesItAtTheNextFreeSpot) {
    auto* area = designer->findChild<QScrollArea*>("drawing_area");
    ASSERT_NE(area, nullptr);
    const auto press_on = [&](const QString& text, Qt::Key key) {
        const auto items =
            designer->treDevices->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        designer->treDevices->setCurrentItem(items.first());
        designer->treDevices->setFocus();
        QTest::keyClick(designer->treDevices, key);
    };
    const auto& devices = designer->model().devices();
    const std::pair<const char*, Qt::Key> placed[] = {
        {"2501", Qt::Key_Return}, {"2950", Qt::Key_Space},  {"PC", Qt::Key_Enter},
        {"2620", Qt::Key_Return}, {"1912", Qt::Key_Space},  {"2503", Qt::Key_Return},
        {"2610", Qt::Key_Space},  {"2501", Qt::Key_Return}, {"PC", Qt::Key_Space}};
    for (const auto& [item, key] : placed) {
        SCOPED_TRACE(item);
        const std::size_t before = devices.size();
        dialogs.next_text("D" + std::to_string(before + 1));
        press_on(item, key);
        ASSERT_EQ(devices.size(), before + 1);
        const CanvasDevice& device = devices.back();
        EXPECT_EQ(device.model, item);
        EXPECT_EQ(device.host, "D" + std::to_string(before + 1));
        // Whole in the part shown, and an icon's width and more from the others.
        EXPECT_GE(device.x, 0);
        EXPECT_GE(device.y, 0);
        EXPECT_LE(device.x + 30, area->viewport()->width());
        EXPECT_LE(device.y + 30, area->viewport()->height());
        for (std::size_t other = 0; other + 1 < devices.size(); ++other)
            EXPECT_TRUE(std::abs(devices[other].x - device.x) >= 60 ||
                        std::abs(devices[other].y - device.y) >= 60)
                << devices[other].host << " at " << devices[other].x << "," << devices[other].y
                << " and " << device.host << " at " << device.x << "," << device.y;
    }
    // Cancel in the Host Name box places nothing.
    const std::size_t count = devices.size();
    press_on("2501", Qt::Key_Return);
    EXPECT_EQ(devices.size(), count);
    // A group opens and closes; a connector waits for the mouse.
    dialogs.clear();
    press_on("Routers", Qt::Key_Return);
    press_on("Serial", Qt::Key_Space);
    EXPECT_EQ(devices.size(), count);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DesignerWindow, TheDrawingAreaFillsTheWindowAndEveryDropShowsWhole) {
    auto settle = [] { QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); };
    auto* area = designer->findChild<QScrollArea*>("drawing_area");
    ASSERT_NE(area, nullptr);
    const QSize own = designer->size();
    const int palette_width = designer->treDevices->width();
    int dropped = 0;
    for (const QSize size : {own, QSize(1200, 900)}) {
        SCOPED_TRACE(size.width());
        designer->resize(size);
        settle();
        ASSERT_EQ(designer->size(), size);
        EXPECT_EQ(designer->treDevices->width(), palette_width);
        EXPECT_EQ(designer->Text1->geometry().bottom(), designer->height() - 1);
        // Every point right of the description, along the bottom row and
        // the right-hand column, is the canvas.
        const int left = designer->Text1->geometry().right() + 1;
        for (int x = left; x < designer->width(); x += 7)
            EXPECT_EQ(designer->childAt(x, designer->height() - 1), designer->picNetwork) << x;
        for (int y = designer->Label1->geometry().bottom() + 1; y < designer->height(); y += 7)
            EXPECT_EQ(designer->childAt(designer->width() - 1, y), designer->picNetwork) << y;

        // Drops at the four corners of the part shown, one with a long name.
        const QSize shown = area->viewport()->size();
        const double right = shown.width() - 1;
        const double bottom = shown.height() - 1;
        const struct {
            const char* item;
            QPointF at;
            QString name;
        } drops[] = {
            {"2501", {right, bottom}, "Core-Router-Number-%1"},
            {"PC", {1, bottom}, "PC%1"},
            {"2950", {right, 1}, "SW%1"},
        };
        for (const auto& d : drops) {
            const QString name = d.name.arg(++dropped);
            dialogs.next_text(name.toStdString());
            drag_palette(d.item, d.at);
            const auto& devices = designer->model().devices();
            ASSERT_EQ(devices.back().host, name.toStdString());
            const Point text = canvas_text_size(devices.back().host);
            EXPECT_GE(devices.back().x, 0);
            EXPECT_GE(devices.back().y, 0);
            EXPECT_LE(devices.back().x + std::max(30.0, text.x), shown.width())
                << name.toStdString();
            EXPECT_LE(devices.back().y + 30 + text.y, shown.height()) << name.toStdString();
        }
    }
    // Back at its own size the canvas reaches beyond the part shown, to the
    // devices placed while the window was larger.
    designer->resize(own);
    settle();
    const auto& far = designer->model().devices().back();
    EXPECT_GE(designer->picNetwork->width(), far.x + 30);
    EXPECT_GT(designer->picNetwork->width(), area->viewport()->width());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    EXPECT_TRUE(designer->picNetwork->visibleRegion().boundingRect().contains(
        QPoint(static_cast<int>(far.x), static_cast<int>(far.y))));
}

// A device dropped at the bottom-right corner of the part shown makes the
// canvas reach past it, and the scroll bars that come cover part of the
// device: the view scrolls until its icon and name show whole.
TEST_F(DesignerWindow, TheViewScrollsToADeviceDroppedAtItsCorner) {
    auto* area = designer->findChild<QScrollArea*>("drawing_area");
    ASSERT_NE(area, nullptr);
    const QSize shown = area->viewport()->size();
    dialogs.next_text("Core-Router-Number-1");
    drag_palette("2501", {shown.width() - 1.0, shown.height() - 1.0});
    QApplication::processEvents();
    const auto& device = designer->model().devices().back();
    ASSERT_EQ(device.host, "Core-Router-Number-1");
    const Point name = canvas_text_size(device.host);
    const QRect whole =
        QRectF(device.x, device.y, std::max(30.0, name.x), 30 + name.y).toAlignedRect();
    const QRect visible(-designer->picNetwork->pos(), area->viewport()->size());
    EXPECT_TRUE(visible.contains(whole))
        << "device " << whole.x() << "," << whole.y() << " " << whole.width() << "x"
        << whole.height() << " shown " << visible.x() << "," << visible.y() << " "
        << visible.width() << "x" << visible.height();
}

TEST_F(DesignerWindow, ClosingWithADesignAsksAndCancelKeepsItOpen) {
    dialogs.next_text("R1");
    drag_palette("PC", {60, 60});
    dialogs.next_answer(Answer::Cancel);
    designer->close();
    EXPECT_TRUE(designer->isVisible());
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(dialogs.shown().back().text, "Do you want to save the netwotk");
    dialogs.next_answer(Answer::No);
    designer->close();
    EXPECT_FALSE(designer->isVisible());
    EXPECT_TRUE(main->isEnabled());
    // Opening again starts an empty design.
    main->mnuload->trigger();
    EXPECT_TRUE(designer->model().devices().empty());
    EXPECT_TRUE(designer->model().canvas().strokes().empty());
}

// The design of every connector kind, placed through the window's model.
class DesignerWindowFiles : public DesignerWindow {
protected:
    void build() {
        auto& model = designer->model();
        auto drop = [&](const char* item, double x, double y, const char* name) {
            dialogs.next_text(name);
            model.treDevices_MouseDown(std::string(item), false, MouseButton::Left);
            model.picNetwork_DragDrop({DropSource::Kind::Palette, item, -1}, x, y);
        };
        drop("2503", 40, 40, "R1");
        drop("2501", 240, 40, "R2");
        drop("PC", 240, 240, "PC1");
        script.then(choose("Serial0"));
        drag_palette("Serial", {55, 55});
        script.then(choose("Serial0"));
        click_canvas({255, 55});
        script.then(choose("Ethernet0"));
        drag_palette("Ethernet", {255, 255});
        script.then(choose("Ethernet0"));
        click_canvas({255, 55});
        script.then(choose("Serial1"));
        drag_palette("Frame Relay", {55, 55});
        script.then(choose("Serial1"));
        click_canvas({255, 55});
        ASSERT_TRUE(script.done());
        ASSERT_EQ(model.lines().size(), 3u);
    }
};

TEST_F(DesignerWindowFiles, SaveCloseAndOpenShowsTheSameCanvas) {
    build();
    QTest::mouseClick(designer->Text1->viewport(), Qt::LeftButton);
    QTest::keyClicks(designer->Text1, "Three devices");
    const QImage before = canvas_image();
    const std::string path = folder.file("net.dgm");
    dialogs.next_text(path);
    designer->mnufilesave->trigger();
    EXPECT_EQ(dialogs.shown().back().filter, "netmap(*.dgm)|*.dgm");
    // Close without saving again; the designer's tables are emptied.
    dialogs.next_answer(Answer::No);
    designer->close();
    ASSERT_FALSE(designer->isVisible());
    main->mnuload->trigger();
    EXPECT_NE(canvas_image(), before);
    dialogs.next_text(path);
    designer->mnufileopen->trigger();
    EXPECT_EQ(dialogs.shown().back().filter, "netmap(*.dgm)|*.dgm");
    EXPECT_EQ(canvas_image(), before);
    EXPECT_EQ(designer->Text1->toPlainText(), "Three devices");
    EXPECT_EQ(designer->model().router_counter(), 2);
}

// Closing asks whether to save whenever a network is on the drawing area,
// one saved a moment ago or opened from a file too, and the help says so.
TEST_F(DesignerWindowFiles, ClosingAsksWheneverANetworkIsShownAsTheHelpSays) {
    build();
    const std::string path = folder.file("net.dgm");
    dialogs.next_text(path);
    designer->mnufilesave->trigger();
    for (const char* when : {"just saved", "opened from a file"}) {
        SCOPED_TRACE(when);
        const std::size_t shown = dialogs.shown().size();
        dialogs.next_answer(Answer::No);
        designer->close();
        ASSERT_FALSE(designer->isVisible());
        ASSERT_EQ(dialogs.shown().size(), shown + 1);
        EXPECT_EQ(dialogs.shown().back().text, "Do you want to save the netwotk");
        main->mnuload->trigger();
        dialogs.next_text(path);
        designer->mnufileopen->trigger();
        ASSERT_FALSE(designer->model().devices().empty());
    }
    dialogs.next_answer(Answer::No);
    designer->close();

    QFile file(VEXLAB_SOURCE_DIR "/resources/help/windows.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString help = QString::fromUtf8(file.readAll()).simplified();
    const qsizetype start = help.indexOf("name=\"designer\"");
    ASSERT_GE(start, 0);
    help = help.mid(start, help.indexOf("<h2", start) - start);
    EXPECT_FALSE(help.contains("unsaved"));
    EXPECT_TRUE(
        help.contains("placed there or opened from a file, it asks whether to save the "
                      "network, even when it has been saved already"))
        << help.toStdString();
}

TEST_F(DesignerWindowFiles, ExportWritesABitmapPictureThatTheConsoleShows) {
    build();
    const std::string path = folder.file("lab.exp");
    dialogs.next_text(path);
    designer->mnuExpCon->trigger();
    EXPECT_EQ(dialogs.shown().back().filter, "export(*.exp)|*.exp");
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string picture_path = folder.file("lab.jpg");
    const std::string bytes = vexlab::test::read_file(picture_path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");  // a bitmap under the ".jpg" name
    // The picture shows what the canvas shows: icons, names, labels, lines.
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(QByteArray::fromStdString(bytes), "BMP"));
    const QImage canvas = canvas_image().convertToFormat(picture.format());
    EXPECT_EQ(picture.size(), canvas.size());
    EXPECT_EQ(picture, canvas);
    const QColor background = picture.pixelColor(500, 400);
    EXPECT_NE(picture.pixelColor(155, 55), background);  // the serial line
    EXPECT_NE(picture.pixelColor(50, 50), background);   // R1's icon

    // Close the designer and open the file in the network simulator.
    dialogs.next_answer(Answer::No);
    designer->close();
    main->mnuNetSim->trigger();
    auto* console = main->routsim();
    ASSERT_NE(console, nullptr);
    dialogs.next_text(path);
    console->cmdOpenExp->click();
    EXPECT_EQ(program->state().console.mode.prompt_text, "R1>");
    EXPECT_EQ(program->state().network.network_picture_path, picture_path);
    console->Command3->click();
    ASSERT_NE(console->netdgm(), nullptr);
    const QPixmap shown = console->netdgm()->Image1->pixmap();
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), picture.size());
}

}  // namespace

namespace {

// Whether any pixel of `box` in `picture` has the colour `colour`.
bool has_colour(const QImage& picture, const QRectF& box, const QColor& colour) {
    const QRect pixels = box.toAlignedRect().intersected(picture.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (picture.pixelColor(x, y) == colour) return true;
    return false;
}

// A host name and a label stand over the lines on the canvas's own ground:
// the line that crosses them is hidden behind them and goes on beyond
// them.  A text erased is gone for good: the line runs through its place.
TEST(CanvasPainting, NamesAndLabelsStandOverTheLinesThatCrossThem) {
    vexlab::test::TempDir folder;
    const CanvasIcons icons(folder.path().string());
    CanvasImage image;
    image.print(100, 100, "R1");
    image.print(160, 100, "S0");
    image.print(220, 100, "E0");
    image.erase_text(220, 100, "E0");
    const Point size = canvas_text_size("R1");
    const double middle = 100 + size.y / 2;
    const ConnectionLine line{40, middle, 300, middle, 0x0000FF};  // red
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(canvas_background());
    {
        QPainter painter(&picture);
        paint_canvas(painter, image, {line}, icons);
    }
    const QColor red(255, 0, 0);
    for (const auto& [x, text] : {std::pair{100.0, "R1"}, std::pair{160.0, "S0"}}) {
        SCOPED_TRACE(text);
        const Point box = canvas_text_size(text);
        EXPECT_FALSE(has_colour(picture, QRectF(x, 100, box.x, box.y), red));
    }
    EXPECT_TRUE(has_colour(picture, QRectF(50, middle - 1, 20, 3), red));
    EXPECT_TRUE(has_colour(picture, QRectF(220, middle - 1, canvas_text_size("E0").x, 3), red));
}

// In the designer, on the drawing area and in the exported picture alike,
// no coloured connection line runs through a host name or a label.
TEST_F(DesignerWindowFiles, NoLineRunsThroughANameOrALabel) {
    build();
    const std::string path = folder.file("lab.exp");
    dialogs.next_text(path);
    designer->mnuExpCon->trigger();
    QImage exported;
    ASSERT_TRUE(exported.load(QString::fromStdString(folder.file("lab.jpg")), "BMP"));
    const QImage canvas = canvas_image();
    const CanvasImage shown = designer->model().export_picture();
    int texts = 0;
    for (const CanvasStroke& stroke : shown.strokes()) {
        if (stroke.kind != CanvasStroke::Kind::Text) continue;
        ++texts;
        const Point size = canvas_text_size(stroke.text);
        const QRectF box(stroke.x, stroke.y, size.x, size.y);
        for (const ConnectionLine& line : designer->model().lines()) {
            const QColor colour = line_colour(line.colour);
            if (colour == QApplication::palette().color(QPalette::WindowText)) continue;
            SCOPED_TRACE(stroke.text + " against a line of colour " + colour.name().toStdString());
            EXPECT_FALSE(has_colour(canvas, box, colour));
            EXPECT_FALSE(has_colour(exported, box, colour));
        }
    }
    EXPECT_GE(texts, 3);
}

}  // namespace

#include "designer/ui/frmdesmain.h"

#include <QApplication>
#include <QBuffer>
#include <QDrag>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "designer/ui/canvas_painter.h"
#include "designer/ui/designer_canvas.h"
#include "designer/ui/designer_windows.h"
#include "platform/db_session.h"
#include "platform/ui/menu_items.h"
#include "platform/ui/shown_files.h"
#include "platform/user_dialogs.h"

namespace vexlab::designer {

namespace {

// Window places are designed in twips; 15 twips make a pixel at 96 dpi.
constexpr int twips(int value) {
    return value / 15;
}

// The drawing area at the window's own size: right of the palette, from
// under the caption down to the window's bottom edge.
const QSize kDrawingAreaSize(twips(8775), twips(7530 - 240));

// The text box shows line breaks as the window system does; the model keeps
// CR LF, as the files do.
QString shown_text(const std::string& text) {
    return QString::fromStdString(text).replace("\r\n", "\n");
}

std::string model_text(const QString& text) {
    QString copy = text;
    return copy.replace("\r\n", "\n").replace("\n", "\r\n").toStdString();
}

QCursor cursor_from(const std::string& path, Qt::CursorShape fallback) {
    const QPixmap picture = platform::picture_from_file(path);
    if (picture.isNull()) return QCursor(fallback);
    return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

// The pane captions, palette and description are in small Arial.
QFont small_arial() {
    QFont arial("Arial");
    arial.setPointSize(8);
    return arial;
}

}  // namespace

frmdesmain::frmdesmain(db::DatabaseSession& session, platform::UserDialogs& dialogs,
                       std::string program_folder)
    : dialogs_(dialogs, this), program_folder_(std::move(program_folder)) {
    setObjectName("frmdesmain");
    setWindowTitle("Network Map Designer");
    icons_ = std::make_unique<CanvasIcons>(program_folder_);
    host_ = std::make_unique<QtDialogHost>(this, [this](const std::exception& e) { report(e); });
    model_ = std::make_unique<DesignerModel>(session, dialogs_, *host_, program_folder_);
    run_drag = [](QDrag& drag) { return drag.exec(Qt::CopyAction | Qt::MoveAction); };

    // The palette and the description keep their width on the left; the
    // drawing area takes the rest of the window, down to its bottom edge.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    build_heading(*layout);
    auto* panes = new QHBoxLayout;
    panes->setSpacing(0);
    build_left_pane(*panes);
    build_drawing_area(*panes);
    layout->addLayout(panes, 1);
    model_->text_size = [](const std::string& text) { return canvas_text_size(text); };
    // A dialog that stays open (Remove Connection) changes the drawing under
    // it: the canvas shows the change at once.
    model_->drawing_changed = [this] {
        fit_canvas();
        picNetwork->update();
    };
    resize(minimumSizeHint());

    connect_canvas();
    build_menus();
    host_->popup = mnupopup;
    model_->render_picture = [this](const CanvasImage& image,
                                    const std::vector<ConnectionLine>& lines) {
        return picture_bytes(image, lines);
    };
}

// The menu bar, the line under it and the caption of the two panes.
void frmdesmain::build_heading(QVBoxLayout& layout) {
    const QFont arial = small_arial();
    menu_bar = new QMenuBar(this);
    layout.setMenuBar(menu_bar);
    Line2 = new QFrame(this);
    Line2->setObjectName("Line2");
    Line2->setFixedHeight(1);
    Line2->setAutoFillBackground(true);
    QPalette highlight = Line2->palette();
    highlight.setColor(QPalette::Window, highlight.color(QPalette::Highlight));
    Line2->setPalette(highlight);
    layout.addWidget(Line2);

    Label1 = new QLabel("Devices And Connectors:              Network Design Area:", this);
    Label1->setObjectName("Label1");
    Label1->setFont(arial);
    Label1->setFixedHeight(twips(255));
    layout.addWidget(Label1);
}

// The palette of devices and connectors over the network's description.
void frmdesmain::build_left_pane(QHBoxLayout& panes) {
    const QFont arial = small_arial();
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    treDevices = new QTreeWidget(this);
    treDevices->setObjectName("treDevices");
    treDevices->setFont(arial);
    treDevices->setHeaderHidden(true);
    treDevices->setFixedWidth(twips(3135));
    treDevices->setMinimumHeight(twips(3135));
    treDevices->viewport()->installEventFilter(this);
    treDevices->installEventFilter(this);
    // The palette takes most of the height the window gains, until it
    // shows every item.
    left->addWidget(treDevices, 2);
    Label2 = new QLabel("Network Description:", this);
    Label2->setObjectName("Label2");
    Label2->setFont(arial);
    Label2->setFixedSize(twips(3135), twips(255));
    left->addWidget(Label2);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    Text1->setFont(arial);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setFixedWidth(twips(3135));
    Text1->setMinimumHeight(twips(2895));
    // Tab leaves the box, as Shift+Tab does; the description is typed
    // without tab characters.
    Text1->setTabChangesFocus(true);
    Text1->viewport()->installEventFilter(this);
    left->addWidget(Text1, 1);
    panes.addLayout(left);
}

void frmdesmain::build_drawing_area(QHBoxLayout& panes) {
    // The canvas covers the whole area shown, and grows beyond it (with
    // scroll bars) only where the drawing reaches further, as after the
    // window was made smaller.
    picNetwork = new DesignerCanvas(*model_, *icons_, this);
    drawing_area_ = new QScrollArea(this);
    drawing_area_->setObjectName("drawing_area");
    drawing_area_->setFrameShape(QFrame::NoFrame);
    drawing_area_->setMinimumSize(kDrawingAreaSize);
    drawing_area_->setWidget(picNetwork);
    drawing_area_->viewport()->installEventFilter(this);
    for (QScrollBar* bar :
         {drawing_area_->horizontalScrollBar(), drawing_area_->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &frmdesmain::tell_drawing_area);
    panes.addWidget(drawing_area_, 1);
}

// The description box and the canvas tell the model what the user does.
void frmdesmain::connect_canvas() {
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] {
        if (!updating_text_) model_->Text1_Change(model_text(Text1->toPlainText()));
    });
    picNetwork->on_mouse_down = [this](MouseButton b, double x, double y) {
        picNetwork_MouseDown(b, x, y);
    };
    picNetwork->on_mouse_move = [this](MouseButton b, double x, double y) {
        return picNetwork_MouseMove(b, x, y);
    };
    picNetwork->on_mouse_up = [this] { picNetwork_MouseUp(); };
    picNetwork->on_double_click = [this] { picNetwork_DblClick(); };
    picNetwork->on_drop = [this](const DropSource& source, double x, double y) {
        pending_drop_ = std::make_tuple(source, x, y);
        // A drop that ends no drag of this window (the window system can
        // deliver it after the drag has returned) is finished once the event
        // that brought it is done.
        if (!dragging_)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (pending_drop_) finish_drop();
                },
                Qt::QueuedConnection);
    };
    picNetwork->on_start_drag = [this](int row) {
        const auto& devices = model_->devices();
        QPixmap picture;
        if (row >= 0 && row < static_cast<int>(devices.size()))
            if (auto group = model_group(devices[row].model)) picture = icons_->icon(*group);
        start_drag({DropSource::Kind::Device, {}, row}, picture);
    };
}

// The exported picture: the canvas drawn afresh, lines included, as a
// bitmap of the drawing area's size at the window's own size, or larger
// where the drawing reaches further (however large the window was made).
std::string frmdesmain::picture_bytes(const CanvasImage& image,
                                      const std::vector<ConnectionLine>& lines) const {
    const QSize size = painted_size(image, lines).expandedTo(kDrawingAreaSize);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(canvas_background());
    {
        QPainter painter(&picture);
        paint_canvas(painter, image, lines, *icons_);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP")) throw std::runtime_error("The picture could not be drawn.");
    return bytes.toStdString();
}

// The child widgets outlive the model by a moment (the base class deletes
// them): nothing they send may reach it then.
frmdesmain::~frmdesmain() {
    Text1->disconnect(this);
    picNetwork->on_mouse_down = nullptr;
    picNetwork->on_mouse_move = nullptr;
    picNetwork->on_mouse_up = nullptr;
    picNetwork->on_double_click = nullptr;
    picNetwork->on_drop = nullptr;
    picNetwork->on_start_drag = nullptr;
    delete picNetwork;
    picNetwork = nullptr;
}

void frmdesmain::build_menus() {
    mnuFile = menu_bar->addMenu("&File");
    mnuFile->setObjectName("mnuFile");
    mnufileopen = platform::add_named_item(mnuFile, "mnufileopen", "&Open Config File");
    mnufilesave = platform::add_named_item(mnuFile, "mnufilesave", "&Save Configuaration");
    mnuExpCon = platform::add_named_item(mnuFile, "mnuExpCon", "&Export Configuration");
    mnuEx = mnuFile->addSeparator();
    mnuEx->setObjectName("mnuEx");
    mnuExit = platform::add_named_item(mnuFile, "mnuExit", "E&xit");
    mnutools = menu_bar->addMenu("&Tools");
    mnutools->setObjectName("mnutools");
    mndDrLine = platform::add_named_item(mnutools, "mndDrLine", "Draw &Line");
    mnutools->menuAction()->setVisible(false);
    mnupopup = menu_bar->addMenu("popupmenu");
    mnupopup->setObjectName("mnupopup");
    mnucondev = platform::add_named_item(mnupopup, "mnucondev", "&Configure Device");
    mnudevprop = platform::add_named_item(mnupopup, "mnudevprop", "Device &Properties");
    mnuremcon = platform::add_named_item(mnupopup, "mnuremcon", "Remove C&onnection");
    mnuremdev = platform::add_named_item(mnupopup, "mnuremdev", "Remove &Device");
    mnupopup->menuAction()->setVisible(false);

    connect(mnufileopen, &QAction::triggered, this, &frmdesmain::mnufileopen_Click);
    connect(mnufilesave, &QAction::triggered, this, &frmdesmain::mnufilesave_Click);
    connect(mnuExpCon, &QAction::triggered, this, &frmdesmain::mnuExpCon_Click);
    connect(mnuExit, &QAction::triggered, this, &frmdesmain::mnuExit_Click);
    connect(mndDrLine, &QAction::triggered, this, &frmdesmain::mndDrLine_Click);
    connect(mnucondev, &QAction::triggered, this, &frmdesmain::mnucondev_Click);
    connect(mnudevprop, &QAction::triggered, this, &frmdesmain::mnudevprop_Click);
    connect(mnuremcon, &QAction::triggered, this, &frmdesmain::mnuremcon_Click);
    connect(mnuremdev, &QAction::triggered, this, &frmdesmain::mnuremdev_Click);
}

void frmdesmain::build_palette() {
    treDevices->clear();
    const auto& images = palette_images();
    std::vector<QTreeWidgetItem*> groups;
    for (const auto& group : designer::palette()) {
        auto* item =
            new QTreeWidgetItem(treDevices, QStringList{QString::fromStdString(group.caption)});
        const std::string path = program_folder_ + "/" + images[group.image - 1];
        item->setIcon(0, platform::icon_from_file(path));
        groups.push_back(item);
    }
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const auto& text : designer::palette()[g].items) {
            auto* item = new QTreeWidgetItem(groups[g], QStringList{QString::fromStdString(text)});
            item->setIcon(0, groups[g]->icon(0));
        }
    treDevices->setCurrentItem(nullptr);
    treDevices->clearSelection();
}

void frmdesmain::Form_Load() {
    build_palette();
    act([this] { model_->form_load(); });
}

void frmdesmain::report(const std::exception& error) {
    dialogs_.message(kProgramTitle,
                     "The designer could not complete this.\n\n" + db::failure_text_for_user(error),
                     platform::Icon::Critical);
}

void frmdesmain::act(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        report(error);
    }
    refresh();
}

void frmdesmain::refresh() {
    if (model_->description_revision() != shown_description_revision_) {
        shown_description_revision_ = model_->description_revision();
        updating_text_ = true;
        Text1->setPlainText(shown_text(model_->description()));
        updating_text_ = false;
    }
    switch (model_->canvas_pointer()) {
        case Pointer::Default:
            picNetwork->unsetCursor();
            break;
        case Pointer::DeviceIcon:
            picNetwork->setCursor(
                cursor_from(program_folder_ + "/" + std::string(icon_file(model_->pointer_icon())),
                            Qt::ClosedHandCursor));
            break;
        case Pointer::Cross:
            picNetwork->setCursor(cursor_from(program_folder_ + "/Cross03.cur", Qt::CrossCursor));
            break;
    }
    if (model_->pen_pointer())
        setCursor(cursor_from(program_folder_ + "/Pen03.ico", Qt::CrossCursor));
    else
        unsetCursor();
    fit_canvas();
    picNetwork->update();
}

void frmdesmain::fit_canvas() {
    const QSize shown = drawing_area_->viewport()->size();
    const QSize size = painted_size(model_->canvas(), model_->lines()).expandedTo(shown);
    if (picNetwork->size() != size) picNetwork->resize(size);
    tell_drawing_area();
}

void frmdesmain::tell_drawing_area() {
    const QSize shown = drawing_area_->viewport()->size();
    model_->set_drawing_area({static_cast<double>(drawing_area_->horizontalScrollBar()->value()),
                              static_cast<double>(drawing_area_->verticalScrollBar()->value()),
                              static_cast<double>(shown.width()),
                              static_cast<double>(shown.height())});
}

bool frmdesmain::query_unload() {
    bool close = false;
    act([&] { close = model_->query_unload(); });
    return close;
}

// -------------------------------------------------------------------- menus

void frmdesmain::mnufileopen_Click() {
    act([this] { model_->mnufileopen_Click(); });
}
void frmdesmain::mnufilesave_Click() {
    act([this] { model_->mnufilesave_Click(); });
}
void frmdesmain::mnuExpCon_Click() {
    act([this] { model_->mnuExpCon_Click(); });
}
void frmdesmain::mnuExit_Click() {
    close();
}
void frmdesmain::mndDrLine_Click() {
    act([this] { model_->mndDrLine_Click(); });
}
void frmdesmain::mnucondev_Click() {
    act([this] { model_->mnucondev_Click(); });
}
void frmdesmain::mnudevprop_Click() {
    act([this] { model_->mnudevprop_Click(); });
}
void frmdesmain::mnuremcon_Click() {
    act([this] { model_->mnuremcon_Click(); });
}
void frmdesmain::mnuremdev_Click() {
    act([this] { model_->mnuremdev_Click(); });
}

void frmdesmain::Text1_Click() {
    act([this] { model_->Text1_Click(); });
}

// ------------------------------------------------------------------ palette

void frmdesmain::treDevices_MouseDown(QTreeWidgetItem* item, Qt::MouseButton button) {
    std::optional<std::string> text;
    if (item) text = item->text(0).toStdString();
    const bool drag =
        model_->treDevices_MouseDown(text, item && !item->parent(), mouse_button(button));
    if (item) treDevices->setCurrentItem(item);
    if (drag)
        start_drag({DropSource::Kind::Palette, *text, -1}, item->icon(0).pixmap(QSize(32, 32)));
}

void frmdesmain::treDevices_KeyPlace(QTreeWidgetItem* item) {
    const std::size_t placed = model_->devices().size();
    act([&] { model_->treDevices_KeyPlace(item->text(0).toStdString()); });
    if (model_->devices().size() > placed)
        scroll_to_device(static_cast<int>(model_->devices().size()) - 1);
}

void frmdesmain::start_drag(const DropSource& source, const QPixmap& picture) {
    auto* drag = new QDrag(this);
    drag->setMimeData(drag_data(source));
    if (!picture.isNull()) drag->setPixmap(picture);
    pending_drop_.reset();
    dragging_ = true;
    run_drag(*drag);
    dragging_ = false;
    drag->deleteLater();
    // The drop waited for the drag to end: its dialogs must not open inside
    // the drag.
    if (pending_drop_) {
        finish_drop();
    } else if (source.kind == DropSource::Kind::Device) {
        act([this] { model_->drag_abandoned(); });
    }
}

void frmdesmain::finish_drop() {
    const auto [source, x, y] = *pending_drop_;
    pending_drop_.reset();
    picNetwork_DragDrop(source, x, y);
}

bool frmdesmain::eventFilter(QObject* watched, QEvent* event) {
    if (drawing_area_ && watched == drawing_area_->viewport() && event->type() == QEvent::Resize) {
        fit_canvas();
    } else if (watched == treDevices && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool places = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        QTreeWidgetItem* item = treDevices->currentItem();
        // A group's keys stay the tree's own (opening and closing it).
        if (places && item && item->parent()) {
            treDevices_KeyPlace(item);
            return true;
        }
    } else if (watched == treDevices->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        treDevices_MouseDown(treDevices->itemAt(mouse->position().toPoint()), mouse->button());
    } else if (watched == Text1->viewport() && event->type() == QEvent::MouseButtonPress) {
        Text1_Click();
    }
    return FormWindow::eventFilter(watched, event);
}

// ------------------------------------------------------------------- canvas

void frmdesmain::picNetwork_MouseDown(MouseButton button, double x, double y) {
    act([&] { model_->picNetwork_MouseDown(button, x, y); });
}

std::optional<int> frmdesmain::picNetwork_MouseMove(MouseButton button, double x, double y) {
    std::optional<int> drag;
    act([&] { drag = model_->picNetwork_MouseMove(button, x, y); });
    return drag;
}

void frmdesmain::picNetwork_MouseUp() {
    act([this] { model_->picNetwork_MouseUp(); });
}

void frmdesmain::picNetwork_DblClick() {
    act([this] { model_->picNetwork_DblClick(); });
}

void frmdesmain::picNetwork_DragDrop(const DropSource& source, double x, double y) {
    const std::size_t placed = model_->devices().size();
    std::optional<Point> moved_from;
    const bool own_device = source.kind == DropSource::Kind::Device && source.device_row >= 0 &&
                            source.device_row < static_cast<int>(placed);
    if (own_device) {
        const CanvasDevice& device = model_->devices()[source.device_row];
        moved_from = Point{device.x, device.y};
    }
    act([&] { model_->picNetwork_DragDrop(source, x, y); });
    const auto& devices = model_->devices();
    if (devices.size() > placed) {
        scroll_to_device(static_cast<int>(devices.size()) - 1);
    } else if (moved_from && source.device_row < static_cast<int>(devices.size())) {
        const CanvasDevice& device = devices[source.device_row];
        if (moved_from->x != device.x || moved_from->y != device.y)
            scroll_to_device(source.device_row);
    }
}

// A device placed at the edge of the part shown can make the canvas grow
// past it; the scroll bars that come then cover part of the device, so the
// view follows the device until its icon and name show whole.  The scroll
// area shows its scroll bars once the current event is done, and the view
// is scrolled after that.
void frmdesmain::scroll_to_device(int row) {
    QMetaObject::invokeMethod(
        this,
        [this, row] {
            const auto& devices = model_->devices();
            if (row < 0 || row >= static_cast<int>(devices.size())) return;
            const CanvasDevice& device = devices[static_cast<std::size_t>(row)];
            const Point name = canvas_text_size(device.host);
            const QRect whole =
                QRectF(device.x, device.y, std::max(kIconSize, name.x), kIconSize + name.y)
                    .toAlignedRect();
            drawing_area_->ensureVisible(whole.center().x(), whole.center().y(),
                                         whole.width() / 2 + 1, whole.height() / 2 + 1);
        },
        Qt::QueuedConnection);
}

}  // namespace vexlab::designer

#include "platform/ui/qt_user_dialogs.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QShowEvent>
#include <algorithm>
#include <utility>

#include "platform/file_filter.h"
#include "platform/ui/room_to_show.h"

namespace vexlab::platform {

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

QMessageBox::Icon qt_icon(Icon icon) {
    switch (icon) {
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Qt centres a box over its parent by a title bar it guesses, a title
// bar's height off on some window managers.  Once the box has its size (in
// its show event, before it is on the screen) it is centred over its
// parent's window by the frames the window manager draws.
template <class Box>
class Centred : public Box {
public:
    using Box::Box;

protected:
    void showEvent(QShowEvent* event) override {
        Box::showEvent(event);
        if (QWidget* parent = this->parentWidget()) centre_over(this, parent);
    }
};

// A box sizes itself to its text and buttons each time it is shown, as
// narrow as they let it be ("your time up" gives about 120 pixels), which
// cuts its title short: a strut across its layout keeps it as wide as the
// title needs.
void keep_title_whole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const QMargins margins = grid->contentsMargins();
    const int wanted = width_for_title(&box) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The box is built by hand because QMessageBox's static helpers each fix
// their own icon.
QMessageBox::StandardButton ask(QWidget* parent, Icon icon, const std::string& title,
                                const std::string& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton default_button) {
    Centred<QMessageBox> box(qt_icon(icon), q(title), q(text), buttons, parent);
    // A message may quote a name or a file's line: it is shown as it stands.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(default_button);
    // Every button has an access key (Yes and No have theirs already).
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) cancel->setText("&Cancel");
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setText("&OK");
    keep_title_whole(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

constexpr const char* kQuotedFileName =
    "A file name with double quotes (\") cannot be typed here: this dialog reads quoted names as "
    "a list of several files.\nPlease type the name without double quotes.";

// Qt's own file dialog reads double quotes in a typed name as a list of
// names and keeps the first quoted one ("my \"cfg\"; x.con" would be saved
// as "cfg"): such a name is refused before the dialog reads it, and the
// dialog stays open for another.  A dialog of the window system has no such
// box and answers what was typed.
class SaveDialog : public Centred<QFileDialog> {
public:
    using Centred<QFileDialog>::Centred;

    void accept() override {
        const auto* typed = findChild<QLineEdit*>("fileNameEdit");
        if (typed && typed->isVisible() && typed->text().contains('"')) {
            ask(this, Icon::Critical, windowTitle().toStdString(), kQuotedFileName, QMessageBox::Ok,
                QMessageBox::Ok);
            return;
        }
        QFileDialog::accept();
    }
};

// Qt's own open dialog takes a typed name as it stands: "h2cfg" is not
// found while it lists "h2cfg.con".  This one opens, for a name typed
// without an extension, the file of the chosen kind's extension when that
// is the one there; it lets any name be typed and says itself when no file
// has it.
class OpenDialog : public Centred<QFileDialog> {
public:
    OpenDialog(QWidget* parent, const std::string& title, const std::string& folder,
               std::string filter)
        : Centred<QFileDialog>(parent, q(title), q(folder), q(qt_name_filters(filter))),
          filter_(std::move(filter)) {
        setAcceptMode(QFileDialog::AcceptOpen);
        // Any name may be typed; accept() finds its file.
        setFileMode(QFileDialog::AnyFile);
        connect(this, &QFileDialog::filterSelected, this, [this](const QString& chosen) {
            kind_ = static_cast<std::size_t>(std::max<qsizetype>(0, nameFilters().indexOf(chosen)));
        });
    }

    // The file the dialog answers.
    std::optional<std::string> answer() const {
        const QStringList names = selectedFiles();
        if (names.isEmpty() || names.front().isEmpty()) return std::nullopt;
        return with_existing_extension(names.front().toStdString(), filter_, kind_);
    }

    void accept() override {
        auto* typed = findChild<QLineEdit*>("fileNameEdit");
        const QStringList names = selectedFiles();
        if (!typed || !typed->isVisible() || typed->text().isEmpty() || names.isEmpty())
            return QFileDialog::accept();
        const std::string name = names.front().toStdString();
        const std::string answered = with_existing_extension(name, filter_, kind_);
        const QFileInfo file(q(answered));
        if (!file.exists()) {
            ask(this, Icon::Exclamation, windowTitle().toStdString(),
                QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was "
                                "given.")
                    .arg(file.fileName())
                    .toStdString(),
                QMessageBox::Ok, QMessageBox::Ok);
            return;
        }
        if (answered != name) typed->setText(typed->text() + q(answered.substr(name.size())));
        QFileDialog::accept();
    }

private:
    std::string filter_;
    std::size_t kind_ = 0;
};

}  // namespace

void QtUserDialogs::message(const std::string& title, const std::string& text, Icon icon) {
    ask(parent_, icon, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

Answer QtUserDialogs::question(const std::string& title, const std::string& text, bool with_cancel,
                               Icon icon) {
    auto buttons = QMessageBox::Yes | QMessageBox::No;
    if (with_cancel) buttons |= QMessageBox::Cancel;
    switch (ask(parent_, icon, title, text, buttons, QMessageBox::Yes)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

Answer QtUserDialogs::ok_cancel(const std::string& title, const std::string& text, Icon icon) {
    const auto button =
        ask(parent_, icon, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    return button == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

std::optional<std::string> QtUserDialogs::input(const std::string& title, const std::string& prompt,
                                                const std::string& initial) {
    Centred<QInputDialog> box(parent_);
    box.setWindowTitle(q(title));
    box.setLabelText(q(prompt));
    box.setInputMode(QInputDialog::TextInput);
    box.setTextEchoMode(QLineEdit::Normal);
    box.setTextValue(q(initial));
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.textValue().toStdString();
}

std::optional<std::string> QtUserDialogs::open_file_name(const std::string& title,
                                                         const std::string& folder,
                                                         const std::string& filter) {
    OpenDialog dialog(parent_, title, folder, filter);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.answer();
}

std::optional<std::string> QtUserDialogs::save_file_name(const std::string& title,
                                                         const std::string& folder,
                                                         const std::string& filter) {
    SaveDialog dialog(parent_, q(title), q(folder), q(qt_name_filters(filter)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the chosen kind's extension itself, so that it asks
    // before replacing the file the name will really be.
    std::size_t kind = 0;
    dialog.setDefaultSuffix(q(default_extension(filter, kind)));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
        kind =
            static_cast<std::size_t>(std::max<qsizetype>(0, dialog.nameFilters().indexOf(chosen)));
        dialog.setDefaultSuffix(q(default_extension(filter, kind)));
    });
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList names = dialog.selectedFiles();
    if (names.isEmpty() || names.front().isEmpty()) return std::nullopt;
    return with_default_extension(names.front().toStdString(), filter, kind);
}

}  // namespace vexlab::platform

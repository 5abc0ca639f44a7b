/*
 * Supplies the base of every administrator window and the helpers that build their controls, grids
 * and layouts. A window reaches the edit state, the store and the app through area_, and moves on
 * by having the area show the next window and then calling leave(), which closes it with leaving_
 * set so form_unload does not take the way back too. Text passes from the lab tables to the
 * controls through qs and back through stored. Grids take their columns from a format text in
 * set_grid_format and their rows from add_grid_row; grid_indexes reads column 0 back so
 * listed_index can match a typed index.
 */
#include "labcontent/ui/admin_window.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "labcontent/typed_prompt.h"
#include "labcontent/ui/admin_area.h"
#include "labs/lab_run.h"
#include "platform/text.h"
#include "platform/ui/plain_text.h"
#include "platform/ui/shown_files.h"
#include "platform/user_dialogs.h"
#include "state/app_state.h"

namespace vexlab::labcontent {

// The dialogs are built over this window, so its questions and messages stand over it rather than
// over the opener. Picture1 starts empty; show_logo fills it each time a window loads.
AdminWindow::AdminWindow(AdminArea& area, const char* name, const char* caption)
    : area_(area), dialogs_(area.dialogs(), this) {
    setObjectName(name);
    setWindowTitle(caption);
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
}

// Back runs first, so the window the way back leads to is already shown when this one closes;
// leave then keeps the close from running Back a second time.
void AdminWindow::back_clicked() {
    Back();
    leave();
}

// leaving_ is true only for the length of this close, so an unload it causes skips Back; it is
// reset at once, so a later close from the frame box takes the way back again.
void AdminWindow::leave() {
    leaving_ = true;
    close();
    leaving_ = false;
}

// The frame's close box goes the window's way back, so no window of the
// area is ever left without a way out.
void AdminWindow::form_unload() {
    if (!leaving_) Back();
}

// The logo path is read from the app state at every call, so each load shows the current one.
void AdminWindow::show_logo() {
    Picture1->setPixmap(platform::picture_from_file(area_.app().logo_picture_path));
}

void AdminWindow::message(const std::string& text, platform::Icon icon) {
    dialogs_.message(labs::kProgramTitle, text, icon);
}

// The click runs back_clicked: the window's Back, then leave.
QPushButton* AdminWindow::back_button(const char* name, const QString& caption) {
    QPushButton* button = make_button(this, name, caption);
    connect(button, &QPushButton::clicked, this, &AdminWindow::back_clicked);
    return button;
}

// Names go in the store's order; refill_combo leaves nothing chosen, so the box shows "sublabs"
// until the administrator picks one.
void AdminWindow::show_sublabs(QComboBox* combo) {
    std::vector<std::string> names;
    for (const auto& s : area_.store().sublabs()) names.push_back(s.name);
    refill_combo(combo, names, "sublabs");
}

// The typed text must equal a column-0 text exactly: with rows listing "1", "2" and "5", typing
// "5" gives 5, while "3", " 5" or an empty box gives the message. An empty box is refused before
// the search, so a row whose index cell is empty never matches. Only a listed text reaches stoi,
// and the show_* helpers list indexes written by std::to_string.
std::optional<int> AdminWindow::listed_index(QLineEdit* box, const QTableWidget* grid) {
    const std::string typed = box->text().toStdString();
    const auto listed = grid_indexes(grid);
    if (typed.empty() || std::find(listed.begin(), listed.end(), typed) == listed.end()) {
        message("please select the appropriate index", platform::Icon::None);
        box->clear();
        box->setFocus();
        return std::nullopt;
    }
    return std::stoi(typed);
}

// The prompts are checked in order, command prompt first; the first one stored_prompt cannot turn
// into the tables' form stops the check, names its box's caption in the message and takes the
// focus, so the response prompt is not looked at until the command prompt passes.
std::optional<CommandTexts> AdminWindow::command_to_store(const QLineEdit* command,
                                                          const QPlainTextEdit* response,
                                                          QLineEdit* command_prompt,
                                                          QLineEdit* response_prompt) {
    CommandTexts texts = typed_command(command, response, command_prompt, response_prompt);
    // Each entry ties a prompt inside texts to its box and to the caption the message names, so
    // the loop can replace the prompt in place.
    const std::pair<std::string*, std::pair<QLineEdit*, const char*>> prompts[] = {
        {&texts.comprompt, {command_prompt, "Command Prompt"}},
        {&texts.resprompt, {response_prompt, "Response Prompt"}}};
    for (const auto& [prompt, box] : prompts) {
        const auto kept = stored_prompt(*prompt);
        if (!kept) {
            message(unreadable_prompt(box.second, *prompt), platform::Icon::None);
            box.first->setFocus();
            return std::nullopt;
        }
        *prompt = *kept;
    }
    return texts;
}

// Table text ends its lines in CR LF; Qt controls break lines at LF, so each pair becomes one LF:
// "a\r\nb" shows as two lines "a" and "b". A lone CR stays as it is.
QString qs(const std::string& text) {
    return QString::fromStdString(text).replace("\r\n", "\n");
}

// Pairs are collapsed first so they are not doubled: "a\r\nb\nc" becomes "a\nb\nc" and then
// "a\r\nb\r\nc".
std::string stored(const QString& text) {
    QString crlf = text;
    crlf.replace("\r\n", "\n").replace('\n', "\r\n");
    return crlf.toStdString();
}

// The windows' labels show names the administrator typed: as they stand.
QLabel* make_label(QWidget* parent, const char* name, const QString& text) {
    auto* label = platform::plain(new QLabel(text, parent));
    label->setObjectName(name);
    return label;
}

QPushButton* make_button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QLineEdit* make_line_edit(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QPlainTextEdit* make_text_box(QWidget* parent, const char* name) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    // Tab goes on to the next control, as Shift+Tab goes back; no text of
    // the lab tables holds a tab character.
    box->setTabChangesFocus(true);
    return box;
}

// Only the response is a multi-line box, so only it goes through stored; the command and both
// prompts are taken as typed, and command_to_store converts the prompts afterwards.
CommandTexts typed_command(const QLineEdit* command, const QPlainTextEdit* response,
                           const QLineEdit* command_prompt, const QLineEdit* response_prompt) {
    return {command->text().toStdString(), stored(response->toPlainText()),
            command_prompt->text().toStdString(), response_prompt->text().toStdString()};
}

// NoInsert keeps typed text from being added to the list when Enter is pressed in an editable box.
// The final refill with no items shows `initial` from the start.
QComboBox* make_combo(QWidget* parent, const char* name, const QString& initial, bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(200);
    // A box to choose from shows its first text as it shows a choice: in the
    // placeholder's usual grey it would look like a box that cannot be used.
    QPalette palette = combo->palette();
    palette.setColor(QPalette::PlaceholderText, palette.color(QPalette::ButtonText));
    combo->setPalette(palette);
    refill_combo(combo, {}, initial);
    return combo;
}

// With no current index, a fixed box shows `initial` as its placeholder; an editable one holds
// `initial` as real edit text, so its currentText() returns `initial` until something else is
// typed or chosen, which is why callers check for that text.
void refill_combo(QComboBox* combo, const std::vector<std::string>& items, const QString& initial) {
    combo->clear();
    for (const auto& item : items) combo->addItem(qs(item));
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->setEditText(initial);
    else
        combo->setPlaceholderText(initial);
}

// For the format "<index|<Instruction" followed by 141 blanks, the grid gets two columns headed
// "index" and "Instruction": one leading "<" is dropped from each heading and the blanks are
// trimmed away. clear() removes items and headings, and the row count goes to zero, so an earlier
// listing never survives.
void set_grid_format(QTableWidget* grid, const std::string& format) {
    grid->clear();
    grid->setRowCount(0);
    const auto columns = text::split(format, "|");
    grid->setColumnCount(static_cast<int>(columns.size()));
    QStringList headers;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::string column = columns[i];
        if (!column.empty() && column[0] == '<') column.erase(0, 1);
        headers << qs(text::trim(column));
    }
    grid->setHorizontalHeaderLabels(headers);
    // A column is as wide as its format asks, and never narrower than its
    // heading.
    const int char_width = grid->fontMetrics().averageCharWidth();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int c = static_cast<int>(i);
        const int asked =
            static_cast<int>(std::max<std::size_t>(columns[i].size(), 6)) * char_width;
        grid->setColumnWidth(c, std::max(asked, grid->horizontalHeader()->sectionSizeHint(c)));
    }
}

// The row goes at the end. Cells beyond the grid's column count are dropped, and with fewer cells
// than columns the rest stay without items. Items can be selected but never edited.
void add_grid_row(QTableWidget* grid, const std::vector<std::string>& cells) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    for (std::size_t c = 0; c < cells.size() && static_cast<int>(c) < grid->columnCount(); ++c) {
        auto* item = new QTableWidgetItem(qs(cells[c]));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, static_cast<int>(c), item);
    }
}

// Every grid gets the same object name. The vertical header is hidden, so the index column is the
// only row number shown.
QTableWidget* make_grid(QWidget* parent) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName("MSFlexGrid1");
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    grid->setMinimumHeight(180);
    return grid;
}

void empty_grid(QTableWidget* grid) {
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(0);
}

// A row whose first cell has no item still gives an entry, an empty one, so the list keeps one
// entry per row.
std::vector<std::string> grid_indexes(const QTableWidget* grid) {
    std::vector<std::string> indexes;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* item = grid->item(row, 0);
        indexes.push_back(item ? item->text().toStdString() : std::string());
    }
    return indexes;
}

// With command_blanks 20, the command column asks "<command" plus 20 blanks, 28 characters; the
// response column always asks "<response" plus 30 blanks, 39 characters.
std::string command_grid_format(int command_blanks) {
    return "<index|<command" + std::string(static_cast<std::size_t>(command_blanks), ' ') +
           "|<response" + std::string(30, ' ') + "|<commandprompt|<responseprompt";
}

std::string instruction_grid_format() {
    return "<index|<Instruction" + std::string(141, ' ');
}

// The format is set again first, which empties the grid, so these rows replace any earlier
// listing; each row's cells follow the format's column order.
void show_commands(QTableWidget* grid, int command_blanks,
                   const std::vector<labs::ExpectedCommand>& commands) {
    set_grid_format(grid, command_grid_format(command_blanks));
    for (const auto& c : commands)
        add_grid_row(grid,
                     {std::to_string(c.index), c.command, c.response, c.comprompt, c.resprompt});
}

void show_instructions(QTableWidget* grid, const std::vector<labs::InstructionRow>& steps) {
    set_grid_format(grid, instruction_grid_format());
    for (const auto& step : steps)
        add_grid_row(grid, {std::to_string(step.index), step.instruction});
}

// The stretch between the two groups pushes `right` to the right edge; with `right` empty, `left`
// simply stays at the left.
void add_row(QVBoxLayout* layout, std::initializer_list<QWidget*> left,
             std::initializer_list<QWidget*> right) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : left) row->addWidget(widget);
    row->addStretch();
    for (QWidget* widget : right) row->addWidget(widget);
    layout->addLayout(row);
}

// The rule is parented to the widget the layout is installed on.
void add_rule(QVBoxLayout* layout) {
    auto* line = new QFrame(layout->parentWidget());
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
}

void add_ruled_buttons(QVBoxLayout* layout, std::initializer_list<QWidget*> buttons) {
    add_rule(layout);
    add_row(layout, {}, buttons);
}

// The captions go on the layout's widget. The Response caption and "(Optional)" are top-aligned
// because the response box is several lines tall, and the stretch factor 1 lets the fields grow
// with the window.
void add_command_fields(QVBoxLayout* layout, QLineEdit* command, QPlainTextEdit* response,
                        QLineEdit* command_prompt, QLineEdit* response_prompt,
                        const char* response_prompt_caption) {
    QWidget* owner = layout->parentWidget();
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Command ", owner), 0, 0);
    grid->addWidget(command, 0, 1);
    grid->addWidget(new QLabel("Response", owner), 1, 0, Qt::AlignTop);
    grid->addWidget(response, 1, 1);
    grid->addWidget(new QLabel("(Optional)", owner), 1, 2, Qt::AlignTop);
    grid->addWidget(new QLabel("Command Prompt", owner), 2, 0);
    grid->addWidget(command_prompt, 2, 1);
    grid->addWidget(new QLabel(response_prompt_caption, owner), 3, 0);
    grid->addWidget(response_prompt, 3, 1);
    layout->addLayout(grid, 1);
}

}  // namespace vexlab::labcontent

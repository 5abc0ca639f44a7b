// What a learner waits for at the console: a key, from the key event to the
// repainted text box of the real console window (offscreen), on sessions of
// 1,000, 10,000 and 50,000 transcript lines.  Each case keeps the length
// fixed while it measures (the measured key's lines are taken back between
// keys), so a key should cost the same at every length.  Keys are measured
// at the prompt the filled transcript ends with and after a line typed and
// entered ("AfterEnter"), where the transcript ends with a line break and
// typing goes on at the prompt before it, as it does for the rest of a
// session.
//
// Each case reports, per key, the median time to the repainted box
// ("median_us"), the median time until the key is handled and the box holds
// the new text and caret, before the repaint ("update_us"), and the median
// processor time of the program's thread ("cpu_us"); the machine is shared,
// so the medians say more than the means.  Beside the window: the console
// engine alone, and a bare text box given the same lines, the same Enter
// (in one edit) and the same typed keys, which is what the toolkit's own
// editing and painting cost.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "console/console_engine.h"
#include "console/ui/frmRoutSim.h"
#include "platform/user_dialogs.h"
#include "state/app_state.h"
#include "support/test_database.h"

namespace {

namespace keys = vexlab::console::keys;

constexpr const char* kPrompt = "R1(config-if)#";
constexpr const char* kLine = "description #link to the switch#";
const int kLengths[] = {1000, 10000, 50000};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double thread_cpu_us() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Times the keys of one case: start() before the key, handled() once the
// box holds the change, done() after the repaint.
class KeyTimes {
public:
    void start() {
        cpu_ = thread_cpu_us();
        start_ = std::chrono::steady_clock::now();
        handled_ = start_;
    }
    void handled() { handled_ = std::chrono::steady_clock::now(); }
    void done(benchmark::State& state) {
        const auto end = std::chrono::steady_clock::now();
        const std::chrono::duration<double> took = end - start_;
        state.SetIterationTime(took.count());
        total_.push_back(took.count() * 1e6);
        update_.push_back(std::chrono::duration<double>(handled_ - start_).count() * 1e6);
        cpu_times_.push_back(thread_cpu_us() - cpu_);
    }
    void report(benchmark::State& state, double lines) const {
        state.counters["median_us"] = median(total_);
        state.counters["update_us"] = median(update_);
        state.counters["cpu_us"] = median(cpu_times_);
        state.counters["lines"] = lines;
    }

private:
    std::chrono::steady_clock::time_point start_, handled_;
    double cpu_ = 0;
    std::vector<double> total_, update_, cpu_times_;
};

double line_count(const std::string& text) {
    return static_cast<double>(std::count(text.begin(), text.end(), '\n'));
}

// A fresh database for a router console.
struct Session {
    Session() {
        vexlab::test::fresh_database(folder.file("commandsbackup.mdb"));
        app.program_folder = folder.path().string();
        app.logo_picture_path = app.program_file("simulator-logo.gif");
        app.session.open(folder.file("commandsbackup.mdb"));
        app.open_mode.start_as_router = true;
    }
    vexlab::test::TempDir folder;
    vexlab::state::AppState app;
    vexlab::platform::ScriptedDialogs dialogs;
};

void enter_interface_mode(vexlab::console::ConsoleEngine& engine) {
    engine.press(keys::enter);
    for (const char* line : {"enable", "configure terminal", "interface ethernet 0"}) {
        engine.type(line);
        engine.press(keys::enter);
    }
}

// Earlier configuration lines, as the learner would have typed them, up to
// `lines` lines; the transcript ends at the prompt.
void fill(vexlab::console::ConsoleEngine& engine, int lines) {
    std::string transcript = engine.text();
    transcript.resize(transcript.size() - std::string(kPrompt).size());
    for (auto count = std::count(transcript.begin(), transcript.end(), '\n'); count < lines;
         ++count)
        transcript += std::string(kPrompt) + kLine + "\r\n";
    engine.text_control().replace_all(transcript + kPrompt);
}

// The transcript and caret before a measured key, to take back what the key
// wrote.
class Snapshot {
public:
    explicit Snapshot(vexlab::console::ConsoleEngine& engine)
        : engine_(engine), text_(engine.text()), caret_(engine.control().caret()) {}
    void take_back() {
        auto& control = engine_.text_control();
        const std::string& now = control.text();
        const std::size_t same =
            std::mismatch(text_.begin(), text_.end(), now.begin(), now.end()).first - text_.begin();
        control.replace_from(same, std::string_view(text_).substr(same));
        control.set_caret(caret_);
    }

private:
    vexlab::console::ConsoleEngine& engine_;
    const std::string text_;
    const std::size_t caret_;
};

void key(QWidget* box, Qt::Key code, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(box, &release);
}

// The console window with its transcript filled, shown.
struct Window {
    explicit Window(int lines) : window(session.app, session.dialogs) {
        window.Form_Load();
        window.show();
        window.Text1->setFocus();
        enter_interface_mode(window.engine());
        fill(window.engine(), lines);
        key(window.Text1, Qt::Key_End);  // the box shows the filled transcript
        QApplication::processEvents();
    }
    // A line typed at the prompt and entered: the next prompt is written and
    // the line break of Enter follows it, the caret at the prompt's end.
    void enter_a_line() {
        QTest::keyClicks(window.Text1, kLine);
        key(window.Text1, Qt::Key_Return, "\r");
        QApplication::processEvents();
    }
    bool box_shows_console() {
        QString text = QString::fromStdString(window.engine().text());
        text.replace("\r\n", "\n");
        return window.Text1->toPlainText() == text;
    }
    Session session;
    vexlab::console::frmRoutSim window;
};

// Enter on a configuration line: the line is interpreted, the next prompt
// written and shown.
void enter_in_console_window(benchmark::State& state, bool after_enter) {
    Window w(static_cast<int>(state.range(0)));
    if (after_enter) w.enter_a_line();
    auto& engine = w.window.engine();
    Snapshot before(engine);
    KeyTimes times;
    for (auto _ : state) {
        QTest::keyClicks(w.window.Text1, kLine);
        QApplication::processEvents();
        times.start();
        key(w.window.Text1, Qt::Key_Return, "\r");
        times.handled();
        QApplication::processEvents();  // the repaint
        times.done(state);
        before.take_back();
        key(w.window.Text1, Qt::Key_End);
        QApplication::processEvents();
    }
    if (!w.box_shows_console()) state.SkipWithError("the box does not show the transcript");
    times.report(state, line_count(engine.text()));
}

void BM_EnterInConsoleWindow(benchmark::State& state) {
    enter_in_console_window(state, false);
}

void BM_EnterAfterEnterInConsoleWindow(benchmark::State& state) {
    enter_in_console_window(state, true);
}

// One typed character, shown.
void character_in_console_window(benchmark::State& state, bool after_enter) {
    Window w(static_cast<int>(state.range(0)));
    if (after_enter) w.enter_a_line();
    auto& engine = w.window.engine();
    KeyTimes times;
    for (auto _ : state) {
        times.start();
        key(w.window.Text1, Qt::Key_D, "d");
        times.handled();
        QApplication::processEvents();
        times.done(state);
        key(w.window.Text1, Qt::Key_Backspace, "\b");
        QApplication::processEvents();
    }
    if (!w.box_shows_console()) state.SkipWithError("the box does not show the transcript");
    times.report(state, line_count(engine.text()));
}

void BM_CharacterInConsoleWindow(benchmark::State& state) {
    character_in_console_window(state, false);
}

void BM_CharacterAfterEnterInConsoleWindow(benchmark::State& state) {
    character_in_console_window(state, true);
}

// The console engine alone: Enter on the same line, without a window.
void BM_EnterInConsoleEngine(benchmark::State& state) {
    Session session;
    vexlab::console::ConsoleEngine engine(session.app, session.dialogs);
    engine.form_load();
    enter_interface_mode(engine);
    fill(engine, static_cast<int>(state.range(0)));
    Snapshot before(engine);
    KeyTimes times;
    for (auto _ : state) {
        engine.type(kLine);
        times.start();
        engine.press(keys::enter);
        times.handled();
        times.done(state);
        before.take_back();
    }
    times.report(state, line_count(engine.text()));
}

// The toolkit alone: a bare text box of the console's size and font, given
// the same lines.  It takes the change the console's Enter makes (the
// line's break, an empty line and the next prompt, the caret at the
// prompt's end before the line break that follows it) in one edit and is
// repainted.  An edit of several lines
// repaints all the box shows; the console window puts new lines in one at a
// time and paints only them, so its Enter can come in under this.  Typed
// keys go to the box as key events, edited by the box itself.
class BareTextBox {
public:
    explicit BareTextBox(int lines) {
        box.resize(800, 480);
        box.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        box.setUndoRedoEnabled(false);
        QString text;
        for (int i = 0; i < lines; ++i) text += QString(kPrompt) + kLine + "\n";
        box.setPlainText(text + kPrompt);
        box.show();
        box.setFocus();
        QTextCursor end(box.document());
        end.movePosition(QTextCursor::End);
        box.setTextCursor(end);
        box.ensureCursorVisible();
        QApplication::processEvents();
    }
    // The line typed at the caret, in one edit.
    void type_line() {
        QTextCursor edit = box.textCursor();
        edit.insertText(kLine);
        box.setTextCursor(edit);
        QApplication::processEvents();
    }
    // Enter's change, in one edit: the line's break, the empty line a
    // configuration command's answer leaves and the next prompt; the first
    // Enter also writes the line break after the prompt.
    void enter() {
        QTextCursor edit = box.textCursor();
        const bool at_end = edit.atEnd();
        edit.insertText(QString("\n\n") + kPrompt + (at_end ? "\n" : ""));
        if (at_end) edit.movePosition(QTextCursor::PreviousCharacter);
        box.setTextCursor(edit);
        box.ensureCursorVisible();
    }
    void enter_a_line() {
        type_line();
        enter();
        QApplication::processEvents();
    }
    // Takes back everything from `position` to what followed the caret then
    // (`after` characters), the caret at `position`.
    void take_back(int position, int after) {
        QTextCursor edit(box.document());
        edit.setPosition(position);
        edit.setPosition(box.document()->characterCount() - 1 - after, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
        box.setTextCursor(edit);
        box.ensureCursorVisible();
        QApplication::processEvents();
    }
    int lines() const { return box.document()->blockCount() - 1; }
    QPlainTextEdit box;
};

void enter_in_bare_text_box(benchmark::State& state, bool after_enter) {
    BareTextBox bare(static_cast<int>(state.range(0)));
    if (after_enter) bare.enter_a_line();
    const int caret = bare.box.textCursor().position();
    const int after = bare.box.document()->characterCount() - 1 - caret;
    KeyTimes times;
    for (auto _ : state) {
        bare.type_line();
        times.start();
        bare.enter();
        times.handled();
        QApplication::processEvents();
        times.done(state);
        bare.take_back(caret, after);
    }
    times.report(state, bare.lines());
}

void BM_EnterInBareTextBox(benchmark::State& state) {
    enter_in_bare_text_box(state, false);
}

void BM_EnterAfterEnterInBareTextBox(benchmark::State& state) {
    enter_in_bare_text_box(state, true);
}

void character_in_bare_text_box(benchmark::State& state, bool after_enter) {
    BareTextBox bare(static_cast<int>(state.range(0)));
    if (after_enter) bare.enter_a_line();
    KeyTimes times;
    for (auto _ : state) {
        times.start();
        key(&bare.box, Qt::Key_D, "d");
        times.handled();
        QApplication::processEvents();
        times.done(state);
        key(&bare.box, Qt::Key_Backspace, "\b");
        QApplication::processEvents();
    }
    times.report(state, bare.lines());
}

void BM_CharacterInBareTextBox(benchmark::State& state) {
    character_in_bare_text_box(state, false);
}

void BM_CharacterAfterEnterInBareTextBox(benchmark::State& state) {
    character_in_bare_text_box(state, true);
}

void lengths(benchmark::internal::Benchmark* case_) {
    for (int lines : kLengths) case_->Arg(lines);
    case_->UseManualTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_EnterInConsoleWindow)->Apply(lengths);
BENCHMARK(BM_EnterAfterEnterInConsoleWindow)->Apply(lengths);
BENCHMARK(BM_CharacterInConsoleWindow)->Apply(lengths);
BENCHMARK(BM_CharacterAfterEnterInConsoleWindow)->Apply(lengths);
BENCHMARK(BM_EnterInConsoleEngine)->Apply(lengths);
BENCHMARK(BM_EnterInBareTextBox)->Apply(lengths);
BENCHMARK(BM_EnterAfterEnterInBareTextBox)->Apply(lengths);
BENCHMARK(BM_CharacterInBareTextBox)->Apply(lengths);
BENCHMARK(BM_CharacterAfterEnterInBareTextBox)->Apply(lengths);

}  // namespace

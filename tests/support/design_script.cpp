/*
 * Plays a line-based design script against a DesignerDriver and exports the result: export_design
 * makes a Player, runs play over the script, then export_to. Each line names a step (device,
 * address, connect or description; blank and # lines are skipped) that turns into clicks on the
 * designer model and its dialogs. After each step any message box fails the script with a
 * DesignScriptError naming the source and line. Dialogs that a step opens are answered by
 * callbacks queued on the driver's host before the step and cleared after it. Description lines
 * are collected and entered as one text once all lines have run.
 */
#include "support/design_script.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/text.h"
#include "support/designer_script.h"

namespace vexlab::test {

namespace {

// Drops the empty pieces, so a run of spaces separates two words just as one space does.
std::vector<std::string> words_of(std::string_view line) {
    std::vector<std::string> words;
    for (auto& word : text::split(line, " "))
        if (!word.empty()) words.push_back(word);
    return words;
}

class Player {
public:
    Player(db::DatabaseSession& session, const std::string& program_folder, std::string source)
        : driver_(session, program_folder), source_(std::move(source)) {}

    void play(std::string_view script) {
        const auto lines = text::split(script, "\n");
        for (std::size_t n = 0; n < lines.size(); ++n) {
            std::string line = lines[n];
            // Strips a trailing carriage return, so scripts with CRLF line ends parse the same.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // where_ holds source and 1-based line for any failure raised while this line runs.
            where_ = source_ + ":" + std::to_string(n + 1);
            const auto words = words_of(line);
            if (words.empty() || words[0][0] == '#') continue;
            // A description line keeps the raw text after the keyword (11 characters), trimmed at
            // both ends but with inner spacing kept; the other keywords work on the split words.
            if (words[0] == "device")
                device(line);
            else if (words[0] == "address")
                address(words);
            else if (words[0] == "connect")
                connect(words);
            else if (words[0] == "description")
                description_.push_back(text::trim(line.substr(line.find("description") + 11)));
            else
                fail("unknown line " + words[0]);
            // Checked after every line, so a message box fails the line that caused it.
            no_message();
        }
        // The collected lines are joined with CRLF and entered once: a click on the field, then
        // one change carrying the whole text.
        if (!description_.empty()) {
            std::string text;
            for (const auto& each : description_) text += (text.empty() ? "" : "\r\n") + each;
            driver_.model->Text1_Click();
            driver_.model->Text1_Change(text);
        }
    }

    void export_to(const std::string& path) {
        where_ = source_;
        // A failed export is reported only through a message the designer showed; no_message
        // throws only when one was shown.
        if (!driver_.model->export_network(path)) no_message();
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw DesignScriptError(where_ + ": " + why);
    }

    // Any message box since the last check throws; otherwise the record is cleared, so the next
    // check sees only new dialogs.
    void no_message() {
        for (const auto& shown : driver_.dialogs.shown())
            if (shown.kind == "message") fail("the designer says: " + shown.text);
        driver_.dialogs.clear();
    }

    std::string model_of(const std::string& host) const {
        for (const auto& each : driver_.model->devices())
            if (each.host == host) return each.model;
        // fail never returns, so nothing is returned after the loop.
        fail("no device " + host);
    }

    void device(const std::string& line) {
        const auto parts = text::split(line, "|");
        const auto words = words_of(parts[0]);
        if (words.size() != 5) fail("device <model> <host> <x> <y> [| <card> ...]");
        std::array<std::string, 3> cards;
        // Slots beyond those given stay kEmptyChoice, and a '-' also leaves its slot empty: "| - |
        // X" fills only the second slot.
        cards.fill(designer::SlotDialog::kEmptyChoice);
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (i > cards.size()) fail("at most three cards");
            const std::string card = text::trim(parts[i]);
            if (card != "-") cards[i - 1] = card;
        }
        // The callback answers the slot dialog that dropping the device opens; clearing it
        // afterwards keeps later dialogs from being answered with these cards.
        driver_.host.slot_cards.push_back(
            [cards](designer::SlotDialog& dialog) { dialog.Close_Click(cards); });
        driver_.drop(words[1], std::stod(words[3]), std::stod(words[4]), words[2]);
        driver_.host.slot_cards.clear();
        // Fails when the drop made no device with this host name.
        model_of(words[2]);
    }

    void address(const std::vector<std::string>& words) {
        if (words.size() != 5) fail("address <host> <interface> <address> <mask>");
        designer::IpAssignDialog dialog(*driver_.model, words[1], model_of(words[1]));
        // "management" skips choosing a row; any other interface must match a row of List1
        // exactly.
        if (words[2] != "management") {
            const auto& listed = dialog.List1();
            std::size_t row = 0;
            while (row < listed.size() && listed[row] != words[2]) ++row;
            if (row == listed.size()) {
                std::string names;
                for (const auto& each : listed) names += " " + each;
                fail(words[1] + " lists no interface " + words[2] + "; it lists" + names);
            }
            dialog.List1_Click(static_cast<int>(row));
        }
        dialog.cmdIpAssign_Click(words[3], words[4]);
    }

    void connect(const std::vector<std::string>& words) {
        if (words.size() < 6) fail("connect <connector> <host> <interface> <host> <interface>");
        std::string connector;
        // The connector is every word between the keyword and the last four, so it may contain
        // spaces: "connect Serial DCE R1 Serial0 R2 Serial0" names "Serial DCE" and sets at to 3.
        for (std::size_t i = 1; i + 4 < words.size(); ++i)
            connector += (connector.empty() ? "" : " ") + words[i];
        const auto at = words.size() - 4;
        std::string unlisted;
        const auto choose = [&](const std::string& interface) {
            // A free interface in the list is selected; otherwise its name is recorded and the
            // dialog closed, and the check after the clicks fails on it. The callback refers to
            // the local unlisted, and the queue is cleared before connect returns.
            driver_.host.interfaces.push_back([&unlisted, interface](designer::InterfaceDialog& d) {
                const auto& listed = d.lstFreeInterfaces();
                if (std::find(listed.begin(), listed.end(), interface) != listed.end())
                    return d.cmdSelect_Click(interface);
                unlisted = interface;
                d.cmdClose_Click();
            });
        };
        // The connector is picked, dropped on the first device, then the second device is clicked;
        // each interface answer is queued just before the action that opens its dialog.
        driver_.press_palette(connector);
        choose(words[at + 1]);
        const auto first = driver_.centre(words[at]);
        driver_.model->picNetwork_DragDrop({designer::DropSource::Kind::Palette, connector, -1},
                                           first.x, first.y);
        choose(words[at + 3]);
        const auto second = driver_.centre(words[at + 2]);
        driver_.model->picNetwork_MouseDown(designer::MouseButton::Left, second.x, second.y);
        driver_.model->picNetwork_MouseUp();
        driver_.host.interfaces.clear();
        if (!unlisted.empty()) fail("the designer lists no free interface " + unlisted);
        // A connection left half made leaves the interaction in a state other than Idle.
        if (driver_.model->interaction() != designer::Interaction::Idle)
            fail("the connection was not made");
    }

    DesignerDriver driver_;
    std::string source_;
    std::string where_;
    std::vector<std::string> description_;
};

}  // namespace

void export_design(db::DatabaseSession& session, const std::string& program_folder,
                   std::string_view script, const std::string& source, const std::string& path) {
    // Errors surface as DesignScriptError; once play throws, export_to is never reached and
    // nothing is exported.
    Player player(session, program_folder, source);
    player.play(script);
    player.export_to(path);
}

}  // namespace vexlab::test

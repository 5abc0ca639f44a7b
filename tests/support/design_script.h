#pragma once
// A network made in the designer by a short script, and the file the
// designer's own export writes of it: the fixtures of networks a learner
// designs are made by the designer itself, never written by hand.
//
//   # a comment
//   device <model> <host> <x> <y> [| <card> | <card> | <card>]
//       drops a model; after "|" the cards chosen in the slot dialog's
//       positions, in order ("1 Serial", "2 Serial", "1 IsdnBri"; a position
//       left out or written "-" keeps "(empty)")
//   address <host> <interface> <address> <mask>
//       in the address dialog: the interface as the designer lists it
//       ("Serial0/0" for a card's first serial port); a switch takes its
//       management address with the interface word "management"
//   connect <connector> <host> <interface> <host> <interface>
//       a connector of the palette ("Serial", "Ethernet", "IsdnBri",
//       "Frame Relay") from the first interface to the second, each chosen
//       as the designer lists it
//   description <text>                       a line of the description
//
// A line the designer refuses, or any message box it shows, stops the play.

#include <stdexcept>
#include <string>
#include <string_view>

namespace vexlab::db {
class DatabaseSession;
}

namespace vexlab::test {

class DesignScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Plays the script in a designer over `session` (whose designer tables it
// uses) and exports the design to `path`.  Throws DesignScriptError naming
// `source` and the line of a fault.
void export_design(db::DatabaseSession& session, const std::string& program_folder,
                   std::string_view script, const std::string& source, const std::string& path);

}  // namespace vexlab::test

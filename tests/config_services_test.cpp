// The configuration actions on the shipped default network (R1 Serial0 to R2
// Serial0, R2 Serial1 to R3 Serial0, the switch "2950" on R1's Ethernet0, the
// PC on the switch), driven with the words of a matched line.  The checks
// read the cells the actions write.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "commands/config/frame_relay.h"
#include "commands/config/interface_addressing.h"
#include "commands/config/interface_names.h"
#include "commands/config/nat_and_lists.h"
#include "commands/config/routing.h"
#include "commands/config/subinterfaces.h"
#include "commands/config/switching.h"
#include "example_network.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "reachability/network_view.h"
#include "reachability/router_id.h"
#include "state/schema_registry.h"
#include "state/table_set.h"
#include "state/table_text.h"
#include "support/network_state.h"
#include "support/test_database.h"
#include "support/transcript.h"

namespace {

using namespace vexlab::commands;
using vexlab::db::DatabaseSession;
using vexlab::state::NetworkTableSet;

// The exact text config_frame_relay_map answers when a DLCI is already used by another map on the
// same interface. Tests compare it character for character.
constexpr const char* kDlciInUse =
    "This DLCI number has been assigned,Please choose another DLCI number";

// A typed line and the catalogue words a match gives it: "" marks a position
// an argument matched.
vexlab::state::CommandLine line(const std::string& typed, const std::vector<std::string>& words) {
    vexlab::state::CommandLine l;
    l.text = typed;
    l.typed_words = vexlab::text::split(typed, " ");
    for (std::size_t i = 0; i < words.size() && i < l.command_words.size(); ++i) {
        l.command_words[i] = words[i];
        if (words[i].empty() && i < l.typed_words.size()) l.arguments.push_back(l.typed_words[i]);
    }
    return l;
}

// Each test gets a fresh database file in its own temporary folder, opened by one session and
// seeded with the default network's device tables. Nothing written by one test is seen by another.
class DefaultNetworkServices : public ::testing::Test {
protected:
    void SetUp() override {
        // The file must exist before the session opens it, and seeding needs the open session, so
        // these three steps keep this order.
        vexlab::test::fresh_database(dir.file("net.mdb"));
        session.open(dir.file("net.mdb"));
        vexlab::test::seed_device_tables(session);
    }

    // Every action takes a DeviceScope naming the device by its name. The view and detail helpers
    // below instead take the numeric ref column of the rows, which is 1, 2 and 3 for R1, R2 and R3
    // in these tests.
    DeviceScope on(const std::string& device) { return DeviceScope{session, tables, device}; }

    // text and count read the first column of the first row, as text or as an integer, with the
    // values bound as parameters.
    std::string text(const std::string& sql, std::initializer_list<vexlab::db::Value> params = {}) {
        return session.scalar(sql, params).to_text();
    }
    std::int64_t count(const std::string& sql,
                       std::initializer_list<vexlab::db::Value> params = {}) {
        return session.scalar(sql, params).to_int();
    }
    // A column of a device's interface row in a routing view.
    std::string view(const std::string& table, int device, const std::string& interface,
                     const std::string& column) {
        // Column and table names are spliced into the SQL in double quotes and only the values are
        // bound. Callers pass the fixed names of the schema here.
        return text("SELECT \"" + column + "\" FROM " + table + " WHERE ref = ? AND int_name = ?",
                    {device, interface});
    }
    std::vector<std::string> in_all_views(int device, const std::string& interface,
                                          const std::string& column) {
        // The order is route_ip_def, ospf_ip_def, eigrp_ip_def. Expected vectors follow it:
        // {"r","d","d"} means the RIP tag in the route view while the other two views keep "d".
        return {view("route_ip_def", device, interface, column),
                view("ospf_ip_def", device, interface, column),
                view("eigrp_ip_def", device, interface, column)};
    }
    void address(const std::string& device, const std::string& interface, const std::string& ip,
                 const std::string& mask) {
        auto result = set_interface_address(on(device), vexlab::state::DeviceKind::Router,
                                            interface, ip, mask);
        ASSERT_FALSE(result.refused || result.response) << device << " " << interface;
    }
    void put_detail(int device, const std::string& interface, const std::string& column,
                    const std::string& value) {
        // Writes a cell of int_det directly, bypassing the actions, to build conditions that the
        // layer-2 updates then read.
        session.execute("UPDATE int_det SET \"" + column + "\" = ? WHERE ref = ? AND int_name = ?",
                        {value, device, interface});
    }
    void put_setting(const std::string& device, const std::string& key, const std::string& value) {
        // routervariables_def holds one column per device, named after the device, and one row per
        // setting key. put_setting and setting address the cell where the two cross, so a missing
        // key row updates nothing.
        session.execute(
            "UPDATE routervariables_def SET \"" + device + "\" = ? WHERE Config_Variable = ?",
            {value, key});
    }
    std::string setting(const std::string& device, const std::string& key) {
        return text("SELECT \"" + device + "\" FROM routervariables_def WHERE Config_Variable = ?",
                    {key});
    }

    vexlab::test::TempDir dir;
    DatabaseSession session;
    // The *_def tables of the default network, which every action reaches through on().
    const NetworkTableSet tables = NetworkTableSet::default_set();
};

const std::vector<std::string> kThree(3, "");

// ------------------------------------------------------------ addressing

TEST_F(DefaultNetworkServices, AnAddressReachesTheViewsAndThePeersNextHop) {
    // The address reaches all three views of R1 Serial0. R2 Serial0, the end cabled to it, takes
    // the address and mask as its next hop.
    address("R1", "Serial0", "10.1.1.1", "255.255.255.0");
    EXPECT_EQ(in_all_views(1, "Serial0", "ip"), std::vector<std::string>(3, "10.1.1.1"));
    EXPECT_EQ(in_all_views(2, "Serial0", "next_hopip"), std::vector<std::string>(3, "10.1.1.1"));
    EXPECT_EQ(in_all_views(2, "Serial0", "next_hopmask"),
              std::vector<std::string>(3, "255.255.255.0"));

    // The same address elsewhere is refused and writes nothing; the interface
    // may be given its own address again.
    const auto refused = set_interface_address(on("R2"), vexlab::state::DeviceKind::Router,
                                               "Ethernet0", "10.1.1.1", "255.255.255.0");
    // The refusal writes nothing, so R2 Ethernet0 keeps its initial "UA".
    EXPECT_EQ(refused.response, kAddressInUse);
    EXPECT_EQ(view("route_ip_def", 2, "Ethernet0", "ip"), "UA");
    // Giving an interface the address it already holds is not an address in use. The lowercase
    // "serial0" still finds the stored Serial0.
    EXPECT_FALSE(set_interface_address(on("R1"), vexlab::state::DeviceKind::Router, "serial0",
                                       "10.1.1.1", "255.255.255.0")
                     .response);

    // Clearing keeps the cabling, and forgets the next hop.
    ASSERT_TRUE(clear_int_ip(on("R1"), "Serial0"));
    EXPECT_EQ(in_all_views(1, "Serial0", "ip"), std::vector<std::string>(3, "UA"));
    EXPECT_EQ(in_all_views(2, "Serial0", "next_hopip"), std::vector<std::string>(3, "UA"));
    // Only the next-hop address is cleared: the peer's next_hop_devname still names R1.
    EXPECT_EQ(view("route_ip_def", 2, "Serial0", "next_hop_devname"), "R1");
}

TEST_F(DefaultNetworkServices, ADeviceOrInterfaceWithoutItsRowsIsRefusedUnwritten) {
    // R9 has no device rows and Serial7 is not one of R1's interfaces. Both calls come back
    // refused, without a message.
    EXPECT_TRUE(set_interface_address(on("R9"), vexlab::state::DeviceKind::Router, "Serial0",
                                      "10.1.1.1", "255.0.0.0")
                    .refused);
    EXPECT_TRUE(set_interface_address(on("R1"), vexlab::state::DeviceKind::Router, "Serial7",
                                      "10.1.1.1", "255.0.0.0")
                    .refused);
    // R1's device-level OSPF row stays untouched by the refused calls: its device_id is still
    // "UA".
    EXPECT_EQ(text("SELECT device_id FROM ospf_dev_def WHERE dev_name = 'R1'"), "UA");
    EXPECT_FALSE(clear_int_ip(on("R9"), "Serial0"));
}

TEST_F(DefaultNetworkServices, AddressesOnR1Ethernet0ThePcAndTheSwitch) {
    address("R1", "Ethernet0", "10.0.0.1", "255.0.0.0");
    // A PC takes its address through the same action, with DeviceKind::Pc.
    ASSERT_FALSE(set_interface_address(on("PC"), vexlab::state::DeviceKind::Pc, "Ethernet0",
                                       "10.0.0.2", "255.0.0.0")
                     .response);
    // set_management_address does not write the FastEthernet1 settings that the in-use check
    // reads, so the next two lines supply them.
    ASSERT_FALSE(set_management_address(on("2950"), "10.0.0.3").response);
    // The switch's own settings are the caller's to write.
    put_setting("2950", "FastEthernet1_ip_address", "10.0.0.3");
    put_setting("2950", "FastEthernet1_dec_mask", "255.0.0.0");
    // The switch's management address is taken.
    EXPECT_EQ(set_interface_address(on("R2"), vexlab::state::DeviceKind::Router, "Ethernet0",
                                    "10.0.0.3", "255.0.0.0")
                  .response,
              kAddressInUse);

    // An interface may move to a new address of the same network. The PC's address can be cleared
    // like a router's.
    address("R1", "Ethernet0", "10.0.0.9", "255.0.0.0");
    ASSERT_TRUE(clear_int_ip(on("PC"), "Ethernet0"));
}

// ------------------------------------------------------------ interface names

TEST_F(DefaultNetworkServices, TypedInterfaceWordsFindTheStoredName) {
    // The typed keyword is compared regardless of case, and the stored spelling is returned. A
    // number with no matching interface gives nullopt.
    EXPECT_EQ(find_interface(session, tables, "R1", "serial", "0"), "Serial0");
    EXPECT_EQ(find_interface(session, tables, "R1", "ETHERNET", "0"), "Ethernet0");
    EXPECT_EQ(find_interface(session, tables, "R1", "serial", "2"), std::nullopt);
    // The PC has no int_det rows: its routing rows name its interface.
    EXPECT_EQ(find_interface(session, tables, "PC", "ethernet", "0"), "Ethernet0");
}

// ------------------------------------------------------------ subinterfaces

TEST_F(DefaultNetworkServices, ASubinterfaceIsMadeOnceAndKeepsItsMainInterfaceFree) {
    // Entering the same subinterface twice creates its rows once. There is one frame_map_def row
    // with subint_num '1' and one ospf_ip_def row named Serial0.1 for R1.
    ASSERT_FALSE(enter_subinterface(on("R1"), "Serial0", "1").response);
    ASSERT_FALSE(enter_subinterface(on("R1"), "Serial0", "1").response);
    EXPECT_EQ(count("SELECT count(*) FROM frame_map_def WHERE subint_num = '1'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM ospf_ip_def WHERE int_name = 'Serial0.1' AND ref = 1"),
              1);
    // Only the main interface that carries the subinterface reports having subinterfaces.
    EXPECT_TRUE(has_subinterfaces(on("R1"), "Serial0"));
    EXPECT_FALSE(has_subinterfaces(on("R1"), "Serial1"));

    // An address, or a map of the main interface, keeps subinterfaces away;
    // such a map is no subinterface.
    address("R1", "Serial1", "10.9.9.1", "255.255.255.0");
    // Serial1 now holds an address, so it is answered with the message rather than refused.
    EXPECT_EQ(enter_subinterface(on("R1"), "Serial1", "1").response,
              "Please remove the IP address and manual resolution for the interface to configure "
              "subinterface");
    // A map typed on R2's main Serial1 is stored without a subinterface number. has_subinterfaces
    // stays false, yet enter_subinterface still answers with a message, because the map alone
    // blocks it.
    ASSERT_FALSE(config_frame_relay_map(
                     on("R2"), SerialContext{"Serial1", false, ""},
                     line("frame-relay map ip 10.0.0.2 102", {"frame-relay", "map", "", "", ""}))
                     .response);
    EXPECT_FALSE(has_subinterfaces(on("R2"), "Serial1"));
    EXPECT_TRUE(enter_subinterface(on("R2"), "Serial1", "1").response.has_value());
    // A network without the interface's Frame Relay row refuses.
    EXPECT_TRUE(enter_subinterface(on("R1"), "Ethernet0", "1").refused);
}

TEST_F(DefaultNetworkServices, ASubinterfaceAddressAndItsRemoval) {
    ASSERT_FALSE(enter_subinterface(on("R1"), "Serial0", "1").response);
    ASSERT_FALSE(enter_subinterface(on("R1"), "Serial0", "2").response);
    // Cabled as a loaded network would have it.
    session.execute(
        "UPDATE route_ip_def SET next_hop_devname = 'R2', next_hop_intname = "
        "'Serial0' WHERE int_name = 'Serial0.1'");
    // The subinterface's address goes into its frame_map_def row and its view rows. Through the
    // cabling set above, it also becomes the next hop of R2 Serial0.
    EXPECT_FALSE(set_subint_ip(on("R1"), "Serial0", "1", "10.5.5.1", "255.255.255.252").response);
    EXPECT_EQ(text("SELECT subint_ip FROM frame_map_def WHERE subint_num = '1'"), "10.5.5.1");
    EXPECT_EQ(view("eigrp_ip_def", 1, "Serial0.1", "ip"), "10.5.5.1");
    EXPECT_EQ(view("route_ip_def", 2, "Serial0", "next_hopip"), "10.5.5.1");

    // Its own address again, another subinterface's, a main interface's.
    EXPECT_EQ(set_subint_ip(on("R1"), "Serial0", "1", "10.5.5.1", "255.0.0.0").response,
              kAddressInUse);
    EXPECT_EQ(set_subint_ip(on("R1"), "Serial0", "2", "10.5.5.1", "255.0.0.0").response,
              kAddressInUse);
    EXPECT_EQ(is_address_in_use(on("R3"), "10.5.5.1", "Ethernet0"), true);
    // An empty subinterface number is answered with a message, not refused.
    EXPECT_EQ(set_subint_ip(on("R1"), "Serial0", "", "10.6.6.1", "255.0.0.0").response,
              "Please create the suninterface fiirst");
    // No address of the loopback network; the subinterface keeps its own.
    EXPECT_EQ(set_subint_ip(on("R1"), "Serial0", "1", "127.5.5.1", "255.0.0.0").response,
              "Not a valid host address - 127.5.5.1");
    // The refused loopback address leaves the earlier address in the view.
    EXPECT_EQ(view("eigrp_ip_def", 1, "Serial0.1", "ip"), "10.5.5.1");

    // Unlike clear_int_ip on a main interface, removal deletes the subinterface's rows outright.
    // It resets all four next-hop columns of the peer, cabling names included, to "UA".
    ASSERT_FALSE(remove_subint_ip(on("R1"), "Serial0", "1").refused);
    EXPECT_EQ(count("SELECT count(*) FROM frame_map_def WHERE subint_num = '1'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM route_ip_def WHERE int_name = 'Serial0.1'"), 0);
    for (const char* column :
         {"next_hop_devname", "next_hop_intname", "next_hopip", "next_hopmask"})
        EXPECT_EQ(in_all_views(2, "Serial0", column), std::vector<std::string>(3, "UA")) << column;
}

// ------------------------------------------------------------ Frame Relay

TEST_F(DefaultNetworkServices, MapsOfAMainInterface) {
    const SerialContext serial0{"Serial0", false, ""};
    // Builds the catalogue words a match would give: the five fixed positions, then any trailing
    // options (broadcast, ietf, cisco) copied from position 5 as catalogue words, so they never
    // become arguments.
    auto map = [&](const std::string& typed) {
        std::vector<std::string> words{"frame-relay", "map", "", "", ""};
        auto typed_words = vexlab::text::split(typed, " ");
        for (std::size_t i = 5; i < typed_words.size(); ++i) words.push_back(typed_words[i]);
        return config_frame_relay_map(on("R1"), serial0, line(typed, words));
    };
    // The maps of R1 Serial0 are stored in frame_map_def under ref 2, the index of that
    // interface's Frame Relay row, not the device number the views use.
    EXPECT_FALSE(map("frame-relay map ip 10.1.1.2 102").response);
    // The same DLCI with another destination on the same interface is refused with kDlciInUse.
    EXPECT_EQ(map("frame-relay map ip 10.1.1.3 102").response, kDlciInUse);
    // The same destination with a new DLCI makes a second row. The protocol word is stored as
    // typed, "IP" in capitals.
    EXPECT_FALSE(map("frame-relay map IP 10.1.1.2 103 broadcast").response);
    EXPECT_FALSE(map("frame-relay map ip 10.1.1.4 104 ietf").response);
    EXPECT_FALSE(map("frame-relay map ip 10.1.1.5 105 broadcast cisco").response);
    // DLCI 102 on another interface of the router is free.
    EXPECT_FALSE(config_frame_relay_map(
                     on("R1"), SerialContext{"Serial1", false, ""},
                     line("frame-relay map ip 10.1.1.2 102", {"frame-relay", "map", "", "", ""}))
                     .response);

    std::vector<std::string> rows;
    for (auto set = session.open_recordset(
             "SELECT subint_num || subint_ip || subint_mask || ' ' || protocol_name || ' ' || "
             "dest_ipadd || ' ' || dlci_num || ' ' || broadcast || ' ' || frame_type FROM "
             "frame_map_def WHERE ref = 2 ORDER BY rowid");
         !set.eof(); set.move_next())
        rows.push_back(set.text(0));
    // A map on a main interface stores "NA" in its three subinterface columns. broadcast is stored
    // as 1 or 0. frame_type is "NA" unless ietf or cisco was typed.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "NANANA ip 10.1.1.2 102 0 NA", "NANANA IP 10.1.1.2 103 1 NA",
                        "NANANA ip 10.1.1.4 104 0 ietf", "NANANA ip 10.1.1.5 105 1 cisco"}));

    // A removal must repeat the map; then it deletes it.
    auto remove = [&](const std::string& typed) {
        // Same construction as map, with "no" in front, so the trailing options start at position
        // 6.
        std::vector<std::string> words{"no", "frame-relay", "map", "", "", ""};
        auto typed_words = vexlab::text::split(typed, " ");
        for (std::size_t i = 6; i < typed_words.size(); ++i) words.push_back(typed_words[i]);
        return remove_frame_relay_map(on("R1"), serial0, line(typed, words));
    };
    // A removal must repeat the stored options. Leaving out broadcast matches nothing, and the row
    // count stays 4.
    remove("no frame-relay map ip 10.1.1.2 103");
    EXPECT_EQ(count("SELECT count(*) FROM frame_map_def WHERE ref = 2"), 4);
    remove("no frame-relay map ip 10.1.1.2 103 broadcast");
    // The abbreviated "frame" still works because the catalogue words carry the full spelling. The
    // two matching removals leave 2 rows.
    remove("no frame map ip 10.1.1.5 105 broadcast cisco");
    EXPECT_EQ(count("SELECT count(*) FROM frame_map_def WHERE ref = 2"), 2);
}

TEST_F(DefaultNetworkServices, TheMapAndDlciOfASubinterface) {
    ASSERT_FALSE(enter_subinterface(on("R1"), "Serial0", "1").response);
    // The context holds the main interface, whether a subinterface is entered, and its number.
    const SerialContext sub{"Serial0", true, "1"};
    const std::vector<std::string> words{"frame-relay", "map", "", "", ""};
    EXPECT_FALSE(
        config_frame_relay_map(on("R1"), sub, line("frame-relay map ip 10.1.1.2 102", words))
            .response);
    EXPECT_FALSE(
        config_frame_relay_map(on("R1"), sub, line("frame-relay map ip 10.1.1.3 103", words))
            .response);
    EXPECT_EQ(count("SELECT count(*) FROM frame_map_def WHERE ref = 2"), 1);
    EXPECT_EQ(text("SELECT dest_ipadd || ' ' || dlci_num FROM frame_map_def WHERE ref = 2"),
              "10.1.1.3 103");

    // set_interface_dlci rewrites the DLCI of the subinterface's row and keeps its destination.
    EXPECT_FALSE(set_interface_dlci(on("R1"), sub, "200").response);
    EXPECT_EQ(text("SELECT dest_ipadd || ' ' || dlci_num FROM frame_map_def WHERE ref = 2"),
              "10.1.1.3 200");
    // A main-interface context, or a subinterface context with an empty number, gets the message
    // asking for a subinterface first.
    EXPECT_EQ(set_interface_dlci(on("R1"), SerialContext{"Serial0", false, ""}, "200").response,
              "Please create the suninterface fiirst");
    EXPECT_EQ(config_frame_relay_map(on("R1"), {"Serial0", true, ""},
                                     line("frame-relay map ip 10.1.1.3 103", words))
                  .response,
              "Please create the suninterface fiirst");
    // A DLCI that does not read as a whole number is refused.
    EXPECT_TRUE(set_interface_dlci(on("R1"), sub, "20.5").refused);
}

TEST_F(DefaultNetworkServices, TheFrameRelayFlagOfAnInterfaceAndOfASubinterface) {
    const SerialContext serial0{"Serial0", false, ""};
    // Reads the layer-2 Frame Relay flag from all three views of one interface.
    auto flag = [&](const std::string& interface) {
        return in_all_views(1, interface, "l2_frame");
    };
    // For a main interface, the encapsulation and frame type come from its int_det row. A flag of
    // "1" also needs a map on the interface.
    put_detail(1, "Serial0", "encap_short", "framerelay");
    put_detail(1, "Serial0", "frame_type", "cisco");
    update_frame_l2_state(on("R1"), serial0);
    EXPECT_EQ(flag("Serial0"), std::vector<std::string>(3, "0"));  // no map yet
    config_frame_relay_map(
        on("R1"), serial0,
        line("frame-relay map ip 10.1.1.2 102", {"frame-relay", "map", "", "", ""}));
    update_frame_l2_state(on("R1"), serial0);
    EXPECT_EQ(flag("Serial0"), std::vector<std::string>(3, "1"));
    // Only the exact lowercase "framerelay" counts, so a change of case drops the flag to 0.
    put_detail(1, "Serial0", "encap_short", "FrameRelay");  // compared exactly
    update_frame_l2_state(on("R1"), serial0);
    EXPECT_EQ(flag("Serial0"), std::vector<std::string>(3, "0"));

    ASSERT_FALSE(enter_subinterface(on("R1"), "Serial1", "3").response);
    const SerialContext sub{"Serial1", true, "3"};
    // For a subinterface, the encapsulation and type come from its own frame_map_def row. Its flag
    // is written on Serial1.3 while Serial1 stays 0.
    session.execute(
        "UPDATE frame_map_def SET encap_short = 'framerelay', frame_type = 'NA' "
        "WHERE subint_num = '3'");
    update_frame_l2_state(on("R1"), sub);
    EXPECT_EQ(flag("Serial1.3"), std::vector<std::string>(3, "1"));
    EXPECT_EQ(flag("Serial1"), std::vector<std::string>(3, "0"));
    // A frame_type of "NA" raises the flag, but "Not Set" does not.
    session.execute("UPDATE frame_map_def SET frame_type = 'Not Set' WHERE subint_num = '3'");
    update_frame_l2_state(on("R1"), sub);
    EXPECT_EQ(flag("Serial1.3"), std::vector<std::string>(3, "0"));
}

TEST_F(DefaultNetworkServices, TheIsdnFlagNeedsAllSixSettings) {
    // The default network has no ISDN interface, so one is added to int_det and to the three views
    // with matching index and ref.
    session.execute("INSERT INTO int_det (\"index\", int_name, ref) VALUES (20, 'IsdnBri0', 1)");
    for (const char* table : {"route_ip_def", "ospf_ip_def", "eigrp_ip_def"})
        session.execute(std::string("INSERT INTO ") + table +
                        " (\"index\", ref, int_name) VALUES (20, 1, 'IsdnBri0')");
    auto flag = [&] { return in_all_views(1, "IsdnBri0", "l2_isdn"); };
    const std::vector<std::string> up(3, "1"), down(3, "0");
    // The six settings checked are a switch type (global or the interface's own), the dialer-list
    // type in any case, encapsulation exactly "ppp", the dialer destination, the dialer group and
    // the dialer string.
    put_setting("R1", "isdn_switch_type", "basic-ni1");
    put_setting("R1", "dlist_type", "PERMIT");  // any case
    put_detail(1, "IsdnBri0", "encap_short", "ppp");
    put_detail(1, "IsdnBri0", "dailer_dest_ip", "10.0.0.2");
    put_detail(1, "IsdnBri0", "d_group_num", "1");
    update_isdn_l2_state(on("R1"), "IsdnBri0");
    EXPECT_EQ(flag(), down);  // no dialer string
    put_detail(1, "IsdnBri0", "d_string", "5551234");
    update_isdn_l2_state(on("R1"), "IsdnBri0");
    EXPECT_EQ(flag(), up);
    put_detail(1, "IsdnBri0", "encap_short", "PPP");  // exact
    update_isdn_l2_state(on("R1"), "IsdnBri0");
    EXPECT_EQ(flag(), down);
    put_detail(1, "IsdnBri0", "encap_short", "ppp");
    // The interface's own switch type serves as the global one does.
    put_setting("R1", "isdn_switch_type", "Not Set");
    update_isdn_l2_state(on("R1"), "IsdnBri0");
    EXPECT_EQ(flag(), down);
    put_detail(1, "IsdnBri0", "isdn_switch_type", "basic-5ess");
    update_isdn_l2_state(on("R1"), "IsdnBri0");
    EXPECT_EQ(flag(), up);
}

// ------------------------------------------------------------ routing

TEST_F(DefaultNetworkServices, RipAndEigrpEnrolTheClassfulNetwork) {
    address("R1", "Ethernet0", "10.1.1.1", "255.255.255.0");
    address("R1", "Serial0", "10.2.2.1", "255.255.255.0");
    address("R1", "Serial1", "172.16.1.1", "255.255.0.0");
    const std::vector<std::string> net{"network", ""};
    // The classful network enrols every interface that lies in it, and the
    // router keeps the classful network.
    EXPECT_FALSE(
        config_network(on("R1"), RoutingProtocol::Rip, line("network 10.0.0.0", net)).refused);
    EXPECT_EQ(in_all_views(1, "Ethernet0", "nw_protocol"),
              (std::vector<std::string>{"r", "d", "d"}));
    EXPECT_EQ(view("route_ip_def", 1, "Serial0", "nw_protocol"), "r");
    EXPECT_EQ(view("route_ip_def", 1, "Serial0", "nwnum"), "10.0.0.0");
    EXPECT_EQ(view("route_ip_def", 1, "Serial1", "nw_protocol"), "d");
    // A subnet stands for its classful network too, and an interface's own
    // subnet still enrols it, also where the mask is shorter than the class.
    config_network(on("R1"), RoutingProtocol::Eigrp, line("network 10.1.1.0", net));
    EXPECT_EQ(view("eigrp_ip_def", 1, "Ethernet0", "nw_protocol"), "e");
    EXPECT_EQ(view("eigrp_ip_def", 1, "Serial0", "nw_protocol"), "e");
    EXPECT_EQ(view("eigrp_ip_def", 1, "Serial0", "nwnum"), "10.0.0.0");
    address("R1", "Serial1", "192.168.1.1", "255.255.0.0");
    config_network(on("R1"), RoutingProtocol::Eigrp, line("network 192.168.0.0", net));
    EXPECT_EQ(view("eigrp_ip_def", 1, "Serial1", "nw_protocol"), "e");
    config_network(on("R1"), RoutingProtocol::Rip, line("network 11.0.0.0", net));
    EXPECT_EQ(view("route_ip_def", 1, "Serial1", "nw_protocol"), "d");

    // The word count must fit the process; without a process nothing happens.
    EXPECT_TRUE(
        config_network(on("R1"), RoutingProtocol::Rip,
                       line("network 10.1.1.0 0.0.0.255 area 0", {"network", "", "", "area", ""}))
            .refused);
    EXPECT_TRUE(
        config_network(on("R1"), RoutingProtocol::Ospf, line("network 10.1.1.0", net)).refused);
    EXPECT_FALSE(
        config_network(on("R1"), RoutingProtocol::None, line("network 10.1.1.0", net)).refused);

    // Removing the process forgets its statements too.
    ASSERT_FALSE(remove_routing_protocol(on("R1"), RoutingProtocol::Rip).refused);
    // Removing RIP clears only the route view's tag and nwnum. The EIGRP tag set above stays in
    // the third view.
    EXPECT_EQ(in_all_views(1, "Ethernet0", "nw_protocol"),
              (std::vector<std::string>{"d", "d", "e"}));
    EXPECT_EQ(view("route_ip_def", 1, "Ethernet0", "nwnum"), "UA");
}

TEST_F(DefaultNetworkServices, StatementsAreKeptAsTypedAndMatchedWheneverEitherSideChanges) {
    const std::vector<std::string> net{"network", ""};
    const std::vector<std::string> area{"network", "", "", "area", ""};
    // Lists device 1's network_statement rows in the order entered, as "protocol network wildcard
    // area;". A RIP row has empty wildcard and area, which leaves the two blanks before each
    // semicolon.
    auto kept = [&] {
        std::string list;
        for (auto rows = session.open_recordset(
                 "SELECT protocol, network, wildcard, area FROM network_statement "
                 "WHERE dev_ref = 1 ORDER BY rowid");
             !rows.eof(); rows.move_next())
            list +=
                rows.text(0) + " " + rows.text(1) + " " + rows.text(2) + " " + rows.text(3) + ";";
        return list;
    };
    // Typed before any address: kept, and nothing is enrolled yet.
    config_network(on("R1"), RoutingProtocol::Rip, line("network 192.168.1.0", net));
    config_network(on("R1"), RoutingProtocol::Rip, line("network 172.16.0.0", net));
    // A statement identical to a kept one is not stored again.
    config_network(on("R1"), RoutingProtocol::Rip, line("network 192.168.1.0", net));  // once
    EXPECT_EQ(kept(), "r 192.168.1.0  ;r 172.16.0.0  ;");
    EXPECT_EQ(view("route_ip_def", 1, "Ethernet0", "nw_protocol"), "d");

    // The address enrols the interface; taking it away takes it out again.
    address("R1", "Ethernet0", "192.168.1.1", "255.255.255.0");
    EXPECT_EQ(view("route_ip_def", 1, "Ethernet0", "nw_protocol"), "r");
    EXPECT_EQ(view("route_ip_def", 1, "Ethernet0", "nwnum"), "192.168.1.0");
    ASSERT_TRUE(clear_int_ip(on("R1"), "Ethernet0"));
    EXPECT_EQ(view("route_ip_def", 1, "Ethernet0", "nw_protocol"), "d");
    EXPECT_EQ(view("route_ip_def", 1, "Ethernet0", "nwnum"), "UA");
    address("R1", "Ethernet0", "172.16.1.1", "255.255.255.0");
    EXPECT_EQ(view("route_ip_def", 1, "Ethernet0", "nwnum"), "172.16.0.0");

    // Two OSPF statements cover Serial0: the first typed places it, and the
    // second is kept beside it with its own wildcard and area.
    address("R1", "Serial0", "10.1.1.1", "255.255.255.0");
    // Serial0 is enrolled by the area-1 line typed first. The wider area-0 line is still kept as
    // its own statement.
    config_network(on("R1"), RoutingProtocol::Ospf,
                   line("network 10.1.1.0 0.0.0.255 area 1", area));
    config_network(on("R1"), RoutingProtocol::Ospf,
                   line("network 10.0.0.0 0.255.255.255 area 0", area));
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "nw_protocol"), "o");
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "int_area_num"), "1");
    // OSPF's nwnum holds the network and the wildcard together, as typed.
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "nwnum"), "10.1.1.0 0.0.0.255");
    // The peer R2 Serial0 records the neighbouring interface's area.
    EXPECT_EQ(view("ospf_ip_def", 2, "Serial0", "nxt_int_area_num"), "1");
    EXPECT_EQ(kept(),
              "r 192.168.1.0  ;r 172.16.0.0  ;o 10.1.1.0 0.0.0.255 1;o 10.0.0.0 0.255.255.255 0;");
    // The RIP statements enrol nothing in OSPF's view, nor OSPF's in RIP's.
    EXPECT_EQ(view("route_ip_def", 1, "Serial0", "nw_protocol"), "d");
    EXPECT_EQ(view("ospf_ip_def", 1, "Ethernet0", "nw_protocol"), "d");

    // Removing a process forgets its statements and leaves the others.
    remove_routing_protocol(on("R1"), RoutingProtocol::Ospf);
    EXPECT_EQ(kept(), "r 192.168.1.0  ;r 172.16.0.0  ;");
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "nw_protocol"), "d");
    // After OSPF is removed, a new address on Serial0 finds no OSPF statement and stays "d". The
    // RIP statements go on matching Ethernet0.
    address("R1", "Serial0", "10.1.1.5", "255.255.255.0");
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "nw_protocol"), "d");
    EXPECT_EQ(view("route_ip_def", 1, "Ethernet0", "nw_protocol"), "r");
}

TEST_F(DefaultNetworkServices, OspfAreasAndTheirWayToTheBackbone) {
    // R1: Serial0 to R2 in area 1, Ethernet0 in area 0.  R2: Serial1 to R3 in
    // area 1 as well.
    address("R1", "Serial0", "10.1.1.1", "255.255.255.0");
    address("R1", "Ethernet0", "10.0.0.1", "255.0.0.0");
    address("R2", "Serial0", "10.1.1.2", "255.255.255.0");
    address("R2", "Serial1", "10.2.2.1", "255.255.255.0");
    const std::vector<std::string> words{"network", "", "", "area", ""};
    auto ospf = [&](const std::string& device, const std::string& typed) {
        return config_network(on(device), RoutingProtocol::Ospf, line(typed, words));
    };
    ospf("R1", "network 10.1.1.0 0.0.0.3 area 1");
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "nw_protocol"), "o");
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "int_area_num"), "1");
    // The router keeps the statement as typed; the area goes with the
    // interface.
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "nwnum"), "10.1.1.0 0.0.0.3");
    EXPECT_EQ(view("ospf_ip_def", 2, "Serial0", "nxt_int_area_num"), "1");
    // With no interface of R1 in area 0 yet, area 1 is not connected to the backbone.
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "con_to_backbone"), "False");

    // Once the router has an area-0 interface, its area-1 interfaces are marked connected, and so
    // is the peer's record of them.
    ospf("R1", "network 10.0.0.1 0.0.0.0 area 0");  // connects area 1
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "con_to_backbone"), "True");
    EXPECT_EQ(view("ospf_ip_def", 2, "Serial0", "nxt_con_to_backbone"), "True");

    ospf("R2", "network 10.2.2.0 0.0.0.255 area 1");  // joins a connected area
    // R2 joins area 1 through its own line. It is marked connected because the area already
    // reaches the backbone through R1.
    EXPECT_EQ(view("ospf_ip_def", 2, "Serial1", "con_to_backbone"), "True");
    EXPECT_EQ(view("ospf_ip_def", 3, "Serial0", "nxt_int_area_num"), "1");
    // The area goes through area_number, and "1.5" is not a whole number, so the line is refused.
    EXPECT_TRUE(ospf("R2", "network 10.2.2.0 0.0.0.255 area 1.5").refused);

    EXPECT_EQ(config_stub_area(on("R1"), "0", 'S').response,
              "Backbone area(Area 0) cannot be set as stub type");
    // Success answers "" rather than no response. The 'T' marks R1's area-1 interfaces and the
    // peer's record of them, while R2's own Serial1 in area 1 stays 'N' because the setting is per
    // router.
    EXPECT_EQ(config_stub_area(on("R1"), "1", 'T').response, "");
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "int_area_type"), "T");
    EXPECT_EQ(view("ospf_ip_def", 2, "Serial0", "nxt_int_area_type"), "T");
    EXPECT_EQ(view("ospf_ip_def", 2, "Serial1", "int_area_type"), "N");  // R2's own

    // Addresses a statement of another area covers already are ignored with
    // the router's message; in the same area the statement is kept once.
    const std::vector<std::string> statements_before = [&] {
        std::vector<std::string> list;
        for (const auto& kept : network_statements(session, 1, RoutingProtocol::Ospf))
            list.push_back(kept.network + " " + kept.wildcard + " " + kept.area);
        return list;
    }();
    // Both lines cover Serial0, which the area-1 statement has already placed. They are ignored
    // with the message, not refused, and nothing is kept.
    for (const char* typed :
         {"network 10.1.1.1 0.0.0.0 area 2", "network 10.1.1.0 0.0.0.255 area 0"}) {
        const auto ignored = ospf("R1", typed);
        EXPECT_FALSE(ignored.refused);
        EXPECT_EQ(ignored.response, "% OSPF: \"" + std::string(typed) +
                                        "\" is ignored. It is a subset of a "
                                        "previous entry.");
    }
    // A line of the same area as the placing statement is kept. So is a wider area-2 line, and
    // Serial0 keeps area 1 from the statement typed first.
    EXPECT_FALSE(ospf("R1", "network 10.1.1.1 0.0.0.0 area 1").response);
    EXPECT_FALSE(ospf("R1", "network 10.0.0.0 0.255.255.255 area 2").response);  // wider
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "int_area_num"), "1");
    EXPECT_EQ(network_statements(session, 1, RoutingProtocol::Ospf).size(),
              statements_before.size() + 2);

    // An interface whose new address no statement covers leaves its area.
    address("R2", "Serial1", "10.3.3.1", "255.255.255.0");
    // With no statement covering the new address, the interface is untagged and its area becomes
    // -1.
    EXPECT_EQ(view("ospf_ip_def", 2, "Serial1", "nw_protocol"), "d");
    EXPECT_EQ(view("ospf_ip_def", 2, "Serial1", "int_area_num"), "-1");

    // Removing OSPF drops its tags, and the interfaces leave their areas.
    remove_routing_protocol(on("R1"), RoutingProtocol::Ospf);
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "nw_protocol"), "d");
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "int_area_num"), "-1");
}

// A router keeps an area's stub setting whenever it is typed: before its
// interfaces are in the area, they take it as they join; "no area N stub
// no-summary" makes a totally stubby area a stub area, "no area N stub" a
// normal one; "no router ospf" takes the settings with the process.
TEST_F(DefaultNetworkServices, AnAreasStubSettingIsKeptWhateverItsInterfaces) {
    address("R1", "Serial0", "10.1.1.1", "255.255.255.0");
    address("R2", "Serial0", "10.1.1.2", "255.255.255.0");
    // Setting a stub area that no interface is in yet succeeds; the interface stays 'N' until it
    // joins.
    EXPECT_EQ(config_stub_area(on("R1"), "2", 'T').response, "");
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "int_area_type"), "N");
    const std::vector<std::string> words{"network", "", "", "area", ""};
    config_network(on("R1"), RoutingProtocol::Ospf,
                   line("network 10.1.1.0 0.0.0.255 area 2", words));
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "int_area_type"), "T");
    EXPECT_EQ(view("ospf_ip_def", 2, "Serial0", "nxt_int_area_type"), "T");
    // Passing true removes only no-summary, making the area 'S'. Passing false makes it normal
    // again.
    EXPECT_FALSE(remove_stub_area(on("R1"), "2", true).refused);
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "int_area_type"), "S");
    EXPECT_FALSE(remove_stub_area(on("R1"), "2", false).refused);
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "int_area_type"), "N");
    config_stub_area(on("R1"), "2", 'S');
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "int_area_type"), "S");
    // Removing the process drops the stub setting, so rejoining area 2 gives 'N'.
    remove_routing_protocol(on("R1"), RoutingProtocol::Ospf);
    config_network(on("R1"), RoutingProtocol::Ospf,
                   line("network 10.1.1.0 0.0.0.255 area 2", words));
    EXPECT_EQ(view("ospf_ip_def", 1, "Serial0", "int_area_type"), "N");
}

// "no router ospf" takes every line typed under the process: its
// statements, its areas' stub settings and its virtual link.
TEST_F(DefaultNetworkServices, NoRouterOspfTakesEveryLineTypedUnderIt) {
    address("R1", "Serial0", "10.1.1.1", "255.255.255.0");
    const std::vector<std::string> words{"network", "", "", "area", ""};
    config_network(on("R1"), RoutingProtocol::Ospf,
                   line("network 10.1.1.0 0.0.0.255 area 1", words));
    config_stub_area(on("R1"), "2", 'S');
    config_virtual_link(on("R1"), "1", "3.3.3.3");
    EXPECT_EQ(text("SELECT virtual_link || ' ' || transit_area || ' ' || vlink_to_router FROM "
                   "ospf_dev_def WHERE dev_name = 'R1'"),
              "1 1 3.3.3.3");
    // All three parts of the device row return to 0, 0 and "UA". The stub setting reads "nill" and
    // no statements remain.
    remove_routing_protocol(on("R1"), RoutingProtocol::Ospf);
    EXPECT_EQ(text("SELECT virtual_link || ' ' || transit_area || ' ' || vlink_to_router FROM "
                   "ospf_dev_def WHERE dev_name = 'R1'"),
              "0 0 UA");
    EXPECT_EQ(setting("R1", "ospf_area_stub"), "nill");
    EXPECT_TRUE(network_statements(session, 1, RoutingProtocol::Ospf).empty());
}

// Each router keeps the virtual link it was given, as typed, in its own
// row, whether or not either end runs OSPF yet or the address is the other
// router's id: the routes decide whether it comes up.  A router keeps one:
// a second is refused with a message naming the one kept, and "no area N
// virtual-link" takes it away.  The router's own stub setting of the
// transit area refuses it, with its message, and keeps nothing, and a
// router refuses the stub setting of its transit area the other way
// round; another router's settings decide nothing here.
TEST_F(DefaultNetworkServices, AVirtualLinkIsKeptAsTypedOnItsOwnRouter) {
    const auto link_of = [&](const char* router) {
        // Reads R1's, R2's or R3's link as "flag transit area router id" from its own ospf_dev_def
        // row.
        return text(std::string("SELECT virtual_link || ' ' || transit_area || ' ' || "
                                "vlink_to_router FROM ospf_dev_def WHERE dev_name = '") +
                    router + "'");
    };
    EXPECT_EQ(config_virtual_link(on("R1"), "1", "3.3.3.3").response, "");
    EXPECT_EQ(link_of("R1"), "1 1 3.3.3.3");
    EXPECT_EQ(link_of("R2"), "0 0 UA");
    // The same line again changes nothing; another is refused.
    EXPECT_EQ(config_virtual_link(on("R1"), "1", "3.3.3.3").response, "");
    EXPECT_EQ(config_virtual_link(on("R1"), "2", "2.2.2.2").response,
              "% OSPF: This router keeps one virtual link, area 1 virtual-link 3.3.3.3: remove "
              "it before another is configured");
    EXPECT_EQ(link_of("R1"), "1 1 3.3.3.3");
    // Removal must name the kept address. Another address gets the message and leaves the link in
    // place.
    EXPECT_EQ(remove_virtual_link(on("R1"), "1", "2.2.2.2").response,
              "%No matching virtual link to delete");
    EXPECT_EQ(link_of("R1"), "1 1 3.3.3.3");
    EXPECT_FALSE(remove_virtual_link(on("R1"), "1", "3.3.3.3").response);
    EXPECT_EQ(link_of("R1"), "0 0 UA");
    // Once removed, a different link may be given.
    config_virtual_link(on("R1"), "2", "2.2.2.2");
    EXPECT_EQ(link_of("R1"), "1 2 2.2.2.2");
    // No area is marked as joined to the backbone when it is typed.
    EXPECT_EQ(text("SELECT count(*) FROM ospf_ip_def WHERE con_to_backbone <> 0"), "0");
    EXPECT_EQ(config_stub_area(on("R1"), "2", 'T').response,
              "Transit area(Area 2) cannot be set as stub type");

    // R2 puts Serial1 in area 3 and makes area 3 a stub, so its own transit through area 3 is
    // refused and its row keeps "0 0 UA".
    address("R2", "Serial1", "10.2.2.1", "255.255.255.0");
    const std::vector<std::string> words{"network", "", "", "area", ""};
    config_network(on("R2"), RoutingProtocol::Ospf, line("network 10.2.2.1 0.0.0.0 area 3", words));
    config_stub_area(on("R2"), "3", 'S');
    EXPECT_EQ(config_virtual_link(on("R2"), "3", "3.3.3.3").response,
              "Stub areas cannot act as transit areas");
    EXPECT_EQ(link_of("R2"), "0 0 UA");
    // R3 has no stub setting for area 3, so R2's setting does not stop R3's link.
    EXPECT_EQ(config_virtual_link(on("R3"), "3", "2.2.2.2").response, "");
    EXPECT_EQ(link_of("R3"), "1 3 2.2.2.2");
}

TEST_F(DefaultNetworkServices, NetworkLinesTagTranslationsAndPools) {
    const std::vector<std::string> static_words{"ip", "nat", "inside", "source", "static", "", ""};
    // The NAT translations and the pool are typed before any network line, and are tagged as the
    // lines arrive.
    config_ip_nat(on("R1"), true, "",
                  line("ip nat inside source static 10.0.0.5 172.16.5.1", static_words));
    config_ip_nat(on("R1"), true, "",
                  line("ip nat outside source static 127.0.0.1 224.0.0.1",
                       {"ip", "nat", "outside", "source", "static", "", ""}));
    config_nat_pool(on("R1"), line("ip nat pool P 192.168.5.10 192.168.5.20 netmask 255.255.255.0",
                                   {"ip", "nat", "pool", "", "", "", "netmask", ""}));
    config_network(on("R1"), RoutingProtocol::Eigrp, line("network 172.16.0.0", {"network", ""}));
    EXPECT_EQ(text("SELECT in_gl_rprot FROM nat_inout_def WHERE inside_global = '172.16.5.1'"),
              "e");
    EXPECT_EQ(text("SELECT out_gl_rprot FROM nat_inout_def WHERE outside_global = '224.0.0.1'"),
              "d");
    config_network(on("R1"), RoutingProtocol::Ospf,
                   line("network 192.168.5.0 0.0.0.255 area 0", {"network", "", "", "area", ""}));
    EXPECT_EQ(text("SELECT glob_port FROM nat_pool WHERE pool_name = 'P'"), "o");

    // A process the router does not run takes no letter away; each process
    // removed takes its own.
    remove_routing_protocol(on("R1"), RoutingProtocol::Rip);
    EXPECT_EQ(text("SELECT in_gl_rprot FROM nat_inout_def WHERE inside_global = '172.16.5.1'"),
              "e");
    EXPECT_EQ(text("SELECT glob_port FROM nat_pool WHERE pool_name = 'P'"), "o");
    // Each removal clears only its own protocol's letter, so the OSPF-tagged pool keeps 'o' until
    // OSPF goes.
    remove_routing_protocol(on("R1"), RoutingProtocol::Eigrp);
    EXPECT_EQ(text("SELECT in_gl_rprot FROM nat_inout_def WHERE inside_global = '172.16.5.1'"),
              "d");
    EXPECT_EQ(text("SELECT glob_port FROM nat_pool WHERE pool_name = 'P'"), "o");
    remove_routing_protocol(on("R1"), RoutingProtocol::Ospf);
    EXPECT_EQ(text("SELECT glob_port FROM nat_pool WHERE pool_name = 'P'"), "d");
}

// A translation or a pool added after the network line that covers it takes
// its letter as one added before it does.
TEST_F(DefaultNetworkServices, ATranslationTypedAfterItsNetworkLineIsTaggedAlike) {
    // Network lines first, translation and pool after. The tags come out the same as in the
    // reverse order above.
    config_network(on("R1"), RoutingProtocol::Eigrp, line("network 172.16.0.0", {"network", ""}));
    config_network(on("R1"), RoutingProtocol::Ospf,
                   line("network 192.168.5.0 0.0.0.255 area 0", {"network", "", "", "area", ""}));
    config_ip_nat(on("R1"), true, "",
                  line("ip nat inside source static 10.0.0.5 172.16.5.1",
                       {"ip", "nat", "inside", "source", "static", "", ""}));
    config_nat_pool(on("R1"), line("ip nat pool P 192.168.5.10 192.168.5.20 netmask 255.255.255.0",
                                   {"ip", "nat", "pool", "", "", "", "netmask", ""}));
    EXPECT_EQ(text("SELECT in_gl_rprot FROM nat_inout_def WHERE inside_global = '172.16.5.1'"),
              "e");
    EXPECT_EQ(text("SELECT glob_port FROM nat_pool WHERE pool_name = 'P'"), "o");
}

// ------------------------------------------------------------ NAT

TEST_F(DefaultNetworkServices, NatInterfacesStaticTranslationsAndPools) {
    const std::vector<std::string> inside{"ip", "nat", "inside"};
    // The inside and outside flags are written on the interface's rows in all three views, and
    // each replaces the other.
    config_ip_nat(on("R1"), false, "Ethernet0", line("ip nat inside", inside));
    EXPECT_EQ(in_all_views(1, "Ethernet0", "nat_inside_int"), std::vector<std::string>(3, "1"));
    config_ip_nat(on("R1"), false, "Ethernet0", line("ip nat outside", {"ip", "nat", "outside"}));
    EXPECT_EQ(in_all_views(1, "Ethernet0", "nat_inside_int"), std::vector<std::string>(3, "0"));
    EXPECT_EQ(in_all_views(1, "Ethernet0", "nat_outside_int"), std::vector<std::string>(3, "1"));
    // Interface flags alone leave the router's nat_status at 0.
    EXPECT_EQ(text("SELECT nat_status FROM nat_dev_def WHERE dev_name = 'R1'"), "0");
    // An interface the router does not have is refused.
    EXPECT_TRUE(config_ip_nat(on("R1"), false, "Serial9", line("ip nat inside", inside)).refused);

    const std::vector<std::string> static_words{"ip", "nat", "inside", "source", "static", "", ""};
    // A static translation typed twice is stored twice. Its first translation sets nat_status to
    // 1.
    for (int i = 0; i < 2; ++i)
        config_ip_nat(on("R1"), true, "",
                      line("ip nat inside source static 10.0.0.1 200.0.0.1", static_words));
    EXPECT_EQ(count("SELECT count(*) FROM nat_inout_def WHERE inside_local = '10.0.0.1' AND "
                    "inside_global = '200.0.0.1' AND outside_local = 'UA' AND ref = 1"),
              2);
    EXPECT_EQ(text("SELECT nat_status FROM nat_dev_def WHERE dev_name = 'R1'"), "1");

    const std::vector<std::string> list_words{"ip",   "nat", "inside", "source",
                                              "list", "",    "pool",   ""};
    const std::vector<std::string> pool_words{"ip", "nat", "pool", "", "", "", "netmask", ""};
    // On R2 the list line comes before the pool. The pool line then completes the same row, so one
    // row holds list 1 and the range.
    config_nat_pool(on("R2"), line("ip nat inside source list 1 pool P", list_words));
    config_nat_pool(on("R2"),
                    line("ip nat pool P 200.0.0.1 200.0.0.9 netmask 255.255.255.0", pool_words));
    // On R1 the pool comes first and the list attaches number 2 to it. A second pool line replaces
    // the range and mask in that row instead of adding one.
    config_nat_pool(on("R1"),
                    line("ip nat pool P 201.0.0.1 201.0.0.9 netmask 255.255.255.0", pool_words));
    config_nat_pool(on("R1"), line("ip nat inside source list 2 pool P", list_words));
    config_nat_pool(on("R1"),
                    line("ip nat pool P 202.0.0.1 202.0.0.9 netmask 255.255.0.0", pool_words));
    std::vector<std::string> pools;
    for (auto set = session.open_recordset(
             "SELECT pool_name || ' ' || accesslist_num || ' ' || beg_in_global || ' ' || "
             "end_in_global || ' ' || subnet_mask || ' ' || dev_ref FROM nat_pool ORDER BY rowid");
         !set.eof(); set.move_next())
        pools.push_back(set.text(0));
    EXPECT_EQ(pools, (std::vector<std::string>{"P 1 200.0.0.1 200.0.0.9 255.255.255.0 2",
                                               "P 2 202.0.0.1 202.0.0.9 255.255.0.0 1"}));
    EXPECT_EQ(text("SELECT nat_status FROM nat_dev_def WHERE dev_name = 'R2'"), "1");
}

// ------------------------------------------------------------ access lists

TEST_F(DefaultNetworkServices, AccessListEntriesAndTheirBinding) {
    auto entry = [&](const std::string& device, const std::string& typed,
                     std::vector<std::string> words) {
        return config_access_list(on(device), line(typed, std::move(words)));
    };
    entry("R1", "access-list 1 permit any", {"access-list", "", "", "any"});
    entry("R1", "access-list 1 Deny any", {"access-list", "", "", "any"});
    entry("R1", "access-list 1 deny 10.0.0.0 0.255.255.255", {"access-list", "", "", "", ""});
    entry("R1", "access-list 1 permit 10.1.1.1", {"access-list", "", "", ""});
    entry("R2", "access-list 1 permit any", {"access-list", "", "", "any"});
    std::vector<std::string> rows;
    for (auto set = session.open_recordset("SELECT * FROM access_list ORDER BY rowid"); !set.eof();
         set.move_next())
        rows.push_back(set.text(0) + " " + set.text(1) + " " + set.text(2) + " " + set.text(3) +
                       " " + set.text(4));
    EXPECT_EQ(rows, (std::vector<std::string>{"1 any any False 1", "1 any any True 1",
                                              "1 10.0.0.0 0.255.255.255 True 1",
                                              "1 10.1.1.1 0.0.0.0 False 1", "1 any any False 2"}));

    const std::vector<std::string> group{"ip", "access-group", "", "in"};
    // Binding sets in_acl_num in all three views.
    EXPECT_FALSE(
        apply_access_group(on("R1"), "Ethernet0", line("ip access-group 1 in", group)).response);
    EXPECT_EQ(in_all_views(1, "Ethernet0", "in_acl_num"), std::vector<std::string>(3, "1"));
    // A second inbound binding is answered with the message even when it names the same list. An
    // outbound list is bound separately.
    EXPECT_EQ(
        apply_access_group(on("R1"), "Ethernet0", line("ip access-group 1 in", group)).response,
        "Another access list is applied on this interface\r\nPlease remove that list");
    apply_access_group(on("R1"), "Ethernet0",
                       line("ip access-group 2 out", {"ip", "access-group", "", "out"}));
    EXPECT_EQ(view("route_ip_def", 1, "Ethernet0", "out_acl_num"), "2");

    const std::vector<std::string> no_group{"no", "ip", "access-group", "", "in"};
    // Unbinding must name the bound list. Naming 2 leaves 1 in place, and naming 1 resets all
    // three views to -1.
    remove_access_group(on("R1"), "Ethernet0", line("no ip access-group 2 in", no_group));
    EXPECT_EQ(view("route_ip_def", 1, "Ethernet0", "in_acl_num"), "1");
    remove_access_group(on("R1"), "Ethernet0", line("no ip access-group 1 in", no_group));
    EXPECT_EQ(in_all_views(1, "Ethernet0", "in_acl_num"), std::vector<std::string>(3, "-1"));

    // Deleting R1's list 1 removes only R1's entries. Bindings are not touched, so out_acl_num
    // still reads 2.
    delete_access_list(on("R1"), line("no access-list 1", {"no", "access-list", ""}));
    EXPECT_EQ(count("SELECT count(*) FROM access_list"), 1);  // R2's list stays
    EXPECT_EQ(view("route_ip_def", 1, "Ethernet0", "out_acl_num"), "2");
    EXPECT_TRUE(entry("R9", "access-list 1 permit any", {"access-list", "", "", "any"}).refused);
}

// ------------------------------------------------------------ switching

TEST_F(DefaultNetworkServices, VlansUnderTheVtpMode) {
    const std::vector<std::string> add{"vlan", ""};
    // The answer gives the number and the name. A VLAN without one is named by default_vlan_name.
    EXPECT_EQ(config_vlan(on("2950"), line("vlan 5", add)).response,
              "VLAN  5  added:\r\n    Name:  VLAN0005");
    EXPECT_EQ(
        config_vlan(on("2950"), line("vlan 10 name Sales", {"vlan", "", "name", ""})).response,
        "VLAN  10  added:\r\n    Name:  Sales");
    // An existing VLAN named again takes the name, whichever line came
    // first; "vlan N" alone and the name it has already change nothing.
    EXPECT_EQ(
        config_vlan(on("2950"), line("vlan 10 name Other", {"vlan", "", "name", ""})).response,
        "VLAN  10  modified:\r\n    Name:  Other");
    EXPECT_EQ(text("SELECT vlan_name FROM vlan_info WHERE vlan_num = 10"), "Other");
    // A line that changes nothing answers with no response. Removing a VLAN that does not exist
    // answers nothing either.
    EXPECT_FALSE(config_vlan(on("2950"), line("vlan 10", add)).response);
    EXPECT_FALSE(
        config_vlan(on("2950"), line("vlan 10 name Other", {"vlan", "", "name", ""})).response);
    EXPECT_EQ(text("SELECT vlan_name FROM vlan_info WHERE vlan_num = 10"), "Other");
    EXPECT_FALSE(config_vlan(on("2950"), line("no vlan 7", {"no", "vlan", ""})).response);
    config_vlan(on("2950"), line("no vlan 5", {"no", "vlan", ""}));
    EXPECT_EQ(count("SELECT count(*) FROM vlan_info"), 1);

    const std::string refusal =
        "switch should be either in server or transparent mode to configure vlan";
    // In client mode, adding and removing are both refused with the same message.
    ASSERT_FALSE(set_vtp_mode(on("2950"), "client").refused);
    EXPECT_EQ(setting("2950", "vtp_mode"), "client");
    EXPECT_EQ(config_vlan(on("2950"), line("vlan 3", add)).response, refusal);
    EXPECT_EQ(config_vlan(on("2950"), line("no vlan 10", {"no", "vlan", ""})).response, refusal);
    // The mode is compared regardless of case: "CLIENT" refuses too.
    put_setting("2950", "vtp_mode", "CLIENT");
    EXPECT_EQ(config_vlan(on("2950"), line("vlan 3", add)).response, refusal);
    set_vtp_mode(on("2950"), "transparent");
    EXPECT_EQ(config_vlan(on("2950"), line("vlan 3", add)).response,
              "VLAN  3  added:\r\n    Name:  VLAN0003");
    // Without a vtp_mode row, VLAN lines are refused, and set_vtp_mode has no row to write so it
    // is refused too.
    session.execute("DELETE FROM routervariables_def WHERE Config_Variable = 'vtp_mode'");
    EXPECT_EQ(config_vlan(on("2950"), line("vlan 4", add)).response, refusal);
    EXPECT_TRUE(set_vtp_mode(on("2950"), "server").refused);
}

// Every switch shares the VLAN list, so every switch's revision moves with
// a change of it; a line that changes nothing moves no revision.
TEST_F(DefaultNetworkServices, VlanChangesMoveEverySwitchsRevision) {
    // Turns R2 into a 1912 switch row so that a second switch shares the list.
    session.execute("UPDATE device SET \"index\" = 2, Dev_cat = '1912' WHERE Device_Name = 'R2'");
    put_setting("R2", "vtp_revision", "");  // a network saved before the counter was kept
    const auto revisions = [&] {
        return setting("2950", "vtp_revision") + " " + setting("R2", "vtp_revision") + " " +
               setting("R1", "vtp_revision");
    };
    // An empty revision reads as empty text, hence the double blank. R1 is a router and stays 0
    // throughout.
    EXPECT_EQ(revisions(), "0  0");
    const std::vector<std::string> add{"vlan", ""};
    // The first change sets both switches to 1, the empty revision counting as 0.
    config_vlan(on("2950"), line("vlan 5", add));
    EXPECT_EQ(revisions(), "1 1 0");
    config_vlan(on("2950"), line("vlan 5", add));
    config_vlan(on("2950"), line("no vlan 7", {"no", "vlan", ""}));
    EXPECT_EQ(revisions(), "1 1 0");
    // A new name is a change of the list.
    config_vlan(on("2950"), line("vlan 5 name Other", {"vlan", "", "name", ""}));
    EXPECT_EQ(revisions(), "2 2 0");
    // A change typed on either switch moves every switch's revision.
    config_vlan(on("R2"), line("no vlan 5", {"no", "vlan", ""}));
    EXPECT_EQ(revisions(), "3 3 0");
    // A line refused in client mode changes the list, and so the revisions, not at all.
    set_vtp_mode(on("2950"), "client");
    config_vlan(on("2950"), line("vlan 6", add));
    EXPECT_EQ(revisions(), "3 3 0");
}

// A switch keeps each entry once however often its line is typed; the same
// line on another switch is that switch's own entry.
TEST_F(DefaultNetworkServices, StaticAndStickyMacEntriesAreKeptOncePerSwitch) {
    const auto words =
        line("mac-address-table static 0000.1111.2222 vlan 1 interface FastEthernet 0/1",
             {"mac-address-table", "static", "", "vlan", "", "interface", "FastEthernet", ""});
    // The port is stored as the typed number "0/1", without the interface word.
    add_static_mac(on("2950"), words);
    add_static_mac(on("2950"), words);
    add_static_mac(on("1912"), words);
    EXPECT_EQ(text("SELECT group_concat(device, ' ') FROM mac_addr WHERE vla_num = 1 AND "
                   "mac_addr = '0000.1111.2222' AND type = 'static' AND ports = '0/1'"),
              "2950 1912");
    const auto sticky = line("switchport port-security mac-address sticky 0000.0c12.3fab",
                             {"switchport", "port-security", "mac-address", "sticky", ""});
    // A sticky address typed twice on one port of one switch is kept once.
    add_secure_mac(on("2950"), "0/3", sticky);
    add_secure_mac(on("2950"), "0/3", sticky);
    EXPECT_EQ(text("SELECT group_concat(port || ' ' || mac_addr || ' ' || device, ';') "
                   "FROM port_security"),
              "0/3 0000.0c12.3fab 2950");
}

}  // namespace

namespace {

// A loaded network of the modular and the other palette models, as the
// loaders leave it in the working tables.
constexpr const char* kModularNetwork = R"(
table device
columns index | Dev_cat | Device_Name
1 | 2610 | R1
1 | 2620 | R2
2 | 1912 | S1
2 | 2950 | S2
3 | PC | PC1

table rout_dev
columns dev_no | dev_name
1 | R1
2 | R2
3 | S1
4 | S2
5 | PC1

table int_device
columns index | dev_name
1 | R1
2 | R2

table int_det
columns index | int_name | ref
1 | Ethernet0/0 | 1
2 | WAN Slot 0/Serial0 | 1
3 | WAN Slot 0/Serial1 | 1
4 | FastEthernet0/0 | 2
5 | Serial0/0 | 2
6 | Serial0/1 | 2
7 | WAN Slot 1/IsdnBri0 | 2

table route_ip
columns index | ref | int_name
1 | 1 | Ethernet0/0
2 | 1 | WAN Slot 0/Serial0
3 | 3 | Ethernet0/1
4 | 3 | FastEthernet0/26
5 | 4 | FastEthernet0/1
6 | 5 | Ethernet0
)";

TEST(InterfaceNames, EveryModelsNamesAreFoundFromTheTypedWords) {
    vexlab::test::TempDir dir;
    DatabaseSession session;
    vexlab::test::empty_database(session, dir.file("net.mdb"));
    // Loads the text tables into the working tables. working_set then points lookups at those
    // tables instead of the *_def ones.
    vexlab::state::load_table_text(session, vexlab::state::SchemaRegistry::instance(),
                                   kModularNetwork, "modular network");
    const auto tables = NetworkTableSet::working_set();
    // "0/1" on R1 reaches "WAN Slot 0/Serial1", because a slot/port number matches a slot card's
    // name. A slot with no card, or a number without a slot, gives nullopt. The device name is
    // matched regardless of case. The switches and PC1 have no int_det rows and are found through
    // route_ip.
    struct Case {
        const char *device, *keyword, *number;
        std::optional<std::string> name;
    } cases[] = {
        {"R1", "ethernet", "0/0", "Ethernet0/0"},
        {"R1", "serial", "0/1", "WAN Slot 0/Serial1"},
        {"r1", "Serial", "0/0", "WAN Slot 0/Serial0"},
        {"R1", "serial", "1/0", std::nullopt},
        {"R1", "serial", "0", std::nullopt},
        {"R2", "fastethernet", "0/0", "FastEthernet0/0"},
        {"R2", "serial", "0/1", "Serial0/1"},
        {"R2", "bri", "1/0", "WAN Slot 1/IsdnBri0"},
        {"R2", "ethernet", "0/0", std::nullopt},
        {"S1", "ethernet", "0/1", "Ethernet0/1"},
        {"S1", "FastEthernet", "0/26", "FastEthernet0/26"},
        {"S2", "fastethernet", "0/1", "FastEthernet0/1"},
        {"PC1", "ethernet", "0", "Ethernet0"},
        {"R9", "serial", "0", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_interface(session, tables, c.device, c.keyword, c.number), c.name)
            << c.device << " " << c.keyword << " " << c.number;
}

}  // namespace

namespace {

// Typed at the console on a network of modular routers whose serial ports
// sit on slot cards: the interface words a learner types reach the names the
// designer stored ("WAN Slot 0/Serial0", "Ethernet0/0"), and so do the
// subinterfaces, the Frame Relay rows and the next hops.
// R1 (2610) and R2 (2620) joined by serial cards in their slots, R2 with an
// ISDN card too; R1's Ethernet reaches PC1 through S1 (1912).
void write_modular_network(vexlab::test::DefaultNetwork& net) {
    // Devices follow the listed order, so devices[0] is R1 and devices[1] is R2.
    auto network = vexlab::examples::parse_example(R"(
device R1 2610 40 40
device R2 2620 240 40
device S1 1912 40 170
device PC1 PC 40 310
link R1 Ethernet0/0 S1 Ethernet0/1
link S1 Ethernet0/2 PC1 Ethernet0
)",
                                                   "modular");
    // Cards the designer puts in a slot; the example form has no words for
    // names with blanks.
    network.devices[0].interfaces.push_back(
        {"WAN Slot 0/Serial0", "", "", false, "R2", "WAN Slot 1/Serial0"});
    // The two slot serials are cabled to each other in both directions. R2 also gets an ISDN card
    // in slot 0 with no cable.
    network.devices[1].interfaces.push_back(
        {"WAN Slot 1/Serial0", "", "", false, "R1", "WAN Slot 0/Serial0"});
    network.devices[1].interfaces.push_back({"WAN Slot 0/IsdnBri0", "", "", false, "", ""});
    // The exported text is written into the net's folder, where the transcripts below open it as
    // modular.exp.
    net.write_file("modular.exp", vexlab::examples::export_text(net.app.session, network));
}

TEST(ModularRouters, TypedInterfaceWordsReachTheStoredNamesAtTheConsole) {
    vexlab::test::DefaultNetwork net;
    write_modular_network(net);

    const std::string session = R"(@mode network
@open modular.exp
@expect SELECT ref, int_name, ip, mask, next_hopip, next_hopmask, l2_frame FROM route_ip WHERE ip NOT IN ('UA', 'NA') OR next_hopip <> 'UA' ORDER BY rowid => 1|Ethernet0/0|10.0.0.1|255.0.0.0|NA|NA|0 ; 1|WAN Slot 0/Serial0|20.0.0.1|255.0.0.0|UA|UA|1 ; 2|FastEthernet0/0|30.0.0.1|255.0.0.0|UA|UA|0 ; 2|WAN Slot 1/Serial0|UA|UA|20.0.0.1|255.0.0.0|0 ; 3|Ethernet0/1|NA|NA|10.0.0.1|255.0.0.0|0 ; 3|Ethernet0/2|NA|NA|10.0.0.9|255.0.0.0|0 ; 4|Ethernet0|10.0.0.9|255.0.0.0|NA|NA|0 ; 2|WAN Slot 1/Serial0.1|20.0.0.2|255.0.0.0|UA|UA|1
@expect SELECT d.dev_name, i.int_name, i.ip_address, i.encap_short FROM int_device AS d JOIN int_det AS i ON d."index" = i.ref ORDER BY i.rowid => R1|Ethernet0/0|10.0.0.1|Not Set ; R1|WAN Slot 0/Serial0|20.0.0.1|framerelay ; R2|FastEthernet0/0|30.0.0.1|Not Set ; R2|WAN Slot 1/Serial0|UA|Not Set ; R2|WAN Slot 0/IsdnBri0|UA|Not Set
@expect SELECT f.int_name, m.subint_num, m.subint_ip, m.dest_ipadd, m.dlci_num, m.frame_type FROM frame_ip AS f JOIN frame_map AS m ON f."index" = m.ref ORDER BY m.rowid => WAN Slot 0/Serial0|NA|NA|20.0.0.2|102|NA ; WAN Slot 1/Serial0|1|20.0.0.2|UA|201|ietf
R1>enable
R1#conf t
Enter configuration commands, one per line.  End with CNTL/Z.
R1(config)#interface ethernet 0/0

R1(config-if)#ip address 10.0.0.1 255.0.0.0

R1(config-if)#exit
R1(config)#interface serial 0/0

R1(config-if)#ip address 20.0.0.1 255.0.0.0

R1(config-if)#encapsulation frame-relay

R1(config-if)#frame-relay map ip 20.0.0.2 102

R1(config-if)#exit
R1(config)#interface serial 0/1
Command Not Found
R1(config)#end
R1#{pick:PC1}

PC1:ip address 10.0.0.9 255.0.0.0

PC1:{pick:R2}

R2>enable
R2#conf t
Enter configuration commands, one per line.  End with CNTL/Z.
R2(config)#interface serial 1/0.1 point-to-point

R2(config-subif)#ip address 20.0.0.1 255.0.0.0
This address is already assigned.Please choose another Address
R2(config-subif)#ip address 20.0.0.2 255.0.0.0

R2(config-subif)#encapsulation frame-relay ietf

R2(config-subif)#frame-relay interface-dlci 201

R2(config-subif)#exit
R2(config)#interface Serial 1/0
Please remove the subinterfaces before you configure an interface
R2(config)#interface fastethernet 0/0

R2(config-if)#ip address 30.0.0.1 255.0.0.0

R2(config-if)#end
R2#
)";
    // The transcript is replayed in the folder holding modular.exp. passed is false, with message
    // explaining, when a reply or an @expect differs.
    auto result = vexlab::test::run_transcript(session, "modular.txt", net.folder.path().string());
    EXPECT_TRUE(result.passed) << result.message;
}

// The slot and port numbers of the modular routers may be typed straight
// after the interface type too ("int s0/0" as "int serial 0/0"), and reach
// the same stored interfaces.
TEST(ModularRouters, SlotInterfacesMayBeTypedRunIntoTheirType) {
    vexlab::test::DefaultNetwork net;
    write_modular_network(net);
    // "int e0/0", "s0/0" and "bri0/0" reach the stored slot names. The description between the #
    // marks is stored without them, so "card" and "isdn" appear.
    const std::string session = R"(@mode network
@open modular.exp
@expect SELECT d.dev_name, i.int_name, i.ip_address, i.description FROM int_device AS d JOIN int_det AS i ON d."index" = i.ref WHERE i.ip_address <> 'UA' OR i.description <> 'Not Set' ORDER BY i.rowid => R1|Ethernet0/0|10.0.0.1|Not Set ; R1|WAN Slot 0/Serial0|UA|card ; R2|FastEthernet0/0|30.0.0.1|Not Set ; R2|WAN Slot 0/IsdnBri0|UA|isdn
R1>enable
R1#conf t
Enter configuration commands, one per line.  End with CNTL/Z.
R1(config)#int e0/0

R1(config-if)#ip address 10.0.0.1 255.0.0.0

R1(config-if)#exit
R1(config)#int s0/0

R1(config-if)#description #card#

R1(config-if)#exit
R1(config)#int s0/1
Command Not Found
R1(config)#end
R1#{pick:R2}

R2>enable
R2#conf t
Enter configuration commands, one per line.  End with CNTL/Z.
R2(config)#interface FastEthernet0/0

R2(config-if)#ip address 30.0.0.1 255.0.0.0

R2(config-if)#exit
R2(config)#int bri0/0

R2(config-if)#description #isdn#

R2(config-if)#end
R2#
)";
    auto result = vexlab::test::run_transcript(session, "run-on.txt", net.folder.path().string());
    EXPECT_TRUE(result.passed) << result.message;
}

// The kind of a slot card's interface is read from its own name after the
// slot: leaving "WAN Slot 0/IsdnBri0" brings its ISDN flag up once all six
// settings are there.
TEST(ModularRouters, AnIsdnCardInASlotComesUpWhenItsSettingsAreComplete) {
    vexlab::test::DefaultNetwork net;
    write_modular_network(net);
    // Only the ISDN card's l2_isdn is 1 after the session. The dialer string, the last of the six
    // settings, is typed in a second visit to the interface.
    const std::string session = R"(@mode network
@open modular.exp
@expect SELECT int_name, l2_isdn FROM eigrp_ip WHERE ref = 2 ORDER BY rowid => FastEthernet0/0|0 ; WAN Slot 1/Serial0|0 ; WAN Slot 0/IsdnBri0|1
R1>{pick:R2}

R2>enable
R2#conf t
Enter configuration commands, one per line.  End with CNTL/Z.
R2(config)#isdn switch-type basic-ni1

R2(config)#dialer-list 1 protocol ip permit

R2(config)#interface bri 0/0

R2(config-if)#encapsulation ppp

R2(config-if)#dialer map ip 10.9.9.9 name R1 5551234

R2(config-if)#dialer-group 1

R2(config-if)#exit
R2(config)#interface bri 0/0

R2(config-if)#dialer string 5551234

R2(config-if)#{^Z}
%SYS-5-CONFIG_I: Configured from console by console
R2#
)";
    auto result = vexlab::test::run_transcript(session, "isdn.txt", net.folder.path().string());
    EXPECT_TRUE(result.passed) << result.message;
}

}  // namespace

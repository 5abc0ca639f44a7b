// The console's start on the default network: the start device, caption and
// buttons of each simulator mode; the reset that brings every table of the
// default network back to a fresh start, entirely or not at all.

#include "console/default_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "commands/config/switching.h"
#include "networkfiles/default_tables.h"
#include "platform/db_session.h"
#include "state/app_state.h"
#include "state/database_builder.h"
#include "state/shipped_tables.h"
#include "support/test_database.h"

namespace {

using vexlab::console::DefaultNetworkError;
using vexlab::console::DefaultStart;
using vexlab::console::set_default;
using vexlab::console::SimulatorMode;
using vexlab::db::DatabaseSession;
using vexlab::db::quote_identifier;
using vexlab::db::Value;
using vexlab::state::DeviceKind;
using vexlab::state::NetworkTableSet;

// Every table a reset writes or reads from, each as its column names and its
// rows in stored order; a cell carries its type, so Null, "" and 0 differ.
using Dump = std::map<std::string, std::vector<std::string>>;

std::vector<std::string> network_state_tables() {
    const NetworkTableSet set = NetworkTableSet::default_set();
    std::vector<std::string> tables = {
        set.routervariables_table,
        set.rout_dev_table,
        set.route_ip_table,
        set.ospf_dev_table,
        set.ospf_ip_table,
        set.eigrp_dev_table,
        set.eigrp_ip_table,
        set.nat_dev_table,
        set.nat_inout_table,
        set.frame_device_table,
        set.frame_ip_table,
        set.frame_map_table,
        "device",
        "int_device",
        "int_det",
        "vlan_info",
        "mac_addr",
        "port_security",
        "eth_iplist",
        "sw_riplist",
        "access_list",
        "nat_pool",
        "device_def",
        "int_device_def",
        "int_det_def",
        "config_template",
    };
    for (const auto& table : vexlab::state::seeded_default_tables())
        tables.push_back(vexlab::state::seed_table(table));
    return tables;
}

Dump dump(DatabaseSession& session) {
    Dump out;
    for (const auto& table : network_state_tables()) {
        if (!session.table_exists(table)) continue;
        auto& lines = out[table];
        auto set =
            session.open_recordset("SELECT * FROM " + quote_identifier(table) + " ORDER BY rowid");
        std::string header;
        for (int i = 0; i < set.field_count(); ++i) header += set.field_name(i) + "|";
        lines.push_back(header);
        for (; !set.eof(); set.move_next()) {
            std::string line;
            for (int i = 0; i < set.field_count(); ++i)
                line +=
                    std::to_string(static_cast<int>(set.field(i).type())) + ":" + set.text(i) + "|";
            lines.push_back(line);
        }
    }
    return out;
}

void expect_same(const Dump& actual, const Dump& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [table, lines] : expected) {
        SCOPED_TRACE(table);
        auto it = actual.find(table);
        ASSERT_NE(it, actual.end());
        EXPECT_EQ(it->second, lines);
    }
}

class DefaultNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        vexlab::test::fresh_database(dir.file("commandsbackup.mdb"));
        app.session.open(dir.file("commandsbackup.mdb"));
        app.table_set = NetworkTableSet::default_set();
    }

    void mode(bool router, bool switch_) {
        app.open_mode.start_as_router = router;
        app.open_mode.start_as_switch = switch_;
    }

    std::string text(const std::string& sql, std::initializer_list<Value> params = {}) {
        return app.session.scalar(sql, params).to_text();
    }

    // A fresh start: the shipped database as the console's load resets it.
    Dump fresh_start() {
        vexlab::test::TempDir other;
        vexlab::test::fresh_database(other.file("fresh.mdb"));
        vexlab::state::AppState fresh;
        fresh.session.open(other.file("fresh.mdb"));
        fresh.table_set = NetworkTableSet::default_set();
        fresh.open_mode = app.open_mode;
        set_default(fresh);
        return dump(fresh.session);
    }

    vexlab::test::TempDir dir;
    vexlab::state::AppState app;
};

TEST_F(DefaultNetwork, EachModeStartsOnItsDeviceWithItsCaptionAndButtons) {
    struct Case {
        bool router, switch_;
        SimulatorMode mode;
        std::string device, host, model;
        DeviceKind kind;
        std::string caption;
        bool buttons;
    } cases[] = {
        {true, false, SimulatorMode::Router, "R1", "R1", "2501", DeviceKind::Router,
         "Router Simulator", false},
        {false, true, SimulatorMode::Switch, "2950", "2950", "2950", DeviceKind::Switch,
         "Switch Simulator", false},
        {true, true, SimulatorMode::Router, "R1", "R1", "2501", DeviceKind::Router,
         "Router Simulator", false},
        // The device of the first working column, named by its shipped host
        // name: the pristine value, not what a command left in the working one.
        {false, false, SimulatorMode::Network, "R1", "Edge", "2501", DeviceKind::Router,
         "Network Simulator", true},
    };
    app.session.execute(
        "UPDATE routervariables_def SET R1_pristine = 'Edge', R1 = 'Stale' "
        "WHERE Config_Variable = 'HostName'");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption + (c.switch_ ? " (switch flag)" : ""));
        mode(c.router, c.switch_);
        app.console.device = {"PC", "PC", DeviceKind::Pc, "PC", "HomeHost", "HomeDevice"};
        const DefaultStart start = set_default(app);
        EXPECT_EQ(start.mode, c.mode);
        EXPECT_EQ(start.caption, c.caption);
        EXPECT_EQ(start.network_buttons_enabled, c.buttons);
        const auto& d = app.console.device;
        EXPECT_EQ(d.current_device, c.device);
        EXPECT_EQ(d.host_name, c.host);
        EXPECT_EQ(d.device_kind, c.kind);
        EXPECT_EQ(d.device_model, c.model);
        // Network mode makes its start device the home device; the other
        // modes keep none from an earlier console.
        EXPECT_EQ(d.home_host_name, c.buttons ? c.host : "");
        EXPECT_EQ(d.home_device, c.buttons ? c.device : "");
    }
}

TEST_F(DefaultNetwork, AStartDeviceWithoutADeviceRowKeepsTheKindAndModelItHad) {
    struct Case {
        bool router;
        DeviceKind kind;  // router mode sets its own kind; network mode leaves it
    } cases[] = {{true, DeviceKind::Router}, {false, DeviceKind::Pc}};
    app.session.execute("DELETE FROM device_def WHERE Device_Name = 'R1'");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.router ? "router mode" : "network mode");
        mode(c.router, false);
        app.console.device.device_kind = DeviceKind::Pc;
        app.console.device.device_model = "PC";
        set_default(app);
        EXPECT_EQ(app.console.device.current_device, "R1");
        EXPECT_EQ(app.console.device.device_kind, c.kind);
        EXPECT_EQ(app.console.device.device_model, "PC");
    }
}

TEST_F(DefaultNetwork, AConfiguredNetworkComesBackAsAtAFreshStart) {
    mode(false, false);
    const Dump expected = fresh_start();
    const std::vector<std::pair<std::string, std::vector<Value>>> configuration = {
        // Interface addressing, status, protocol, filters, NAT and layer 2.
        {"UPDATE route_ip_def SET ip = ?, mask = ?, nwnum = ?, nw_protocol = 'r', metric = 1, "
         "int_status = 1, in_acl_num = 10, out_acl_num = 11, l2_frame = 1, l2_isdn = 1, "
         "nat_inside_int = 1, nat_outside_int = 1, next_hopip = ? WHERE ref = 1",
         {"10.0.0.1", "255.0.0.0", "10.0.0.0", "10.0.0.2"}},
        {"UPDATE ospf_ip_def SET ip = ?, int_area_num = 0, int_area_type = 'B', "
         "con_to_backbone = 1, nxt_int_area_num = 1, nxt_int_area_type = 'S', "
         "nxt_con_to_backbone = 1, in_acl_num = 5 WHERE ref = 2",
         {"10.1.0.1"}},
        {"UPDATE eigrp_ip_def SET ip = ?, nw_protocol = 'e', out_acl_num = 7 WHERE ref = 3",
         {"10.2.0.1"}},
        {"UPDATE route_ip_def SET int_status = 0 WHERE ref = 4", {}},
        {"UPDATE route_ip_def SET next_hop_devname = 'R3' WHERE ref = 2 AND int_name = "
         "'Ethernet0'",
         {}},
        // Loopbacks and subinterfaces: rows no shipped network has.
        {"INSERT INTO route_ip_def (int_name, int_status, ref) VALUES ('loopback0', 1, 1)", {}},
        {"INSERT INTO ospf_ip_def (int_name, int_status, ref) VALUES ('loopback0', 1, 1)", {}},
        {"INSERT INTO eigrp_ip_def (\"index\", int_name, ref) VALUES (30, 'Loopback3', 2)", {}},
        {"INSERT INTO route_ip_def (int_name, ref) VALUES ('Serial0.1', 1)", {}},
        {"INSERT INTO frame_map_def (subint_num, dlci_num, ref) VALUES ('1', 102, 2)", {}},
        {"INSERT INTO int_det (int_name, shutdown, ref) VALUES ('loopback0', 'up', 1)", {}},
        {"UPDATE int_det SET ip_address = ?, shutdown = 'up', description = ? WHERE ref = 1",
         {"10.0.0.1", "it's the uplink"}},
        // Device tables of the protocols, which the commands also change.
        {"UPDATE ospf_dev_def SET device_id = ?, virtual_link = 1, transit_area = 2, "
         "vlink_to_router = ?, spf_runs = 4 WHERE dev_no = 1",
         {"1.1.1.1", "2.2.2.2"}},
        {"UPDATE nat_dev_def SET nat_status = 1 WHERE dev_no = 1", {}},
        {"INSERT INTO nat_inout_def (inside_local, inside_global, ref) VALUES (?, ?, 1)",
         {"10.0.0.5", "200.0.0.5"}},
        {"UPDATE rout_dev_def SET dev_name = 'R9' WHERE dev_no = 3", {}},
        {"INSERT INTO rout_dev_def (dev_no, dev_name) VALUES (9, 'R9')", {}},
        {"DELETE FROM eigrp_dev_def WHERE dev_no = 2", {}},
        {"INSERT INTO frame_device_def (dev_no, dev_name) VALUES (4, 'PC')", {}},
        {"UPDATE frame_ip_def SET int_name = 'Serial7' WHERE ref = 1", {}},
        // Settings in the working columns.
        {"UPDATE routervariables_def SET R1 = ?, \"2950\" = ? WHERE Config_Variable = "
         "'hostname'",
         {"Core", "Access"}},
        {"UPDATE routervariables_def SET R2 = ? WHERE Config_Variable = 'enable_password'",
         {"o'secret"}},
        // The shared tables.
        {"INSERT INTO vlan_info (vlan_num, vlan_name) VALUES (10, 'sales')", {}},
        {"INSERT INTO mac_addr (vla_num, mac_addr, ports) VALUES (10, ?, 'Fa0/2')",
         {"0000.1111.2222"}},
        {"INSERT INTO port_security (port, mac_addr) VALUES ('Fa0/2', ?)", {"0000.1111.2222"}},
        {"INSERT INTO access_list (accesslist_num, ip, deny, ref_devce) VALUES (10, ?, 1, 1)",
         {"10.0.0.0"}},
        {"INSERT INTO nat_pool (pool_name, accesslist_num, dev_ref) VALUES ('pool', 10, 1)", {}},
        {"INSERT INTO eth_iplist (master_ip, sub_ip) VALUES (?, ?)", {"10.0.0.1", "10.0.0.2"}},
        {"INSERT INTO sw_riplist (sub_dev, mast_ip, mast_int, mast_dev) VALUES "
         "('PC', ?, 'Ethernet0', 'R1')",
         {"10.0.0.1"}},
        {"INSERT INTO device (\"index\", Dev_cat, Device_Name) VALUES (1, '2501', 'R9')", {}},
        {"INSERT INTO int_device (\"index\", dev_name) VALUES (9, 'R9')", {}},
    };
    set_default(app);
    for (const auto& [sql, params] : configuration) {
        SCOPED_TRACE(sql);
        app.session.execute(sql, params);
        EXPECT_GT(app.session.changes(), 0);  // each one really changes the network
    }

    set_default(app);

    expect_same(dump(app.session), expected);
    // What a fresh start means, spelled out for the interface rows.
    for (const char* view : {"route_ip_def", "ospf_ip_def", "eigrp_ip_def"}) {
        SCOPED_TRACE(view);
        const std::string from = std::string(" FROM ") + view;
        EXPECT_EQ(text("SELECT count(*)" + from + " WHERE ip <> 'UA' AND ip <> 'NA'"), "0");
        EXPECT_EQ(text("SELECT count(*)" + from + " WHERE (int_status <> 0) <> (ref = 4)"), "0");
        EXPECT_EQ(text("SELECT count(*)" + from +
                       " WHERE int_name LIKE 'loopback%' OR "
                       "\"index\" = 0"),
                  "0");
        EXPECT_EQ(text("SELECT count(*)" + from +
                       " WHERE in_acl_num <> -1 OR out_acl_num <> -1 "
                       "OR l2_frame <> 0 OR nat_inside_int <> 0"),
                  "0");
    }
    EXPECT_EQ(text("SELECT count(*) FROM ospf_dev_def WHERE device_id <> 'UA'"), "0");
    EXPECT_EQ(app.console.device.host_name, "R1");
}

TEST_F(DefaultNetwork, EveryCellOfTheNetworkCommandsChangeIsRestored) {
    mode(true, false);
    const Dump expected = fresh_start();
    // Scribble over every column of every table a command may write: one
    // more row of defaults, then every cell overwritten.
    const NetworkTableSet set = app.table_set;
    std::vector<std::string> scribbled = vexlab::state::seeded_default_tables();
    for (const char* shared :
         {"device", "int_device", "int_det", "vlan_info", "mac_addr", "port_security", "eth_iplist",
          "sw_riplist", "access_list", "nat_pool"})
        scribbled.push_back(shared);
    for (const auto& table : scribbled) {
        app.session.execute("INSERT INTO " + quote_identifier(table) + " DEFAULT VALUES");
        for (const auto& column : app.session.column_names(table))
            app.session.execute(
                "UPDATE " + quote_identifier(table) + " SET " + quote_identifier(column) + " = ?",
                {"scribbled"});
    }
    const auto settings = app.session.column_names(set.routervariables_table);
    for (std::size_t working = 2; working < settings.size(); working += 2)
        app.session.execute(
            "UPDATE routervariables_def SET " + quote_identifier(settings[working]) + " = ?",
            {"scribbled"});

    set_default(app);

    expect_same(dump(app.session), expected);
}

TEST_F(DefaultNetwork, AResetLeavesNoRowsInTheLanPairTables) {
    mode(false, true);
    app.session.execute("INSERT INTO sw_riplist (sub_dev) VALUES ('left over')");
    app.session.execute("INSERT INTO eth_iplist (master_ip, sub_ip) VALUES ('1.1.1.1', '2.2.2.2')");
    set_default(app);
    EXPECT_EQ(text("SELECT count(*) FROM sw_riplist"), "0");
    EXPECT_EQ(text("SELECT count(*) FROM eth_iplist"), "0");
}

TEST_F(DefaultNetwork, AFailedResetChangesNothingAndReachesTheCaller) {
    struct Case {
        std::string why;
        std::vector<std::string> breakage;
        bool database_error;  // else the reset's own error
    } cases[] = {
        {"a seed of the shared tables is missing", {"DROP TABLE int_det_def"}, true},
        {"a shipped copy is missing", {"DROP TABLE frame_map_seed"}, false},
        // Found last of all, after every table was reset.
        {"the settings name no device",
         {"DROP TABLE routervariables_def",
          "CREATE TABLE routervariables_def (Config_Variable TEXT)"},
         false},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        app.session.close();
        const std::string file = dir.file("case" + std::to_string(++round) + ".mdb");
        vexlab::test::fresh_database(file);
        app.session.open(file);
        mode(false, false);
        app.session.execute("UPDATE route_ip_def SET ip = '10.0.0.1', int_status = 1");
        app.session.execute("INSERT INTO vlan_info (vlan_num, vlan_name) VALUES (10, 'sales')");
        app.session.execute("INSERT INTO sw_riplist (sub_dev) VALUES ('kept')");
        for (const auto& sql : c.breakage) app.session.execute(sql);
        app.console.device = {"R2", "Router2", DeviceKind::Router, "2501", "Home", "R3"};
        const Dump before = dump(app.session);

        if (c.database_error)
            EXPECT_THROW(set_default(app), vexlab::db::DbError);
        else
            EXPECT_THROW(set_default(app), DefaultNetworkError);

        expect_same(dump(app.session), before);
        const auto& d = app.console.device;
        EXPECT_EQ(std::tie(d.current_device, d.host_name, d.device_kind, d.device_model,
                           d.home_host_name, d.home_device),
                  std::make_tuple(std::string("R2"), std::string("Router2"), DeviceKind::Router,
                                  std::string("2501"), std::string("Home"), std::string("R3")));
        // No transaction is left open: a later change outlives the session.
        app.session.execute("INSERT INTO vlan_info (vlan_num, vlan_name) VALUES (20, 'after')");
        app.session.close();
        app.session.open(file);
        EXPECT_EQ(text("SELECT count(*) FROM vlan_info"), "2");
    }
}

TEST_F(DefaultNetwork, ALoadedNetworkIsNeverReset) {
    app.table_set = NetworkTableSet::working_set();
    app.session.execute("INSERT INTO vlan_info (vlan_num, vlan_name) VALUES (10, 'sales')");
    app.console.device.current_device = "Loaded";
    EXPECT_THROW(set_default(app), DefaultNetworkError);
    EXPECT_EQ(text("SELECT count(*) FROM vlan_info"), "1");
    EXPECT_EQ(app.console.device.current_device, "Loaded");
}

// ------------------------------------------------------------ the start's check

// What the console's reset copies the default network from must make the
// network the program then works on: checked at start by following the
// joins the program follows, and by the read-back of the file Save Config
// would write.  Each refusal names the table and the row.
class DefaultNetworkCheck : public ::testing::Test {
protected:
    void SetUp() override {
        vexlab::test::fresh_database(dir.file("commandsbackup.mdb"));
        session.open(dir.file("commandsbackup.mdb"));
    }

    std::string fault() {
        return vexlab::networkfiles::default_network_fault(session).value_or("(none)");
    }

    vexlab::test::TempDir dir;
    DatabaseSession session;
};

TEST_F(DefaultNetworkCheck, TheShippedDefaultNetworkPasses) {
    EXPECT_EQ(vexlab::networkfiles::default_network_fault(session), std::nullopt);
    EXPECT_EQ(vexlab::state::shipped_table_fault(session), std::nullopt);
}

TEST_F(DefaultNetworkCheck, ARouterIsFoundThroughItsRowOfIntDeviceAsTheProgramFindsIt) {
    struct Case {
        std::string what, sql, fault;
    } cases[] = {
        // One bit: R1 1 -> 0.  The program would show R1 without interfaces.
        {"R1 numbered 0", "UPDATE int_device_def SET \"index\" = 0 WHERE dev_name = 'R1'",
         "the default network's table int_device_def (row 1) numbers the router \"R1\" \"0\", "
         "where the routing view numbers it 1"},
        {"R2 numbered as R3", "UPDATE int_device_def SET \"index\" = 3 WHERE dev_name = 'R2'",
         "the default network's table int_device_def (row 2) numbers the router \"R2\" \"3\""},
        {"R3 without its row", "DELETE FROM int_device_def WHERE dev_name = 'R3'",
         "the default network's table int_device_def has no row for the router \"R3\""},
        {"a row of no router", "UPDATE int_device_def SET dev_name = 'PC' WHERE dev_name = 'R3'",
         "the default network's table int_device_def (row 3) names \"PC\", which is no router"},
        {"an interface of no router's row", "UPDATE int_det_def SET ref = 9 WHERE rowid = 4",
         "the default network's table int_det_def (row 4) does not make a whole network"},
        {"a router without interfaces", "DELETE FROM int_det_def WHERE ref = 2",
         "the default network's table int_det_def lists no interface of the router \"R2\""},
        // One bit: 2501 -> 2500.  The model is device_def's, not the
        // settings'.
        {"a model flipped", "UPDATE device_def SET Dev_cat = '2500' WHERE Device_Name = 'R2'",
         "the default network's table device_def (row 2) gives the device \"R2\" the model "
         "\"2500\", which is no model the program knows"},
        {"a kind flipped", "UPDATE device_def SET \"index\" = 3 WHERE Device_Name = 'R1'",
         "the default network's table device_def (row 1) gives the device \"R1\" the kind \"3\""},
        {"a device named twice", "UPDATE device_def SET Device_Name = 'R1' WHERE rowid = 2",
         "the default network's table device_def (row 2) names the device \"R1\" twice"},
        {"a connection to no device",
         "UPDATE route_ip_seed SET next_hop_devname = 'R4' WHERE rowid = (SELECT min(rowid) "
         "FROM route_ip_seed WHERE next_hop_devname = 'R2')",
         "the default network's table route_ip_seed (row "},
        {"a setting's pristine value cut into two lines",
         "UPDATE routervariables_def SET R2_pristine = 'R2' || char(13, 10) || 'R9' "
         "WHERE Config_Variable = 'hostname'",
         "the default network's table routervariables_def (row 1, column R2_pristine)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DatabaseSession::Transaction undone(session);
        session.execute(c.sql);
        EXPECT_EQ(fault().rfind(c.fault, 0), 0u) << fault();
    }
    // A banner ending in a lone carriage return reads as a file, and would
    // not read back as it was written: Save Config would refuse it.
    session.execute(
        "UPDATE routervariables_def SET R1_pristine = 'x' || char(13) "
        "WHERE Config_Variable = 'banner_motd'");
    const std::string row =
        session
            .scalar("SELECT rowid FROM routervariables_def WHERE Config_Variable = 'banner_motd'")
            .to_text();
    EXPECT_EQ(fault().rfind("the default network's table routervariables_def (row " + row +
                                ", column R1_pristine) would make Save Config refuse the network",
                            0),
              0u)
        << fault();
}

// One bit flipped in any key of the settings: a key the template lacks is a
// setting no command finds, and Save Config would refuse the network.
TEST_F(DefaultNetworkCheck, EveryKeyOfTheSettingsIsTheTemplatesRowForRow) {
    std::vector<std::pair<std::int64_t, std::string>> keys;
    for (auto rows = session.open_recordset(
             "SELECT rowid, Config_Variable FROM routervariables_def ORDER BY rowid");
         !rows.eof(); rows.move_next())
        keys.emplace_back(rows.field(0).to_int(), rows.text(1));
    ASSERT_GT(keys.size(), 100u);
    for (const auto& [row, key] : keys) {
        std::string flipped = key;
        flipped[flipped.size() / 2] ^= 1;
        SCOPED_TRACE(key + " -> " + flipped);
        DatabaseSession::Transaction undone(session);
        session.execute("UPDATE routervariables_def SET Config_Variable = ? WHERE rowid = ?",
                        {Value(flipped), Value(row)});
        EXPECT_EQ(fault(), "the default network's table routervariables_def (row " +
                               std::to_string(row) +
                               ", column Config_Variable) holds the setting \"" + flipped +
                               "\" where config_template has \"" + key + "\"");
    }
}

// The value a flip of one bit gives: in the middle character of a text,
// the lowest bit of a number; an empty text becomes Null and Null 0, as a
// flip in the type of a stored value gives them.
Value flipped(const Value& value) {
    if (value.is_null()) return Value(0);
    if (value.type() == vexlab::db::ValueType::Number) return Value(value.to_int() ^ 1);
    std::string text = value.to_text();
    if (text.empty()) return Value();
    text[text.size() / 2] ^= 1;
    return Value(text);
}

// The build's digest covers every value the program never writes: each
// cell of the settings' key and pristine columns and of the seeds of the
// shared device tables.  A flip in any one is refused naming its table; a
// working column, which commands write, is no part of it.
TEST_F(DefaultNetworkCheck, AFlipOfAnyValueTheProgramNeverWritesIsRefused) {
    int cells = 0;
    for (const std::string table :
         {"routervariables_def", "device_def", "int_device_def", "int_det_def"}) {
        const auto columns = vexlab::state::digested_columns(session, table);
        std::vector<std::int64_t> rows;
        for (auto set = session.open_recordset("SELECT rowid FROM " + quote_identifier(table));
             !set.eof(); set.move_next())
            rows.push_back(set.field(0).to_int());
        for (const std::string& column : columns)
            for (const std::int64_t row : rows) {
                const Value before =
                    session.scalar("SELECT " + quote_identifier(column) + " FROM " +
                                       quote_identifier(table) + " WHERE rowid = ?",
                                   {Value(row)});
                DatabaseSession::Transaction undone(session);
                session.execute("UPDATE " + quote_identifier(table) + " SET " +
                                    quote_identifier(column) + " = ? WHERE rowid = ?",
                                {flipped(before), Value(row)});
                ++cells;
                EXPECT_EQ(vexlab::state::shipped_table_fault(session),
                          "the table " + table + " is not as the program shipped it")
                    << table << " row " << row << " " << column << " " << before.to_text();
            }
    }
    EXPECT_GT(cells, 1000);
    session.execute("UPDATE routervariables_def SET R1 = 'changed', \"2950\" = NULL");
    EXPECT_EQ(vexlab::state::shipped_table_fault(session), std::nullopt);
}

// The settings' columns the digest covers are found by their names, so a
// build that lays them out in another order guards the same columns: the
// key and each pristine copy are refused when changed, a working column,
// which commands write, is not.
TEST_F(DefaultNetworkCheck, TheSettingsDigestFindsItsColumnsByNameInAnyOrder) {
    const std::string key = "Config_Variable";
    std::vector<std::string> devices;
    for (const std::string& column : session.column_names("routervariables_def"))
        if (column != key && column.find("_pristine") == std::string::npos)
            devices.push_back(column);
    ASSERT_GE(devices.size(), 3u);
    const auto pristine = vexlab::state::pristine_column;
    struct Layout {
        std::string what;
        std::vector<std::string> columns;
    };
    Layout working_first{"each working column before its pristine copy", {key}};
    Layout key_last{"the key column last", {}};
    Layout grouped{"the pristine copies together, after the working columns", {key}};
    for (const std::string& device : devices) {
        working_first.columns.insert(working_first.columns.end(), {device, pristine(device)});
        key_last.columns.insert(key_last.columns.end(), {pristine(device), device});
        grouped.columns.push_back(device);
    }
    key_last.columns.push_back(key);
    for (const std::string& device : devices) grouped.columns.push_back(pristine(device));

    const std::string shipped_fault =
        "the table routervariables_def is not as the program shipped it";
    for (const Layout& layout : {working_first, key_last, grouped}) {
        SCOPED_TRACE(layout.what);
        DatabaseSession::Transaction undone(session);
        std::string columns;
        for (const std::string& column : layout.columns)
            columns += (columns.empty() ? "" : ", ") + quote_identifier(column);
        session.execute("CREATE TABLE laid_out AS SELECT " + columns +
                        " FROM routervariables_def ORDER BY rowid");
        session.execute("DROP TABLE routervariables_def");
        session.execute("ALTER TABLE laid_out RENAME TO routervariables_def");
        ASSERT_EQ(session.column_names("routervariables_def"), layout.columns);
        vexlab::state::record_shipped_digests(session);

        std::vector<std::string> expected{key};
        for (const std::string& device : devices) expected.push_back(pristine(device));
        auto covered = vexlab::state::digested_columns(session, "routervariables_def");
        std::sort(covered.begin(), covered.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(covered, expected);

        for (const std::string& device : devices)
            session.execute("UPDATE routervariables_def SET " + quote_identifier(device) +
                            " = 'changed by a command'");
        EXPECT_EQ(vexlab::state::shipped_table_fault(session), std::nullopt);
        for (const std::string& column : {pristine(devices.back()), key}) {
            DatabaseSession::Transaction flip(session);
            session.execute("UPDATE routervariables_def SET " + quote_identifier(column) +
                            " = 'x' || " + quote_identifier(column) + " WHERE rowid = 1");
            EXPECT_EQ(vexlab::state::shipped_table_fault(session), shipped_fault) << column;
        }
    }
}

// Every table the program rewrites whole (rows deleted, then written again)
// is rewritten in one transaction: a statement that fails halfway through
// (here the third row written, or the last table of a reset, refused as a
// full disk would refuse it) leaves every table as it was, each switch's
// MAC and port-security rows included, and the failure reaches the caller.
TEST_F(DefaultNetwork, ATableRewrittenWholeIsWrittenWholeOrNotAtAll) {
    mode(false, false);
    set_default(app);
    // A second switch; rows an earlier version's file shared among the
    // switches, and rows of each switch's own.
    for (const char* sql :
         {"INSERT INTO device (\"index\", Dev_cat, Device_Name) VALUES (2, '1912', '1912')",
          "INSERT INTO mac_addr (vla_num, mac_addr, type, ports, device) VALUES "
          "(1, '0000.1111.2222', 'static', '0/1', NULL), (1, '0000.3333.4444', 'static', '0/2', "
          "''), (5, '0000.5555.6666', 'static', '0/3', '2950'), (7, '0000.7777.8888', 'static', "
          "'0/4', '1912')",
          "INSERT INTO port_security (port, mac_addr, device) VALUES ('0/1', '0000.aaaa.bbbb', "
          "NULL), ('0/2', '0000.cccc.dddd', NULL), ('0/3', '0000.eeee.ffff', '2950')"})
        app.session.execute(sql);
    const struct {
        const char* name;
        const char* table;  // its third row written fails
        std::function<void()> rewrite;
    } cases[] = {
        {"the MAC entries made each switch's own", "mac_addr",
         [&] { vexlab::commands::make_shared_addresses_own(app.session, "mac_addr"); }},
        {"the secure addresses made each switch's own", "port_security",
         [&] { vexlab::commands::make_shared_addresses_own(app.session, "port_security"); }},
        {"the default network's tables reset", "int_det",
         [&] { vexlab::networkfiles::reset_default_tables(app); }},
        {"the digests of the shipped tables recorded", "shipped_digest",
         [&] { vexlab::state::record_shipped_digests(app.session); }},
    };
    const auto whole_database = [&] {
        Dump tables = dump(app.session);
        for (const char* table : {"shipped_digest"})
            for (auto rows = app.session.open_recordset("SELECT * FROM " + quote_identifier(table) +
                                                        " ORDER BY rowid");
                 !rows.eof(); rows.move_next())
                tables[table].push_back(rows.text(0) + "|" + rows.text(1));
        return tables;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Dump before = whole_database();
        app.session.execute(std::string("CREATE TEMP TRIGGER halfway BEFORE INSERT ON main.") +
                            c.table + " WHEN (SELECT count(*) FROM main." + c.table +
                            ") >= 2 BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
        EXPECT_THROW(c.rewrite(), vexlab::db::DbError);
        app.session.execute("DROP TRIGGER temp.halfway");
        expect_same(whole_database(), before);
    }
}

}  // namespace

// The two table-driven configuration actions on the shipped default network,
// driven as the interpreter drives them after a match: the canonical words,
// the accepted arguments, the parameter list of the matched row.  The checks
// read the table cells the commands write.

#include "commands/config/config_executors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/config/interface_addressing.h"
#include "commands/config/static_routes.h"
#include "state/app_state.h"
#include "state/static_routes.h"
#include "support/test_database.h"

namespace {

using vexlab::state::AppState;
using vexlab::state::DeviceKind;
using Words = std::vector<std::string>;

// Shorthands for the device kinds that attach() puts on the console; each test picks the kind
// whose commands it drives.
constexpr DeviceKind kRouter = DeviceKind::Router;
constexpr DeviceKind kSwitch = DeviceKind::Switch;
constexpr DeviceKind kPc = DeviceKind::Pc;

// The whole refusal text the duplicate-address tests compare response() against, so any change to
// the handler's wording must be matched here character for character.
constexpr const char* kAddressInUse =
    "This address is already assigned.Please choose another Address";

// Each test gets its own temporary directory and database, an AppState whose session is open on
// it, and a console attached to R1 in global configuration mode. The helpers build a CommandLine
// the way a catalogue match would, hand it to a handler, and then read the cells it wrote back
// through SQL.
class ConfigCommands : public ::testing::Test {
protected:
    // Order matters: the database file is prepared before the session opens it, and seeding is
    // handed the session, so it comes after open(). Every test starts from the console on R1 at
    // the "(config)#" prompt.
    void SetUp() override {
        vexlab::test::fresh_database(dir.file("commandsbackup.mdb"));
        app.session.open(dir.file("commandsbackup.mdb"));
        app.table_set = vexlab::state::NetworkTableSet::default_set();
        vexlab::test::seed_device_tables(app.session);
        attach("R1", kRouter, "(config)#");
    }

    // Overwrites the six device and mode fields a prompt would carry. switch_port, loopback_number
    // and subinterface_number are not touched, so tests set those by hand after attaching, and
    // they keep whatever an earlier attach left. The default prefix "nill" is the one global-mode
    // keys are built with.
    void attach(const std::string& device, DeviceKind kind, const std::string& mode,
                const std::string& prefix = "nill", const std::string& interface = "") {
        auto& console = app.console;
        console.device.current_device = device;
        console.device.host_name = device;
        console.device.device_kind = kind;
        console.mode.mode_suffix = vexlab::test::mode(mode);
        console.mode.config_prefix = prefix;
        console.mode.current_interface = interface;
    }

    // The line as a match of `typed` against the catalogue words `words`
    // would give it ("" where a placeholder matched).
    vexlab::state::CommandLine enter(const std::string& typed, const Words& words, Words params) {
        // Only text, typed_words, command_words, arguments, matched_words, parameters and the two
        // modes are filled; any other field of the line keeps its default.
        vexlab::state::CommandLine line;
        line.text = typed;
        // Both outcome fields are reset for every line, so found_ and response() always describe
        // the last handler run, never an earlier one.
        found_ = true;
        // A handler that returns no response leaves this "nill", which is what the tests expect
        // after a line that is accepted in silence.
        app.console.output.response_text = "nill";
        for (std::size_t start = 0;;) {
            auto blank = typed.find(' ', start);
            line.typed_words.push_back(typed.substr(start, blank - start));
            if (blank == std::string::npos) break;
            start = blank + 1;
        }
        // An empty catalogue word stands for a placeholder, so the typed word at the same position
        // becomes an argument; at() throws if the catalogue words outnumber the typed ones. For
        // "hostname Core-1" with {"hostname", ""} the arguments are {"Core-1"} and matched_words
        // becomes "hostname " with a trailing blank.
        for (std::size_t i = 0; i < words.size(); ++i) {
            line.command_words[i] = words[i];
            if (words[i].empty()) line.arguments.push_back(line.typed_words.at(i));
            line.matched_words += (i ? " " : "") + words[i];
        }
        line.parameters = std::move(params);
        // Both modes are set to the present one, so the line looks as though it leaves the
        // console's mode unchanged.
        line.typed_mode = line.mode_after = app.console.mode.mode_suffix;
        return line;
    }

    // Runs a handler and keeps its answer where the console reads it.
    template <class Handler>
    void run(Handler handler, const std::string& typed, const Words& words, Words params) {
        // The line is const and lives until the handler returns, so the context built from it
        // stays valid for the whole call.
        const vexlab::state::CommandLine line = enter(typed, words, std::move(params));
        vexlab::state::CommandContext context(app, line);
        const vexlab::state::CommandOutcome outcome = handler(context);
        // A refusal is recorded only in found_; a reply such as a "no matching route" message is a
        // response, not a refusal.
        if (outcome.refused) found_ = false;
        // Only a present response replaces the "nill" that enter() put there.
        if (outcome.response) app.console.output.response_text = *outcome.response;
    }

    void set_vars(const std::string& typed, const Words& words, Words params) {
        run(vexlab::commands::set_config_variables, typed, words, std::move(params));
    }

    void config_if(const std::string& typed, const Words& words, Words params) {
        run(vexlab::commands::config_interface, typed, words, std::move(params));
    }

    // Reads the first column of the query's first row as text; the parameters are bound, not
    // spliced in.
    std::string text(const std::string& sql, std::initializer_list<vexlab::db::Value> params) {
        return app.session.scalar(sql, params).to_text();
    }
    std::int64_t count(const std::string& sql,
                       std::initializer_list<vexlab::db::Value> params = {}) {
        return app.session.scalar(sql, params).to_int();
    }
    // routervariables_def holds one row per key and one column per device, so setting("R1",
    // "hostname") reads column R1 of the hostname row. The device name is spliced in as a quoted
    // identifier, while the key is bound.
    std::string setting(const std::string& device, const std::string& key) {
        return text("SELECT \"" + device + "\" FROM routervariables_def WHERE Config_Variable = ?",
                    {key});
    }
    // Plants a value in one device's column of one key row, so a test can start from a state other
    // than the seeded one.
    void put_setting(const std::string& device, const std::string& key, const std::string& value) {
        app.session.execute(
            "UPDATE routervariables_def SET \"" + device + "\" = ? WHERE Config_Variable = ?",
            {value, key});
    }
    // int_det is keyed by the device's index in ref and the interface's row name, for example ref
    // 1 and "Serial0" for R1's serial0.
    std::string detail(int device_index, const std::string& interface, const std::string& column) {
        return text("SELECT \"" + column + "\" FROM int_det WHERE ref = ? AND int_name = ?",
                    {device_index, interface});
    }
    // The same lookup for any of the routing views; the table name is spliced in and the ref and
    // interface are bound.
    std::string view(const std::string& table, int device_index, const std::string& interface,
                     const std::string& column) {
        return text("SELECT \"" + column + "\" FROM " + table + " WHERE ref = ? AND int_name = ?",
                    {device_index, interface});
    }
    std::string response() const { return app.console.output.response_text; }

    // Set back to true by enter() for every line.
    bool found_ = true;  // false once a handler refused its line
    // Declared before app, so app, and the session it holds, is destroyed first and dir's
    // destructor runs last.
    vexlab::test::TempDir dir;
    AppState app;
};

// ------------------------------------------------------------ host name

TEST_F(ConfigCommands, HostNameIsWrittenAndShownInTheNextPrompt) {
    // One placeholder gives one argument, which goes to the hostname key in R1's column and also
    // becomes the console's host name.
    set_vars("hostname Core-1", {"hostname", ""}, {"hostname"});
    EXPECT_EQ(setting("R1", "hostname"), "Core-1");
    EXPECT_EQ(app.console.device.host_name, "Core-1");
    EXPECT_EQ(response(), "nill");
    // Only R1's working column changes; the reset's pristine copy stays.
    EXPECT_EQ(setting("R1_pristine", "hostname"), "R1");
    // The other routers' columns keep their seeded names.
    EXPECT_EQ(setting("R2", "hostname"), "R2");
}

// All cases run on one fixture, one after another. The only accepted name is the last case, so
// each refused case meets R1 still named "R1" and checks that nothing was written. The "r2" case
// shows that the comparison is by exact case.
TEST_F(ConfigCommands, HostNameHeldByAnyDeviceIsRefused) {
    struct Case {
        std::string name;
        bool refused;
    } cases[] = {
        {"R1", true},        // its own present name
        {"R2", true},        // another router's
        {"2950", true},      // the switch's
        {"hostname", true},  // the key itself
        {"r2", false},       // names differ by case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before the line, so a refusal can be checked to leave the cell exactly as it was.
        const std::string before = setting("R1", "hostname");
        set_vars("hostname " + c.name, {"hostname", ""}, {"hostname"});
        if (c.refused) {
            EXPECT_EQ(response(), "this host name is already assigned");
            EXPECT_EQ(setting("R1", "hostname"), before);
            // A refused name must not reach the prompt either.
            EXPECT_EQ(app.console.device.host_name, "R1");
        } else {
            EXPECT_EQ(response(), "nill");
            EXPECT_EQ(setting("R1", "hostname"), c.name);
        }
    }
}

// After the first rename, no device's working column holds "R1", and R1_pristine, which does hold
// it, is not counted as a name in use.
TEST_F(ConfigCommands, ARenamedRouterMayTakeItsFirstNameBack) {
    // The pristine copies of the default network are no device's name.
    set_vars("hostname Core", {"hostname", ""}, {"hostname"});
    set_vars("hostname R1", {"hostname", ""}, {"hostname"});
    EXPECT_EQ(response(), "nill");
    EXPECT_EQ(setting("R1", "hostname"), "R1");
}

// ------------------------------------------------------------ plain keys

TEST_F(ConfigCommands, PasswordsAndLineSettingsGoToTheirKeys) {
    // Each row gives the prompt, the prefix, the typed line with its catalogue words, the
    // parameter list, and the key and value expected afterwards. The expected keys show how keys
    // are built: with prefix "nill" the parameter is the key itself, and with "lineconsole" the
    // parameter "pass" becomes "lineconsole_pass".
    struct Case {
        std::string mode, prefix, typed;
        Words words, params;
        std::string key, value;
    } cases[] = {
        {"(config)#",
         "nill",
         "enable password cisco",
         {"enable", "password", ""},
         {"enable_password"},
         "enable_password",
         "cisco"},
        {"(config)#",
         "nill",
         "enable secret class",
         {"enable", "secret", ""},
         {"secret_password"},
         "secret_password",
         "class"},
        {"(config-line)#",
         "lineconsole",
         "password con1",
         {"password", ""},
         {"pass"},
         "lineconsole_pass",
         "con1"},
        {"(config-line)#",
         "linevty",
         "password vty1",
         {"password", ""},
         {"pass"},
         "linevty_pass",
         "vty1"},
        {"(config-line)#", "linevty", "login", {"login"}, {"login"}, "linevty_login", "enable"},
        // Typed text is stored as it was typed, quotes and wildcards included.
        {"(config)#",
         "nill",
         "enable password it's%_\"x",
         {"enable", "password", ""},
         {"enable_password"},
         "enable_password",
         "it's%_\"x"},
    };
    // Cases share the fixture but reattach each time, so the prefix of one case never leaks into
    // the next.
    for (auto& c : cases) {
        SCOPED_TRACE(c.typed);
        attach("R1", kRouter, c.mode, c.prefix);
        set_vars(c.typed, c.words, c.params);
        // For "login" there is no placeholder, so the stored "enable" is a fixed value, not typed
        // text.
        EXPECT_EQ(setting("R1", c.key), c.value);
        // Only the console's device column changes; R2 keeps "nill" for every key.
        EXPECT_EQ(setting("R2", c.key), "nill");
    }
    // Nothing else took the quoted value.
    EXPECT_EQ(count("SELECT count(*) FROM routervariables_def WHERE R1 = ?", {"it's%_\"x"}), 1);
}

// Values are planted first, so the negations have something to reset.
TEST_F(ConfigCommands, NegationsPutBackTheUnsetValue) {
    put_setting("R1", "enable_password", "cisco");
    put_setting("R1", "lineconsole_pass", "con1");
    put_setting("R1", "lineconsole_login", "enable");
    // For these keys the unset value is "nill".
    set_vars("no enable password", {"no", "enable", "password"}, {"enable_password"});
    EXPECT_EQ(setting("R1", "enable_password"), "nill");

    // In line mode the parameter "pass" resolves to "lineconsole_pass" through the prefix, as in
    // the previous test.
    attach("R1", kRouter, "(config-line)#", "lineconsole");
    set_vars("no password", {"no", "password"}, {"pass"});
    set_vars("no login", {"no", "login"}, {"login"});
    EXPECT_EQ(setting("R1", "lineconsole_pass"), "nill");
    EXPECT_EQ(setting("R1", "lineconsole_login"), "nill");

    // A negation that carries a value never stores it.
    attach("2950", kSwitch, "(config)#");
    // The switch's default gateway has its own unset value, "Unassigned", not "nill".
    put_setting("2950", "default_gateway", "10.0.0.1");
    // The trailing address fills the placeholder and becomes an argument, yet the negation stores
    // the unset value rather than that argument.
    set_vars("no ip default-gateway 10.0.0.1", {"no", "ip", "default-gateway", ""},
             {"default_gateway"});
    EXPECT_EQ(setting("2950", "default_gateway"), "Unassigned");
}

// The lines carry no placeholders and so no arguments; each key gets a fixed value chosen by
// whether the line is a negation. The cases run in order on one fixture, so "ip routing" after "no
// ip routing" also shows the value switching back.
TEST_F(ConfigCommands, GlobalSwitchesWriteTheirFixedValues) {
    struct Case {
        std::string typed;
        std::string key, value;
    } cases[] = {
        {"no ip routing", "ip_routing", "disable"},
        {"ip routing", "ip_routing", "enable"},
        {"no cdp run", "cdp_run", "disable"},
        {"ipx routing", "ipx_routing", "enable"},
        {"no ipx routing", "ipx_routing", "disable"},
        {"no ip domain-lookup", "ip_domain_lookup", "disable"},
        {"ip domain-lookup", "ip_domain_lookup", "enable"},
        {"no banner motd", "banner_motd", "unassigned"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The catalogue words are the typed words themselves, split the same way enter() splits
        // them.
        Words words;
        for (std::size_t start = 0;;) {
            auto blank = c.typed.find(' ', start);
            words.push_back(c.typed.substr(start, blank - start));
            if (blank == std::string::npos) break;
            start = blank + 1;
        }
        set_vars(c.typed, words, {c.key});
        EXPECT_EQ(setting("R1", c.key), c.value);
    }
}

// Arguments are paired with parameters by position: the first argument goes to the first key, and
// so on.
TEST_F(ConfigCommands, ArgumentValuesFillSettingsInOrderAndNeverStaleOnes) {
    // Three values for three keys.
    set_vars("ip route 10.2.0.0 255.255.0.0 10.1.1.2", {"ip", "route", "", "", ""},
             {"ip_route_network", "ip_route_mask", "ip_route_nexthop"});
    // The first line fills all three keys, which the later lines rely on.
    EXPECT_EQ(setting("R1", "ip_route_network"), "10.2.0.0");
    EXPECT_EQ(setting("R1", "ip_route_mask"), "255.255.0.0");
    EXPECT_EQ(setting("R1", "ip_route_nexthop"), "10.1.1.2");

    // Two values for three keys: the third is left alone, although an
    // earlier line left a value in its slot.
    set_vars("ip route 10.3.0.0 255.255.0.0", {"ip", "route", "", ""},
             {"ip_route_network", "ip_route_mask", "ip_route_nexthop"});
    EXPECT_EQ(setting("R1", "ip_route_network"), "10.3.0.0");
    EXPECT_EQ(setting("R1", "ip_route_nexthop"), "10.1.1.2");

    // A line without values writes nothing.
    set_vars("clock timezone", {"clock", "timezone"}, {"clock_timezone"});
    EXPECT_EQ(setting("R1", "clock_timezone"), "nill");

    // A key the store lacks takes nothing and does not shift the values.
    set_vars("ip route 10.4.0.0 255.255.0.0 10.1.1.3", {"ip", "route", "", "", ""},
             {"ip_route_network", "no_such_key", "ip_route_nexthop"});
    EXPECT_EQ(setting("R1", "ip_route_network"), "10.4.0.0");
    EXPECT_EQ(setting("R1", "ip_route_nexthop"), "10.1.1.3");
    EXPECT_EQ(setting("R1", "ip_route_mask"), "255.255.0.0");
}

// ------------------------------------------------------------ static routes

TEST_F(ConfigCommands, StaticRoutesAreKeptInOrderAndKnownByNetworkMaskAndNextHop) {
    // Holds the reply to the most recent removal only.
    std::string said;
    const auto add = [&](const std::string& typed) {
        Words words = {"ip", "route", "", "", ""};
        if (std::count(typed.begin(), typed.end(), ' ') == 5) words.push_back("");
        run(
            [](vexlab::state::CommandContext& ctx) {
                // The handler is called with the session, the tables and the console's device
                // rather than the whole context, so it writes to that device's keys.
                return vexlab::commands::add_static_route(
                    {ctx.session, ctx.tables, ctx.console.device.current_device}, ctx.line);
            },
            typed, words, {});
    };
    // "no ip route N M" has four blanks and five words; adding a next hop makes five blanks and a
    // sixth placeholder.
    const auto remove = [&](const std::string& typed) {
        Words words = {"no", "ip", "route", "", ""};
        if (std::count(typed.begin(), typed.end(), ' ') == 5) words.push_back("");
        run(
            [](vexlab::state::CommandContext& ctx) {
                return vexlab::commands::remove_static_route(
                    {ctx.session, ctx.tables, ctx.console.device.current_device}, ctx.line);
            },
            typed, words, {});
        // Copied straight after the handler, before any later line resets the response to "nill".
        said = response();
    };
    // Puts the first route's network, mask, next hop and distance before " | ", and the
    // further-routes key after it, whose routes are parted by "\r\n".
    const auto keys = [&] {
        return setting("R1", "ip_route_network") + " " + setting("R1", "ip_route_mask") + " " +
               setting("R1", "ip_route_nexthop") + " " + setting("R1", "ip_route_distance") +
               " | " + setting("R1", "ip_route_more");
    };
    add("ip route 10.2.0.0 255.255.0.0 10.1.1.2");
    add("ip route 0.0.0.0 0.0.0.0 10.1.1.2 200");
    add("ip route 172.16.0.0 255.255.0.0 10.1.1.3");
    // Kept in the one order the router lists them, whatever the typing: by
    // network, mask and next hop.
    EXPECT_EQ(keys(),
              "0.0.0.0 0.0.0.0 10.1.1.2 200 | "
              "10.2.0.0 255.255.0.0 10.1.1.2\r\n172.16.0.0 255.255.0.0 10.1.1.3");
    // The same network and mask through the same next hop, written with
    // another address of the network: the route keeps its place and takes
    // the new distance.  Through another next hop it is another route.
    add("ip route 10.2.9.9 255.255.0.0 10.1.1.2 5");
    add("ip route 10.2.0.0 255.255.0.0 10.1.1.9");
    EXPECT_EQ(keys(),
              "0.0.0.0 0.0.0.0 10.1.1.2 200 | "
              "10.2.9.9 255.255.0.0 10.1.1.2 5\r\n10.2.0.0 255.255.0.0 10.1.1.9\r\n"
              "172.16.0.0 255.255.0.0 10.1.1.3");
    // Another mask is another route.
    add("ip route 10.2.0.0 255.255.255.0 10.1.1.2");
    EXPECT_EQ(keys(),
              "0.0.0.0 0.0.0.0 10.1.1.2 200 | 10.2.9.9 255.255.0.0 10.1.1.2 5\r\n"
              "10.2.0.0 255.255.0.0 10.1.1.9\r\n10.2.0.0 255.255.255.0 10.1.1.2\r\n"
              "172.16.0.0 255.255.0.0 10.1.1.3");

    // A route the router does not hold, or a next hop its route does not go
    // through: nothing changes, and the router says so.
    const std::string before = keys();
    // The three cases are: an unknown network, a known network under another mask, and a known
    // route through another next hop.
    for (const char* typed :
         {"no ip route 192.168.1.0 255.255.255.0", "no ip route 172.16.0.0 255.255.255.0",
          "no ip route 172.16.0.0 255.255.0.0 10.1.1.2"}) {
        remove(typed);
        EXPECT_EQ(said, "%No matching route to delete") << typed;
        EXPECT_EQ(keys(), before) << typed;
    }
    // The "no matching route" reply is a response, not a refusal, so found_ stays true.
    EXPECT_TRUE(found_);

    // Without a next hop every route of the network goes.
    remove("no ip route 10.2.0.0 255.255.0.0");
    EXPECT_EQ(said, "nill");
    EXPECT_EQ(keys(),
              "0.0.0.0 0.0.0.0 10.1.1.2 200 | "
              "10.2.0.0 255.255.255.0 10.1.1.2\r\n172.16.0.0 255.255.0.0 10.1.1.3");
    // Once these go, the /24 route is the only one left. It moves into the first route's keys with
    // distance "nill", and the further-routes key becomes "nill".
    remove("no ip route 172.16.0.0 255.255.0.0 10.1.1.3");
    remove("no ip route 0.0.0.0 0.0.0.0");
    EXPECT_EQ(keys(), "10.2.0.0 255.255.255.0 10.1.1.2 nill | nill");
    // The last one gone, the keys say so, as a removed route always left them.
    remove("no ip route 10.2.0.0 255.255.255.0");
    // An empty list leaves "unassigned" in the three address keys but "nill" in the distance key.
    EXPECT_EQ(keys(), "unassigned unassigned unassigned nill | nill");
    // After an empty list, the next route goes straight into the first route's keys.
    add("ip route 10.5.0.0 255.255.0.0 10.1.1.2");
    EXPECT_EQ(keys(), "10.5.0.0 255.255.0.0 10.1.1.2 nill | nill");
}

// The settings a router's routes are read from: the first route's keys,
// then every line of the further routes that names three addresses and
// perhaps a distance; a marker or a line of another shape (a file edited by
// hand) gives none.
TEST(StaticRouteSettings, EveryCompleteRouteIsReadInOrder) {
    using vexlab::state::ConfiguredRoute;
    using Routes = std::vector<ConfiguredRoute>;
    // a, b and c are built without a distance. The first distance case reads "... 1" back equal to
    // b, so a route written without a distance compares equal to one of distance 1, while c200
    // stands apart from c.
    const ConfiguredRoute a{"10.2.0.0", "255.255.0.0", "10.1.1.2"};
    const ConfiguredRoute b{"0.0.0.0", "0.0.0.0", "10.1.1.2"};
    const ConfiguredRoute c{"172.16.0.0", "255.255.0.0", "10.1.1.3"};
    const ConfiguredRoute c200{"172.16.0.0", "255.255.0.0", "10.1.1.3", 200};
    // Each case gives the four key values as they lie in the store and the routes expected from
    // them in order. A "UA" next hop yields no first route. In the mixed case, the two-word line,
    // the 256 octet, the letters and the three-part address are each dropped, while a and c
    // survive in order.
    struct Case {
        const char *network, *mask, *next_hop, *more;
        Routes routes;
    } cases[] = {
        {"nill", "nill", "nill", "nill", {}},
        {"unassigned", "unassigned", "unassigned", "nill", {}},
        {"10.2.0.0", "255.255.0.0", "10.1.1.2", "nill", {a}},
        {"10.2.0.0", "255.255.0.0", "UA", "nill", {}},
        {"10.2.0.0",
         "255.255.0.0",
         "10.1.1.2",
         "0.0.0.0 0.0.0.0 10.1.1.2\r\n172.16.0.0 255.255.0.0 10.1.1.3",
         {a, b, c}},
        // Line feeds alone and runs of blanks still part the words.
        {"unassigned",
         "unassigned",
         "unassigned",
         "0.0.0.0  0.0.0.0 10.1.1.2 \n\n"
         " 172.16.0.0 255.255.0.0 10.1.1.3",
         {b, c}},
        {"10.2.0.0",
         "255.255.0.0",
         "10.1.1.2",
         "0.0.0.0 0.0.0.0\r\n10.0.0.256 255.0.0.0 10.1.1.2\r\n"
         "a b c\r\n1.2.3 255.0.0.0 10.1.1.2\r\n172.16.0.0 255.255.0.0 10.1.1.3",
         {a, c}},
        // A fourth word is the route's distance, 1 to 255; any other
        // fourth word, or a fifth, makes the line no route.
        {"nill",
         "nill",
         "nill",
         "0.0.0.0 0.0.0.0 10.1.1.2 1\r\n172.16.0.0 255.255.0.0 10.1.1.3 200\r\n"
         "0.0.0.0 0.0.0.0 10.1.1.2 0\r\n0.0.0.0 0.0.0.0 10.1.1.2 256\r\n"
         "0.0.0.0 0.0.0.0 10.1.1.2 x\r\n0.0.0.0 0.0.0.0 10.1.1.2 20 1",
         {b, c200}},
    };
    // Both "nill" and "unassigned" in the first route's keys mean that there is no first route,
    // yet the further routes are still read.
    for (const auto& x : cases)
        EXPECT_EQ(vexlab::state::configured_routes(x.network, x.mask, x.next_hop, x.more), x.routes)
            << x.network << " / " << x.more;

    // The first route's distance lies in a key of its own: "nill" (or no
    // key at all, as in a file of an earlier version) is the distance 1.
    struct Distance {
        // An empty value stands for a missing distance key.
        const char* value;
        int distance;
    } distances[] = {{"", 1}, {"nill", 1}, {"1", 1}, {"200", 200}, {"255", 255}};
    for (const auto& x : distances)
        EXPECT_EQ(vexlab::state::configured_routes(a.network, a.mask, a.next_hop, "nill", x.value),
                  (Routes{{a.network, a.mask, a.next_hop, x.distance}}))
            << x.value;
    // Accepted values are the empty text, "nill", and plain decimal numbers from 1 to 255.
    for (const char* value : {"", "nill", "1", "200", "255"})
        EXPECT_TRUE(vexlab::state::is_distance_value(value)) << value;
    // A trailing blank, a sign, letters or a number outside 1 to 255 are all rejected, and so is
    // "unassigned", although it is valid in the address keys.
    for (const char* value : {"0", "256", "1000", "-1", "20 ", "x", "unassigned"})
        EXPECT_FALSE(vexlab::state::is_distance_value(value)) << value;
    // Distance 1 is written as "nill", which reads back as 1, so the default round-trips without a
    // stored number.
    EXPECT_EQ(vexlab::state::distance_value(1), "nill");
    EXPECT_EQ(vexlab::state::distance_value(200), "200");

    // What the further routes' key is written with reads back as those routes.
    EXPECT_EQ(vexlab::state::more_routes_value({a}), "nill");
    const std::string more = vexlab::state::more_routes_value({a, b, c200});
    // b, whose distance is 1, is written with three words; c200 gets 200 as a fourth word.
    EXPECT_EQ(more, "0.0.0.0 0.0.0.0 10.1.1.2\r\n172.16.0.0 255.255.0.0 10.1.1.3 200");
    // Reading the written value back, with no first route, gives the same two routes in the same
    // order.
    EXPECT_EQ(vexlab::state::configured_routes("nill", "nill", "nill", more), (Routes{b, c200}));
}

// ------------------------------------------------------------ switch

TEST_F(ConfigCommands, SwitchPortSettingsCarryThePortInTheirKeys) {
    // attach() leaves switch_port alone, so the port number is set by hand after it. The expected
    // keys are the prefix, "_" and the parameter.
    attach("2950", kSwitch, "(config-if)#", "FastEthernet0/3");
    app.console.mode.switch_port = "0/3";
    set_vars("switchport access vlan 10", {"switchport", "access", "vlan", ""}, {"vlan"});
    set_vars("switchport mode trunk", {"switchport", "mode", "trunk"}, {"trunk_opmode"});
    // One shutdown writes "down" to all three of its parameters.
    set_vars("shutdown", {"shutdown"}, {"shutdown", "line", "prot"});
    set_vars("description Up'link%", {"description", ""}, {"description"});
    EXPECT_EQ(setting("2950", "FastEthernet0/3_vlan"), "10");
    EXPECT_EQ(setting("2950", "FastEthernet0/3_trunk_opmode"), "trunk");
    for (std::string key : {"shutdown", "line", "prot"})
        EXPECT_EQ(setting("2950", "FastEthernet0/3_" + key), "down") << key;
    EXPECT_EQ(setting("2950", "FastEthernet0/3_description"), "Up'link%");
    // The neighbouring port and the VLAN interface are untouched.
    EXPECT_EQ(setting("2950", "FastEthernet0/4_vlan"), "1");
    EXPECT_EQ(setting("2950", "FastEthernet0/4_shutdown"), "up");
    EXPECT_EQ(setting("2950", "FastEthernet1_description"), "nill");

    // The negations put back the port defaults, "up" and VLAN "1". "switchport mode access" writes
    // the typed mode word into the same key that "trunk" went to.
    set_vars("no shutdown", {"no", "shutdown"}, {"shutdown", "line", "prot"});
    set_vars("no switchport access vlan", {"no", "switchport", "access", "vlan"}, {"vlan"});
    set_vars("switchport mode access", {"switchport", "mode", "access"}, {"trunk_opmode"});
    EXPECT_EQ(setting("2950", "FastEthernet0/3_shutdown"), "up");
    EXPECT_EQ(setting("2950", "FastEthernet0/3_vlan"), "1");
    EXPECT_EQ(setting("2950", "FastEthernet0/3_trunk_opmode"), "access");
}

// Port-security rows are keyed by both port and device. The three rows planted below separate
// these: the same port and device, another port on the same device, and the same port on another
// device.
TEST_F(ConfigCommands, RemovingPortSecurityResetsThePortAndItsAddresses) {
    attach("2950", kSwitch, "(config-if)#", "FastEthernet0/1");
    app.console.mode.switch_port = "0/1";
    set_vars("switchport port-security", {"switchport", "port-security"}, {"security"});
    EXPECT_EQ(setting("2950", "FastEthernet0/1_security"), "enable");
    // Non-default values are planted, so the reset has something to undo.
    put_setting("2950", "FastEthernet0/1_sec_max", "5");
    put_setting("2950", "FastEthernet0/1_sec_violat_mode", "restrict");
    for (const char* row : {"'0/1', 'aaaa.bbbb.cccc', '2950'", "'0/2', 'aaaa.bbbb.dddd', '2950'",
                            "'0/1', 'aaaa.bbbb.eeee', '1912'"})
        app.session.execute("INSERT INTO port_security (port, mac_addr, device) VALUES (" +
                            std::string(row) + ")");

    // One negation puts back three keys, "disable", "1" and "shutdown", and deletes only the rows
    // of this port on this device.
    set_vars("no switchport port-security", {"no", "switchport", "port-security"},
             {"security", "sec_max", "sec_violat_mode"});
    EXPECT_EQ(setting("2950", "FastEthernet0/1_security"), "disable");
    EXPECT_EQ(setting("2950", "FastEthernet0/1_sec_max"), "1");
    EXPECT_EQ(setting("2950", "FastEthernet0/1_sec_violat_mode"), "shutdown");
    EXPECT_EQ(count("SELECT count(*) FROM port_security WHERE port = '0/1' AND device = '2950'"),
              0);
    EXPECT_EQ(count("SELECT count(*) FROM port_security WHERE port = '0/2'"), 1);
    // Another switch keeps its addresses of the same port.
    EXPECT_EQ(count("SELECT count(*) FROM port_security WHERE port = '0/1' AND device = '1912'"),
              1);
}

// No switch_port is set here. The keys of the "vlan1" interface are those with the FastEthernet1_
// prefix.
TEST_F(ConfigCommands, TheVlan1InterfaceUsesTheManagementKeys) {
    attach("2950", kSwitch, "(config-if)#", "vlan1");
    set_vars("shutdown", {"shutdown"}, {"shutdown", "line", "prot"});
    for (std::string key : {"shutdown", "line", "prot"})
        EXPECT_EQ(setting("2950", "FastEthernet1_" + key), "down") << key;
    set_vars("no shutdown", {"no", "shutdown"}, {"shutdown", "line", "prot"});
    EXPECT_EQ(setting("2950", "FastEthernet1_shutdown"), "up");
    set_vars("description mgmt", {"description", ""}, {"description"});
    EXPECT_EQ(setting("2950", "FastEthernet1_description"), "mgmt");

    // The parameters are already full key names here, and they are written to as they are.
    set_vars("ip address 10.0.0.5 255.0.0.0", {"ip", "address", "", ""},
             {"FastEthernet1_ip_address", "FastEthernet1_dec_mask"});
    EXPECT_EQ(setting("2950", "FastEthernet1_ip_address"), "10.0.0.5");
    EXPECT_EQ(setting("2950", "FastEthernet1_dec_mask"), "255.0.0.0");
    // A switch's ports carry no address: the routing views stay as they were.
    EXPECT_EQ(count("SELECT count(*) FROM route_ip_def WHERE ref = 5 AND ip <> 'NA'"), 0);

    set_vars("no ip address", {"no", "ip", "address"},
             {"FastEthernet1_ip_address", "FastEthernet1_dec_mask"});
    // The negation's unset value for these keys is "unassigned".
    EXPECT_EQ(setting("2950", "FastEthernet1_ip_address"), "unassigned");
    EXPECT_EQ(setting("2950", "FastEthernet1_dec_mask"), "unassigned");
}

// ------------------------------------------------------------ PC

TEST_F(ConfigCommands, AWorkstationAddressGoesToItsEthernetKeysAndInterface) {
    // A PC is attached at the ":" prompt with prefix "nill". The handler moves the console onto
    // ethernet0, and the keys take that prefix.
    attach("PC", kPc, ":");
    set_vars("ip address 10.0.0.9 255.0.0.0", {"ip", "address", "", ""},
             {"ip_address", "dec_mask"});
    EXPECT_EQ(app.console.mode.config_prefix, "ethernet0");
    EXPECT_EQ(app.console.mode.current_interface, "ethernet0");
    EXPECT_EQ(setting("PC", "ethernet0_ip_address"), "10.0.0.9");
    EXPECT_EQ(setting("PC", "ethernet0_dec_mask"), "255.0.0.0");
    // The PC's view rows sit under ref 4 with the row name "Ethernet0", capitalised, unlike the
    // key prefix.
    for (std::string table : {"route_ip_def", "ospf_ip_def", "eigrp_ip_def"})
        EXPECT_EQ(view(table, 4, "Ethernet0", "ip"), "10.0.0.9") << table;
    // The switch port at the other end of the cable sees the address.
    EXPECT_EQ(view("route_ip_def", 5, "FastEthernet0/2", "next_hopip"), "10.0.0.9");
}

// Three addresses are planted, each in a different place: R1's Ethernet0 view row, the switch's
// management key, and a frame-relay subinterface on ref 2. Each case must meet one of them.
TEST_F(ConfigCommands, AnAddressHeldElsewhereIsRefusedWithNothingWritten) {
    app.session.execute(
        "UPDATE route_ip_def SET ip = '10.0.0.1', mask = '255.0.0.0' WHERE ref = 1 AND "
        "int_name = 'Ethernet0'");
    put_setting("2950", "FastEthernet1_ip_address", "10.0.0.5");
    app.session.execute(
        "INSERT INTO frame_map_def (subint_num, subint_ip, subint_mask, ref) VALUES ('1', "
        "'10.9.9.1', '255.255.255.0', 2)");
    struct Case {
        std::string device;
        DeviceKind kind;
        std::string mode, prefix, address;
        Words params;
        std::string key;
    } cases[] = {
        {"PC", kPc, ":", "nill", "10.0.0.1", {"ip_address", "dec_mask"}, "ethernet0_ip_address"},
        {"PC", kPc, ":", "nill", "10.0.0.5", {"ip_address", "dec_mask"}, "ethernet0_ip_address"},
        {"PC", kPc, ":", "nill", "10.9.9.1", {"ip_address", "dec_mask"}, "ethernet0_ip_address"},
        {"2950",
         kSwitch,
         "(config-if)#",
         "vlan1",
         "10.0.0.1",
         {"FastEthernet1_ip_address", "FastEthernet1_dec_mask"},
         "FastEthernet1_ip_address"},
    };
    // Every case expects the same reply, an untouched key, and the PC's view still at "UA", so a
    // refusal writes nowhere.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device + " " + c.address);
        attach(c.device, c.kind, c.mode, c.prefix);
        const std::string before = setting(c.device, c.key);
        set_vars("ip address " + c.address + " 255.0.0.0", {"ip", "address", "", ""}, c.params);
        EXPECT_EQ(response(), kAddressInUse);
        EXPECT_EQ(setting(c.device, c.key), before);
        EXPECT_EQ(view("route_ip_def", 4, "Ethernet0", "ip"), "UA");
    }
    // A switch may be given its present management address again.
    attach("2950", kSwitch, "(config-if)#", "vlan1");
    set_vars("ip address 10.0.0.5 255.0.0.0", {"ip", "address", "", ""},
             {"FastEthernet1_ip_address", "FastEthernet1_dec_mask"});
    EXPECT_EQ(response(), "nill");
}

// ------------------------------------------------------------ loopback, telnet

TEST_F(ConfigCommands, InterfaceLoopbackCreatesOneLoopbackPerDevice) {
    // attach() does not set the loopback number, so it is set here; the catalogue line passes only
    // the key loopback_int.
    app.console.mode.loopback_number = 1;
    set_vars("interface loopback 1", {"interface", "loopback", ""}, {"loopback_int"});
    EXPECT_EQ(setting("R1", "loopback_int"), "enable");
    // The new loopback's int_det row under ref 1 starts up in all three status columns.
    EXPECT_EQ(detail(1, "loopback1", "shutdown"), "up");
    EXPECT_EQ(detail(1, "loopback1", "line"), "up");
    EXPECT_EQ(detail(1, "loopback1", "prot"), "up");
    for (std::string table : {"route_ip_def", "ospf_ip_def", "eigrp_ip_def"}) {
        EXPECT_EQ(view(table, 1, "loopback1", "int_status"), "1") << table;
        // Every view gets a row with status "1" and no address yet.
        EXPECT_EQ(view(table, 1, "loopback1", "ip"), "UA") << table;
    }

    // The counts span every device. After a second loopback command, neither int_det nor
    // route_ip_def holds more than one loopback row.
    app.console.mode.loopback_number = 2;
    set_vars("interface loopback 2", {"interface", "loopback", ""}, {"loopback_int"});
    EXPECT_EQ(count("SELECT count(*) FROM int_det WHERE int_name LIKE 'loopback%'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM route_ip_def WHERE int_name LIKE 'loopback%'"), 1);
}

TEST_F(ConfigCommands, DisconnectEndsTheSessionTheDeviceHolds) {
    // R2 and R3 hold sessions 2 and 3, so "disconnect 2" must pick R2 by its number alone.
    put_setting("R2", "telnetsession_id", "2");
    put_setting("R3", "telnetsession_id", "3");
    put_setting("R1", "telneted_host1", "R2");
    set_vars("disconnect 2", {"disconnect", ""}, {"telnetsession_id"});
    EXPECT_EQ(setting("R2", "telnetsession_id"), "nill");
    EXPECT_EQ(setting("R3", "telnetsession_id"), "3");
    // The console's own device does not take the number over.
    EXPECT_EQ(setting("R1", "telnetsession_id"), "nill");

    // A number that names the key itself never renames the key.
    set_vars("disconnect telnetsession_id", {"disconnect", ""}, {"telnetsession_id"});
    EXPECT_EQ(count("SELECT count(*) FROM routervariables_def WHERE Config_Variable = "
                    "'telnetsession_id'"),
              1);
}

// ------------------------------------------------------------ router interfaces

class InterfaceCommands : public ConfigCommands {
protected:
    // The base setup runs first, then the console moves to serial0 in interface mode.
    void SetUp() override {
        ConfigCommands::SetUp();
        attach("R1", kRouter, "(config-if)#", "serial0", "serial0");
    }
    // Gives the prefix and the interface the same lower-case name, while the rows checked use
    // capitalised names such as "Serial0".
    void on(const std::string& interface) {
        attach("R1", kRouter, "(config-if)#", interface, interface);
    }
};

TEST_F(InterfaceCommands, AnAddressReachesTheInterfaceTheViewsAndThePeer) {
    // An address goes to R1's int_det row and its three view rows. Each view's ref 2 Serial0 row
    // is expected to take it as next hop and next-hop mask.
    config_if("ip address 10.1.1.1 255.255.255.0", {"ip", "address", "", ""},
              {"ip_address", "mask_address"});
    EXPECT_EQ(response(), "nill");
    EXPECT_EQ(detail(1, "Serial0", "ip_address"), "10.1.1.1");
    EXPECT_EQ(detail(1, "Serial0", "mask_address"), "255.255.255.0");
    for (std::string table : {"route_ip_def", "ospf_ip_def", "eigrp_ip_def"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(view(table, 1, "Serial0", "ip"), "10.1.1.1");
        EXPECT_EQ(view(table, 1, "Serial0", "mask"), "255.255.255.0");
        EXPECT_EQ(view(table, 2, "Serial0", "next_hopip"), "10.1.1.1");
        EXPECT_EQ(view(table, 2, "Serial0", "next_hopmask"), "255.255.255.0");
    }
}

// An address of 127.0.0.0/8 is refused on a router's interface; the
// interface keeps its address.
TEST_F(InterfaceCommands, TheLoopbackNetworkIsRefusedAndTheAddressKept) {
    // A valid address is set first, so the refusal below can be checked to keep it.
    config_if("ip address 10.1.1.1 255.255.255.0", {"ip", "address", "", ""},
              {"ip_address", "mask_address"});
    config_if("ip address 127.1.1.1 255.255.255.0", {"ip", "address", "", ""},
              {"ip_address", "mask_address"});
    // The reply names the refused address.
    EXPECT_EQ(response(), "Not a valid host address - 127.1.1.1");
    EXPECT_EQ(detail(1, "Serial0", "ip_address"), "10.1.1.1");
    EXPECT_EQ(detail(1, "Serial0", "mask_address"), "255.255.255.0");
    for (std::string table : {"route_ip_def", "ospf_ip_def", "eigrp_ip_def"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(view(table, 1, "Serial0", "ip"), "10.1.1.1");
        EXPECT_EQ(view(table, 2, "Serial0", "next_hopip"), "10.1.1.1");
    }
}

TEST_F(InterfaceCommands, DuplicateAddressesAreRefused) {
    // Three addresses are planted, each in a different place: R2's Serial0 view row, a
    // subinterface on ref 2, and the switch's management key.
    app.session.execute(
        "UPDATE route_ip_def SET ip = '10.1.1.2' WHERE ref = 2 AND int_name = 'Serial0'");
    app.session.execute(
        "INSERT INTO frame_map_def (subint_num, subint_ip, subint_mask, ref) VALUES ('1', "
        "'10.9.9.1', '255.255.255.0', 2)");
    put_setting("2950", "FastEthernet1_ip_address", "10.0.0.5");
    // Each refused address leaves Serial0's cells, its view row and its peer's next hop at their
    // starting "UA".
    for (std::string address : {"10.1.1.2", "10.9.9.1", "10.0.0.5"}) {
        SCOPED_TRACE(address);
        config_if("ip address " + address + " 255.0.0.0", {"ip", "address", "", ""},
                  {"ip_address", "mask_address"});
        EXPECT_EQ(response(), kAddressInUse);
        EXPECT_EQ(detail(1, "Serial0", "ip_address"), "UA");
        EXPECT_EQ(view("route_ip_def", 1, "Serial0", "ip"), "UA");
        EXPECT_EQ(view("route_ip_def", 2, "Serial0", "next_hopip"), "UA");
    }
    // Typing an interface's present address again is no duplicate.
    config_if("ip address 10.1.1.1 255.0.0.0", {"ip", "address", "", ""},
              {"ip_address", "mask_address"});
    config_if("ip address 10.1.1.1 255.0.0.0", {"ip", "address", "", ""},
              {"ip_address", "mask_address"});
    EXPECT_EQ(response(), "nill");
}

TEST_F(InterfaceCommands, AnEthernetAddressReachesTheSwitchPortAndGoesWithNoIpAddress) {
    // R1's ethernet0 is cabled to device 5's FastEthernet0/1, so the peer row to check is that
    // one.
    on("ethernet0");
    config_if("ip address 10.0.0.1 255.0.0.0", {"ip", "address", "", ""},
              {"ip_address", "mask_address"});
    EXPECT_EQ(view("route_ip_def", 5, "FastEthernet0/1", "next_hopip"), "10.0.0.1");

    // The negation puts "UA" back in int_det, in the views and in the peer's next hop.
    config_if("no ip address", {"no", "ip", "address"}, {"ip_address", "mask_address"});
    EXPECT_EQ(detail(1, "Ethernet0", "ip_address"), "UA");
    EXPECT_EQ(detail(1, "Ethernet0", "mask_address"), "UA");
    for (std::string table : {"route_ip_def", "ospf_ip_def", "eigrp_ip_def"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(view(table, 1, "Ethernet0", "ip"), "UA");
        EXPECT_EQ(view(table, 5, "FastEthernet0/1", "next_hopip"), "UA");
        // The cable stays.
        EXPECT_EQ(view(table, 5, "FastEthernet0/1", "next_hop_devname"), "R1");
    }
}

TEST_F(InterfaceCommands, ShutdownSwitchesTheInterfaceAndItsViews) {
    // A loopback 0 is created in global mode first, so the loopback cases have a row to shut.
    attach("R1", kRouter, "(config)#");
    app.console.mode.loopback_number = 0;
    set_vars("interface loopback 0", {"interface", "loopback", ""}, {"loopback_int"});

    struct Case {
        std::string interface, typed, row_name;
        Words words;
        std::string value, view_status;
    } cases[] = {
        {"serial0", "shutdown", "Serial0", {"shutdown"}, "down", "0"},
        {"serial0", "no shutdown", "Serial0", {"no", "shutdown"}, "up", "1"},
        // A loopback is shut like any interface; its number comes from the
        // argument check.
        {"loopback", "shutdown", "loopback0", {"shutdown"}, "down", "0"},
        {"loopback", "no shutdown", "loopback0", {"no", "shutdown"}, "up", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interface + " " + c.typed);
        // The loopback cases attach to the bare name "loopback"; the handler finds loopback0
        // through loopback_number.
        on(c.interface);
        config_if(c.typed, c.words, {"shutdown", "line", "prot"});
        EXPECT_TRUE(found_);
        for (std::string column : {"shutdown", "line", "prot"})
            EXPECT_EQ(detail(1, c.row_name, column), c.value) << column;
        for (std::string table : {"route_ip_def", "ospf_ip_def", "eigrp_ip_def"})
            EXPECT_EQ(view(table, 1, c.row_name, "int_status"), c.view_status) << table;
    }
    // The handler leaves the console on the numbered loopback name.
    EXPECT_EQ(app.console.mode.current_interface, "loopback0");
}

// On ethernet0 the frame-relay lines are refused and the cells keep "Not Set". On a serial
// interface, a plain "encapsulation frame-relay" stores the type "cisco", while a typed "ietf" is
// stored as it is.
TEST_F(InterfaceCommands, FrameRelaySettingsBelongToSerialInterfaces) {
    struct Case {
        std::string interface, typed;
        Words words, params;
        bool found;
        std::string row_name, first, second;
    } cases[] = {
        {"ethernet0",
         "frame-relay lmi-type ansi",
         {"frame-relay", "lmi-type", ""},
         {"lmi_type"},
         false,
         "Ethernet0",
         "Not Set",
         ""},
        {"serial0",
         "frame-relay lmi-type ansi",
         {"frame-relay", "lmi-type", ""},
         {"lmi_type"},
         true,
         "Serial0",
         "ansi",
         ""},
        {"ethernet0",
         "encapsulation frame-relay",
         {"encapsulation", "frame-relay"},
         {"encap_short", "frame_type"},
         false,
         "Ethernet0",
         "Not Set",
         "Not Set"},
        {"serial0",
         "encapsulation frame-relay",
         {"encapsulation", "frame-relay"},
         {"encap_short", "frame_type"},
         true,
         "Serial0",
         "framerelay",
         "cisco"},
        {"serial1",
         "encapsulation frame-relay ietf",
         {"encapsulation", "frame-relay", "ietf"},
         {"encap_short", "frame_type"},
         true,
         "Serial1",
         "framerelay",
         "ietf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interface + " " + c.typed);
        on(c.interface);
        config_if(c.typed, c.words, c.params);
        EXPECT_EQ(found_, c.found);
        // The parameter names double as int_det column names, so the first one is read back
        // directly.
        EXPECT_EQ(detail(1, c.row_name, c.params[0]), c.first);
        if (c.params.size() > 1) {
            EXPECT_EQ(detail(1, c.row_name, c.params[1]), c.second);
        }
    }
}

// The cases run in order on serial0: each value is set and then reset, and the resets put back
// "Not Set", or "disabled" for cdp. "no keepalive 10" shows that the typed argument of a negation
// is ignored.
TEST_F(InterfaceCommands, ValuesAndTheirResets) {
    struct Case {
        std::string typed;
        Words words;
        std::string column, value;
    } cases[] = {
        {"clock rate 64000", {"clock", "rate", ""}, "clock_rate", "64000"},
        {"no clock rate", {"no", "clock", "rate"}, "clock_rate", "Not Set"},
        {"bandwidth 64", {"bandwidth", ""}, "bandwidth", "64"},
        {"no bandwidth", {"no", "bandwidth"}, "bandwidth", "Not Set"},
        {"no cdp enable", {"no", "cdp", "enable"}, "cdp_enable", "disabled"},
        {"cdp enable", {"cdp", "enable"}, "cdp_enable", "enabled"},
        {"no description", {"no", "description"}, "description", "Not Set"},
        {"no keepalive 10", {"no", "keepalive", ""}, "keepalive", "Not Set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        config_if(c.typed, c.words, {c.column});
        EXPECT_TRUE(found_);
        EXPECT_EQ(detail(1, "Serial0", c.column), c.value);
    }
    // Typed text with quotes and wildcards is stored as typed.
    config_if("description R2's%_link", {"description", ""}, {"description"});
    EXPECT_EQ(detail(1, "Serial0", "description"), "R2's%_link");
    EXPECT_EQ(detail(1, "Serial1", "description"), "Not Set");
}

TEST_F(InterfaceCommands, IsdnCommandsOnlyOnIsdnInterfaces) {
    // R1 gets an IsdnBri0 row. On serial0 the ISDN line is refused and nothing is written.
    app.session.execute("INSERT INTO int_det (int_name, ref) VALUES ('IsdnBri0', 1)");
    config_if("isdn switch-type basic-ni", {"isdn", "switch-type", ""}, {"isdn_switch_type"});
    EXPECT_FALSE(found_);
    EXPECT_EQ(detail(1, "Serial0", "isdn_switch_type"), "Not Set");

    // The interface is given in the row's exact spelling.
    on("IsdnBri0");
    config_if("isdn switch-type basic-ni", {"isdn", "switch-type", ""}, {"isdn_switch_type"});
    EXPECT_TRUE(found_);
    EXPECT_EQ(detail(1, "IsdnBri0", "isdn_switch_type"), "basic-ni");
}

TEST_F(InterfaceCommands, SubinterfaceSettingsGoToTheFrameRelayRow) {
    // Serial0 of R1 is frame_ip row 2; its subinterface 1 with its views.
    app.session.execute(
        "INSERT INTO frame_map_def (subint_num, subint_ip, subint_mask, ref) VALUES ('1', "
        "'10.9.9.1', '255.255.255.0', 2)");
    for (std::string table : {"route_ip_def", "ospf_ip_def", "eigrp_ip_def"})
        app.session.execute("INSERT INTO " + table +
                            " (ref, int_name, int_status) VALUES (1, 'serial0.1', 1)");
    // The subinterface prompt and number are set by hand; the interface stays serial0.
    attach("R1", kRouter, "(config-subif)#", "serial0", "serial0");
    app.console.mode.subinterface_number = "1";
    // Reads one column of subinterface 1's frame_map_def row.
    auto map = [&](const std::string& column) {
        return text(
            "SELECT \"" + column + "\" FROM frame_map_def WHERE ref = 2 AND subint_num = '1'", {});
    };

    // The parameter list does not matter here: shutdown on a subinterface writes "0" whether it is
    // given "whatever" or, below, nothing at all.
    config_if("shutdown", {"shutdown"}, {"whatever"});
    EXPECT_EQ(map("shutdown"), "0");
    for (std::string table : {"route_ip_def", "ospf_ip_def", "eigrp_ip_def"})
        EXPECT_EQ(view(table, 1, "serial0.1", "int_status"), "0") << table;
    // "1" is written back to the map row, and the view status follows it.
    config_if("no shutdown", {"no", "shutdown"}, {});
    EXPECT_EQ(map("shutdown"), "1");
    EXPECT_EQ(view("route_ip_def", 1, "serial0.1", "int_status"), "1");

    config_if("encapsulation frame-relay ietf", {"encapsulation", "frame-relay", "ietf"},
              {"encap_short", "frame_type"});
    EXPECT_EQ(map("encap_short"), "framerelay");
    EXPECT_EQ(map("frame_type"), "ietf");
    config_if("description to-R2", {"description", ""}, {"description"});
    EXPECT_EQ(map("description"), "to-R2");
    // The main interface keeps its settings; bringing the subinterface up
    // brought it up too, since the interface commands cannot reach it while
    // it carries subinterfaces.
    EXPECT_EQ(detail(1, "Serial0", "description"), "Not Set");
    // The main interface comes up as well, in int_det and in every view.
    EXPECT_EQ(detail(1, "Serial0", "shutdown"), "up");
    for (std::string table : {"route_ip_def", "ospf_ip_def", "eigrp_ip_def"})
        EXPECT_EQ(view(table, 1, "Serial0", "int_status"), "1") << table;
}

TEST_F(InterfaceCommands, ColumnsThatNameTheRowAreNeverWritten) {
    // Neither a column that names the row nor an unknown column is written to, so the row stays
    // findable under Serial0 and ref 1.
    config_if("description x", {"description", ""}, {"int_name"});
    config_if("description y", {"description", ""}, {"no_such_column"});
    EXPECT_EQ(count("SELECT count(*) FROM int_det WHERE int_name = 'Serial0' AND ref = 1"), 1);
}

}  // namespace

// The network model is kept between commands (reachability/network_model.h)
// and never answers from tables that have changed: after every kind of
// writer (each family of configuration commands, a telnet session's
// commands, the default reset, Load Config, Open Exported File, a lab's
// network) the next ping and listing answer from the changed tables.  Each
// check asks first, so that the model of the tables before the writer is
// kept, then lets the writer change them and asks again.  A model kept
// across any of these writers gives the first answer twice.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "console/console_engine.h"
#include "example_network.h"
#include "networkfiles/network_loader.h"
#include "platform/text.h"
#include "platform/user_dialogs.h"
#include "reachability/ipv4.h"
#include "reachability/network_model.h"
#include "state/app_state.h"
#include "support/test_database.h"
#include "support/transcript.h"

namespace {

using vexlab::console::ConsoleEngine;
using vexlab::state::NetworkLoad;
namespace keys = vexlab::console::keys;

class KeptNetworkModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        vexlab::test::open_fresh_program(app, folder, vexlab::test::transcript_start());
        engine.form_load(ConsoleEngine::Clock::from_time_t(vexlab::test::transcript_start()));
        engine.press(keys::enter);
    }

    // What the console shows after the typed line.
    std::string answer(const std::string& typed) {
        engine.type(typed);
        engine.press(keys::enter);
        const std::string& text = engine.text();
        const std::size_t at = text.rfind(typed + "\r\n");
        return at == std::string::npos ? text : text.substr(at + typed.size());
    }
    void lines(std::initializer_list<std::string> typed) {
        for (const auto& each : typed) answer(each);
    }
    // The console on a router, in privileged mode.
    void on(const std::string& router) {
        engine.switch_device(router, router);
        answer("enable");
    }
    bool pings(const std::string& from, const std::string& target) {
        on(from);
        return answer("ping " + target).find("!!!!!") != std::string::npos;
    }
    bool lists(const std::string& router, const std::string& network) {
        on(router);
        return answer("show ip route").find(network) != std::string::npos;
    }
    // An interface of the router addressed and brought up.
    void up(const std::string& router, const std::string& interface, const std::string& address) {
        on(router);
        lines({"configure terminal", "interface " + interface, "ip address " + address,
               "no shutdown", "end"});
    }

    // A network of the transcripts' folder, as its exported file.
    std::string exported(const std::string& name) {
        const std::filesystem::path source =
            std::filesystem::path(VEXLAB_TRANSCRIPTS_DIR) / "networks" / name;
        std::ifstream in(source, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string path = folder.file(source.stem().string() + ".exp");
        std::ofstream(path, std::ios::binary) << vexlab::examples::export_text(
            app.session, vexlab::examples::parse_example(text.str(), name));
        return path;
    }
    void open(const std::string& path, NetworkLoad how) {
        ASSERT_TRUE(engine.load_network_file(path, how));
        engine.press(keys::enter);
    }

    // The default network's R1 and R2 on their serial link 10.1.1.0/24, R2
    // and R3 on 10.2.2.0/24.
    void serial_links() {
        up("R1", "serial 0", "10.1.1.1 255.255.255.0");
        up("R2", "serial 0", "10.1.1.2 255.255.255.0");
        up("R2", "serial 1", "10.2.2.1 255.255.255.0");
        up("R3", "serial 0", "10.2.2.2 255.255.255.0");
    }

    vexlab::test::TempDir folder;
    vexlab::state::AppState app;
    vexlab::platform::ScriptedDialogs dialogs;
    ConsoleEngine engine{app, dialogs};
};

// The families of configuration commands, one after another on the default
// network: interfaces, routing processes, static routes, settings, access
// lists and Frame Relay.
TEST_F(KeptNetworkModelTest, EveryFamilyOfConfigurationCommandsChangesTheNextAnswers) {
    up("R1", "serial 0", "10.1.1.1 255.255.255.0");
    on("R2");
    lines({"configure terminal", "interface serial 0", "ip address 10.1.1.2 255.255.255.0", "end"});
    EXPECT_FALSE(pings("R1", "10.1.1.2"));
    EXPECT_FALSE(lists("R1", "10.1.1.0"));
    on("R2");
    lines({"configure terminal", "interface serial 0", "no shutdown", "end"});
    EXPECT_TRUE(pings("R1", "10.1.1.2")) << "an interface brought up";
    EXPECT_TRUE(lists("R1", "10.1.1.0"));

    // RIP on R1 and R3; R2 between them runs none yet.
    up("R2", "serial 1", "10.2.2.1 255.255.255.0");
    up("R3", "serial 0", "10.2.2.2 255.255.255.0");
    for (const char* router : {"R1", "R3"}) {
        on(router);
        lines({"configure terminal", "router rip", "network 10.0.0.0", "end"});
    }
    EXPECT_FALSE(pings("R1", "10.2.2.2"));
    EXPECT_FALSE(lists("R1", "10.2.2.0"));
    on("R2");
    lines({"configure terminal", "router rip", "network 10.0.0.0", "end"});
    EXPECT_TRUE(pings("R1", "10.2.2.2")) << "a network statement";
    EXPECT_TRUE(lists("R1", "10.2.2.0"));
    on("R2");
    lines({"configure terminal", "no router rip", "end"});
    EXPECT_FALSE(pings("R1", "10.2.2.2")) << "a routing process removed";
    EXPECT_FALSE(lists("R1", "10.2.2.0"));

    // Static routes: R3's way back first, then R1's way there.
    on("R3");
    lines({"configure terminal", "ip route 10.1.1.0 255.255.255.0 10.2.2.1", "end"});
    EXPECT_FALSE(pings("R1", "10.2.2.2"));
    on("R1");
    lines({"configure terminal", "ip route 10.2.2.0 255.255.255.0 10.1.1.2", "end"});
    EXPECT_TRUE(pings("R1", "10.2.2.2")) << "a static route";
    EXPECT_TRUE(lists("R1", "10.2.2.0"));
    on("R1");
    lines({"configure terminal", "no ip route 10.2.2.0 255.255.255.0 10.1.1.2", "end"});
    EXPECT_FALSE(pings("R1", "10.2.2.2")) << "a static route removed";
    EXPECT_FALSE(lists("R1", "10.2.2.0"));
    on("R1");
    lines({"configure terminal", "ip route 10.2.2.0 255.255.255.0 10.1.1.2", "end"});

    // A setting: a host name is probed by the name its router carries.
    EXPECT_FALSE(pings("R1", "Far"));
    on("R3");
    lines({"configure terminal", "hostname Far", "end"});
    EXPECT_TRUE(pings("R1", "Far")) << "a host name";

    // An access list on R2's side of the link meets R1's probes.
    on("R2");
    lines({"configure terminal", "access-list 1 deny 10.1.1.1 0.0.0.0", "end"});
    EXPECT_TRUE(pings("R1", "10.1.1.2"));
    on("R2");
    lines({"configure terminal", "interface serial 0", "ip access-group 1 in", "end"});
    EXPECT_FALSE(pings("R1", "10.1.1.2")) << "an access group";
    on("R2");
    lines({"configure terminal", "interface serial 0", "no ip access-group 1 in", "end"});
    EXPECT_TRUE(pings("R1", "10.1.1.2")) << "an access group removed";

    // Frame Relay on R1's Serial0: its link comes up with a map.
    on("R1");
    lines({"configure terminal", "interface serial 0", "encapsulation frame-relay", "end"});
    EXPECT_FALSE(pings("R1", "10.1.1.2"));
    EXPECT_FALSE(lists("R1", "10.1.1.0"));
    on("R1");
    lines({"configure terminal", "interface serial 0", "frame-relay map ip 10.1.1.2 102 broadcast",
           "exit", "end"});
    EXPECT_TRUE(pings("R1", "10.1.1.2")) << "a Frame Relay map";
    EXPECT_TRUE(lists("R1", "10.1.1.0"));
}

// Subinterfaces: in the Frame Relay lab, R2's Serial1.1 and R3's Serial0.1
// end one circuit; R3's end takes its address last.
TEST_F(KeptNetworkModelTest, SubinterfaceCommandsChangeTheNextAnswers) {
    ASSERT_EQ(vexlab::test::press_load_the_lab(app, "Frame Relay"), std::nullopt);
    engine.network_loaded();
    engine.press(keys::enter);
    on("R2");
    lines({"configure terminal", "interface serial 1.1 point-to-point",
           "ip address 10.2.2.1 255.255.255.0", "frame-relay interface-dlci 203", "no shutdown",
           "end"});
    on("R3");
    lines({"configure terminal", "interface serial 0.1 point-to-point",
           "frame-relay interface-dlci 302", "no shutdown", "end"});
    EXPECT_FALSE(pings("R2", "10.2.2.2"));
    EXPECT_FALSE(lists("R3", "10.2.2.0"));
    on("R3");
    lines({"configure terminal", "interface serial 0.1 point-to-point",
           "ip address 10.2.2.2 255.255.255.0", "end"});
    EXPECT_TRUE(pings("R2", "10.2.2.2")) << "a subinterface's address";
    EXPECT_TRUE(lists("R3", "10.2.2.0"));
}

// Switching: a workstation's port moved to another VLAN is cut from its
// router.
TEST_F(KeptNetworkModelTest, SwitchingCommandsChangeTheNextAnswers) {
    open(exported("line-states.net"), NetworkLoad::ExportedFile);
    up("R1", "ethernet 0", "192.168.1.1 255.255.255.0");
    EXPECT_TRUE(pings("R1", "192.168.1.10"));
    on("SW");
    lines({"vlan database", "vlan 10", "exit"});
    EXPECT_TRUE(pings("R1", "192.168.1.10"));
    on("SW");
    lines({"configure terminal", "interface fastethernet 0/2", "switchport access vlan 10", "end"});
    EXPECT_FALSE(pings("R1", "192.168.1.10")) << "a port's VLAN";
}

// The commands typed in a telnet session change the network the origin
// probes once it is back.
TEST_F(KeptNetworkModelTest, ATelnetSessionsCommandsChangeTheNextAnswers) {
    serial_links();
    EXPECT_TRUE(pings("R1", "10.1.1.2"));
    EXPECT_TRUE(lists("R1", "10.1.1.0"));
    answer("telnet 10.1.1.2");
    ASSERT_EQ(app.console.device.current_device, "R2");
    lines({"enable", "configure terminal", "interface serial 0", "shutdown", "end"});
    engine.press(keys::ctrl_caret);
    engine.press(keys::character('x'));
    ASSERT_EQ(app.console.device.current_device, "R1");
    EXPECT_EQ(answer("ping 10.1.1.2").find("!!!!!"), std::string::npos);
    EXPECT_EQ(answer("show ip route").find("10.1.1.0"), std::string::npos);
}

// A reload answered No puts the default network back as shipped.
TEST_F(KeptNetworkModelTest, TheDefaultResetChangesTheNextAnswers) {
    serial_links();
    EXPECT_TRUE(pings("R1", "10.1.1.2"));
    EXPECT_TRUE(lists("R1", "10.1.1.0"));
    dialogs.next_answer(vexlab::platform::Answer::No);
    answer("reload");
    EXPECT_FALSE(pings("R1", "10.1.1.2"));
    EXPECT_FALSE(lists("R1", "10.1.1.0"));
}

// Every load replaces the tables: Load Config, Open Exported File and a
// lab's network; the designer's export and a load refused leave them, and
// the answers, as they were.
TEST_F(KeptNetworkModelTest, EveryLoadChangesTheNextAnswers) {
    serial_links();
    const std::string saved = folder.file("links.con");
    vexlab::networkfiles::save_config(app, saved);
    on("R2");
    lines({"configure terminal", "interface serial 0", "shutdown", "end"});
    EXPECT_FALSE(pings("R1", "10.1.1.2"));
    EXPECT_FALSE(lists("R1", "10.1.1.0"));

    open(saved, NetworkLoad::ConfigurationFile);
    EXPECT_TRUE(pings("R1", "10.1.1.2")) << "Load Config";
    EXPECT_TRUE(lists("R1", "10.1.1.0"));

    // The designer's export works in the working tables and puts them back.
    const std::string chain = exported("routes-chain.net");
    EXPECT_TRUE(pings("R1", "10.1.1.2")) << "the designer's export";
    EXPECT_TRUE(lists("R1", "10.1.1.0"));
    EXPECT_FALSE(
        engine.load_network_file(folder.file("not-there.con"), NetworkLoad::ConfigurationFile));
    EXPECT_TRUE(pings("R1", "10.1.1.2")) << "a refused load";
    open(chain, NetworkLoad::ExportedFile);
    EXPECT_FALSE(pings("R1", "10.1.1.2")) << "Open Exported File: its interfaces are shut";
    EXPECT_FALSE(lists("R1", "10.1.1.0"));

    up("R1", "serial 0", "10.1.1.1 255.255.255.0");
    up("R2", "serial 0", "10.1.1.2 255.255.255.0");
    EXPECT_TRUE(pings("R1", "10.1.1.2"));
    EXPECT_TRUE(lists("R1", "10.1.1.0"));
    ASSERT_EQ(vexlab::test::press_load_the_lab(app, "Frame Relay"), std::nullopt);
    engine.network_loaded();
    engine.press(keys::enter);
    EXPECT_FALSE(pings("R1", "10.1.1.2")) << "a lab's network";
    EXPECT_FALSE(lists("R1", "10.1.1.0"));
}

// What writes nothing of the network keeps the model: the probes, the
// listings, and the session records a telnet writes.  A write of any kind
// replaces it.
TEST_F(KeptNetworkModelTest, OnlyAWriteReplacesTheKeptModel) {
    serial_links();
    const auto model = [&] {
        return vexlab::reachability::network_model(app.session, app.table_set);
    };
    on("R1");
    const auto kept = model();
    for (const char* line : {"ping 10.2.2.2", "traceroute 10.2.2.2", "show ip route",
                             "show ip protocols", "show ip ospf database"})
        answer(line);
    EXPECT_EQ(model(), kept);
    answer("telnet 10.1.1.2");
    ASSERT_EQ(app.console.device.current_device, "R2");
    EXPECT_EQ(model(), kept) << "the telnet session's records";
    answer("enable");
    answer("configure terminal");
    answer("hostname Middle");
    EXPECT_NE(model(), kept);
}

// A route copied out of the kept model owns its texts: once the model is
// thrown away (a write, then the next model read), the copy still names its
// next hop and interface, as the routing listing reads its default route
// after letting the model go.
TEST_F(KeptNetworkModelTest, ARouteCopiedOutOfTheModelOutlivesIt) {
    serial_links();
    on("R1");
    lines({"configure terminal", "ip route 172.16.0.0 255.255.0.0 10.1.1.2", "end"});
    std::optional<vexlab::reachability::Route> copy;
    {
        const auto model = vexlab::reachability::network_model(app.session, app.table_set);
        for (const auto& route : model->tables().table("R1"))
            if (route.source == vexlab::reachability::RouteSource::Static) copy = route;
    }
    ASSERT_TRUE(copy);
    lines({"configure terminal", "hostname Edge", "end"});
    EXPECT_TRUE(vexlab::reachability::network_model(app.session, app.table_set));
    EXPECT_EQ(copy->next_hop_text, "10.1.1.2");
    EXPECT_EQ(copy->gateway_text, "10.1.1.2");
    EXPECT_TRUE(vexlab::text::iequals(copy->interface, "serial0")) << copy->interface;
}

// A model of one table set never answers for another: the set in force
// changes with no write between (the contents version stays), and the
// model asked for is read from the other set's tables, and back again.
TEST_F(KeptNetworkModelTest, AnotherTableSetIsNeverAnsweredFromTheKeptModel) {
    serial_links();
    const vexlab::state::NetworkTableSet in_force = app.table_set;
    const vexlab::state::NetworkTableSet other =
        in_force.is_default() ? vexlab::state::NetworkTableSet::working_set()
                              : vexlab::state::NetworkTableSet::default_set();
    const auto lists_link = [](const vexlab::reachability::NetworkModel& model) {
        for (const auto& route : model.tables().table("R1"))
            if (vexlab::reachability::dotted(route.network) == "10.1.1.0") return true;
        return false;
    };
    const std::uint64_t version = app.session.contents_version();
    const auto kept = vexlab::reachability::network_model(app.session, in_force);
    ASSERT_TRUE(lists_link(*kept));
    const auto read = vexlab::reachability::network_model(app.session, other);
    ASSERT_EQ(app.session.contents_version(), version) << "nothing written between";
    EXPECT_NE(read, kept);
    EXPECT_FALSE(lists_link(*read)) << "the other set's tables hold no such link";
    const auto again = vexlab::reachability::network_model(app.session, in_force);
    EXPECT_NE(again, read);
    EXPECT_TRUE(lists_link(*again));
}

}  // namespace

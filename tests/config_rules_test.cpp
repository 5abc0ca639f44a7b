// The text rules the configuration commands compare addresses and names by:
// which interfaces a network line enrols (subnet, wildcard, classful), which
// address wins as router id, the kind of an interface name, strict numbers.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "commands/config/address_rules.h"
#include "commands/config/interface_names.h"
#include "commands/config/network_rows.h"
#include "commands/config/switching.h"
#include "reachability/ipv4.h"

namespace {

using namespace vexlab::commands;

TEST(SubnetRule, TheInterfacesOwnSubnetMustBeTyped) {
    struct Case {
        const char *address, *mask, *network;
        bool matches;
    } cases[] = {
        {"10.1.1.1", "255.255.255.0", "10.1.1.0", true},
        {"10.1.1.1", "255.255.255.0", "10.0.0.0", false},  // not classful
        {"10.1.1.1", "255.0.0.0", "10.0.0.0", true},
        {"172.16.5.9", "255.255.240.0", "172.16.0.0", true},
        {"010.1.1.1", "255.255.255.0", "10.1.1.0", true},   // parts read as numbers
        {"10.1.1.1", "255.255.255.0", "010.1.1.0", false},  // the network compares as text
        {"UA", "UA", "10.0.0.0", false},
        {"10.1.1", "255.255.255.0", "10.1.1.0", false},
        {"10.1.1.1", "255.255.255", "10.1.1.0", false},
        {"10.1.1.1.5", "255.255.255.0", "10.1.1.0", false},
        {"10.1.x.1", "255.255.255.0", "10.1.0.0", false},
        {"10..1.1", "255.0.0.0", "10.0.0.0", false},
    };
    // Streaming the triple names the failing row in the gtest output, since every case in the
    // table shares one assertion line.
    for (const auto& c : cases)
        EXPECT_EQ(subnet_rule_matches(c.address, c.mask, c.network), c.matches)
            << c.address << " " << c.mask << " " << c.network;
    EXPECT_EQ(vexlab::reachability::network_text("192.168.10.77", "255.255.255.0"), "192.168.10.0");
    EXPECT_EQ(vexlab::reachability::network_text("10.0.0.1", "UA"), std::nullopt);
}

TEST(WildcardRule, ZeroPartsCompareAsWrittenOtherPartsAreFree) {
    struct Case {
        const char *address, *network, *wildcard;
        bool matches;
    } cases[] = {
        {"10.1.1.1", "10.1.1.0", "0.0.0.255", true},
        {"10.1.2.1", "10.1.1.0", "0.0.0.255", false},
        {"10.1.1.1", "10.1.1.0", "0.0.0.3", true},  // 3 frees the part as 255 does
        {"10.1.1.200", "10.1.1.0", "0.0.0.3", true},
        {"192.168.5.7", "0.0.0.0", "255.255.255.255", true},
        {"10.1.1.1", "10.1.1.1", "0.0.0.0", true},
        {"10.1.1.1", "10.1.1.01", "0.0.0.0", false},  // "1" and "01" differ as text
        {"10.1.1.1", "10.1.1.0", "00.0.0.255", true},
        {"UA", "0.0.0.0", "255.255.255.255", false},
        {"10.1.1", "10.1.1.0", "0.0.0.255", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wildcard_rule_matches(c.address, c.network, c.wildcard), c.matches)
            << c.address << " " << c.network << " " << c.wildcard;
}

TEST(ClassfulRule, TheFirstPartChoosesTheClass) {
    struct Case {
        const char* address;
        std::optional<std::string> network;
    } cases[] = {
        {"10.2.3.4", "10.0.0.0"},
        {"126.9.9.9", "126.0.0.0"},
        {"127.0.0.1", std::nullopt},
        {"128.5.6.7", "128.5.0.0"},
        {"172.16.5.1", "172.16.0.0"},
        {"191.1.2.3", "191.1.0.0"},
        {"192.168.5.10", "192.168.5.0"},
        {"223.1.2.3", "223.1.2.0"},
        {"224.0.0.1", std::nullopt},
        {"0.1.2.3", std::nullopt},
        {"UA", std::nullopt},
        {"172.016.5.1", "172.016.0.0"},  // as written
    };
    for (const auto& c : cases) EXPECT_EQ(classful_network(c.address), c.network) << c.address;
    EXPECT_TRUE(classful_rule_matches("172.16.5.1", "172.16.0.0"));
    EXPECT_FALSE(classful_rule_matches("172.16.5.1", "172.0.0.0"));
}

// A router refuses an interface address of 127.0.0.0/8, whichever way the
// address is written; the neighbouring networks are addresses like others.
TEST(InterfaceAddressRule, TheLoopbackNetworkIsNoHostAddress) {
    // "0127.0.0.1" is refused as well, so the first part is compared as a number. "127.1.1" has
    // only three parts and is not reported as loopback.
    for (const char* address : {"127.0.0.1", "127.1.1.1", "127.255.255.255", "0127.0.0.1"})
        EXPECT_TRUE(is_loopback_network_address(address)) << address;
    for (const char* address : {"126.255.255.255", "128.0.0.1", "10.127.0.1", "127.1.1", "UA"})
        EXPECT_FALSE(is_loopback_network_address(address)) << address;
    // The refusal is a fixed prefix followed by the address exactly as typed.
    EXPECT_EQ(not_a_host_address("127.1.1.1"), "Not a valid host address - 127.1.1.1");
}

// interface_kind lowercases the leading letters of the part that names the port. A slot prefix
// such as "WAN Slot 0/" is skipped, while "Serial0/1" and "Serial0.2" keep their leading word. An
// empty name gives an empty kind.
TEST(InterfaceKind, TheLettersOfTheNamedPart) {
    struct Case {
        const char *name, *kind;
    } cases[] = {
        {"Serial0", "serial"},
        {"serial1", "serial"},
        {"Serial0/1", "serial"},
        {"Serial0.2", "serial"},
        {"WAN Slot 0/Serial1", "serial"},
        {"Slot 0/FastEthernet0", "fastethernet"},
        {"FastEthernet0/0", "fastethernet"},
        {"Ethernet0", "ethernet"},
        {"IsdnBri0", "isdnbri"},
        {"loopback0", "loopback"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(interface_kind(c.name), c.kind) << c.name;
    EXPECT_TRUE(is_serial_interface("WAN Slot 0/Serial1"));
    // A name that begins with Serial is not serial when a later part after a slash names another
    // kind.
    EXPECT_FALSE(is_serial_interface("Serial10x/Ethernet0"));
    EXPECT_TRUE(is_ethernet_interface("FastEthernet0/0"));
    // The kind checks ignore letter case, so "ISDNBRI0" counts as ISDN.
    EXPECT_TRUE(is_isdn_interface("ISDNBRI0"));
    EXPECT_EQ(subinterface_name("Serial0", "1"), "Serial0.1");
    // The typed short word "bri" maps to the stored spelling "IsdnBri", which is how typed
    // interface words reach stored names.
    EXPECT_EQ(interface_keyword("bri"), "IsdnBri");
}

// whole_number accepts one optional sign followed by digits only, leading zeros allowed, within
// the signed 32-bit range. 2147483647 passes and one more fails. Blanks, a decimal point, a letter
// or a second sign give nullopt.
TEST(WholeNumber, ThirtyTwoBitsDigitsOnly) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0", 0},
        {"1005", 1005},
        {"-1", -1},
        {"+7", 7},
        {"0005", 5},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"1.5", std::nullopt},
        {"12a", std::nullopt},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"+-1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(whole_number(c.text), c.value) << c.text;
}

// The area of an OSPF network statement, typed or read from a file.
TEST(AreaNumber, WholeFromZeroTo65535) {
    // Same strict form as whole_number, but limited to 0 through 65535. "-0" reads as 0 because
    // only the value is range-checked. 4294967296 is refused, so a value past 32 bits does not
    // wrap back into range.
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},
        {"65535", 65535},
        {"65536", std::nullopt},
        {"-1", std::nullopt},
        {"-0", 0},
        {"+12", 12},
        {"007", 7},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"+-1", std::nullopt},
        {"4294967296", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(area_number(c.text), c.value) << c.text;
}

TEST(VlanName, FourDigitsAfterTheWord) {
    // The number is zero-padded to four digits after "VLAN". 1005 already has four digits and is
    // left as it is.
    EXPECT_EQ(default_vlan_name(5), "VLAN0005");
    EXPECT_EQ(default_vlan_name(100), "VLAN0100");
    EXPECT_EQ(default_vlan_name(999), "VLAN0999");
    EXPECT_EQ(default_vlan_name(1005), "VLAN1005");
}

}  // namespace

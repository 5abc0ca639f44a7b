// The addresses a switch keeps beside its settings, as its listings show
// them: the static entries of the MAC table and the secure addresses of its
// ports, in "show mac-address-table" after the fixed rows and in the running
// configuration in a switch's own lines.

#include <gtest/gtest.h>

#include <string>

#include "commands/show/show_output.h"
#include "support/show_fixture.h"

namespace vexlab::test {
namespace {

using namespace commands::show;

class SwitchAddresses : public ShowFixture {
protected:
    std::string show(const std::string& key) {
        return build_show_output(key, context("2950")).text;
    }
    void static_entry(int vlan, const std::string& address, const std::string& port,
                      const std::string& device = "2950") {
        sql("INSERT INTO mac_addr (vla_num, mac_addr, type, ports, device) "
            "VALUES (?, ?, 'static', ?, ?)",
            {vlan, address, port, device});
    }
    void sticky(const std::string& port, const std::string& address,
                const std::string& device = "2950") {
        sql("INSERT INTO port_security (port, mac_addr, device) VALUES (?, ?, ?)",
            {port, address, device});
    }
};

const std::string kFixedRows = crlf_lines(
    {" All    000d.bd0c.7d40    STATIC      CPU", " All    0100.0ccc.cccc    STATIC      CPU",
     " All    0100.0ccc.cccd    STATIC      CPU", " All    0100.0cdd.dddd    STATIC      CPU"});

// Static entries first, then secure addresses, each in the order it was
// added; a secure address is in its port's VLAN.  Another switch's
// addresses are not listed.
TEST_F(SwitchAddresses, MacTableListsTheSwitchsAddressesAfterTheFixedRows) {
    const std::string before = show("show Switch mac-address-table");
    ASSERT_TRUE(before.ends_with(kFixedRows));
    static_entry(1, "0000.3333.4444", "0/3");
    static_entry(20, "0000.5555.6666", "0/11");
    static_entry(1, "0000.3333.4444", "0/4", "1912");
    sticky("0/5", "0000.1111.2222");
    sticky("0/5", "0000.1111.3333", "1912");
    sticky("0/12", "0000.7777.8888");
    set("2950", "FastEthernet0/5_vlan", "20");
    EXPECT_EQ(show("show Switch mac-address-table"),
              before + crlf_lines({"   1    0000.3333.4444    STATIC      fa0/3",
                                   "  20    0000.5555.6666    STATIC      fa0/11",
                                   "  20    0000.1111.2222    STATIC      fa0/5",
                                   "   1    0000.7777.8888    STATIC      fa0/12"}));
}

// The static entries stand ahead of the first port, each port's sticky
// addresses at the end of its own section; the rest is the template's.
TEST_F(SwitchAddresses, RunningConfigurationKeepsEachLineInItsPlace) {
    const std::string before = show("show Switch running-config");
    static_entry(1, "0000.3333.4444", "0/3");
    static_entry(1, "0000.5555.6666", "0/3", "1912");
    sticky("0/5", "0000.1111.2222");
    sticky("0/5", "0000.1111.3333", "1912");
    sticky("0/12", "0000.7777.8888");
    sticky("0/5", "0000.9999.aaaa");
    const std::string after = show("show Switch running-config");

    std::string expected = before;
    const auto insert_before = [&](const std::string& anchor, const std::string& lines) {
        const auto at = expected.find(anchor);
        ASSERT_NE(at, std::string::npos) << anchor;
        expected.insert(at, lines);
    };
    insert_before("interface FastEthernet0/1\r\n",
                  crlf_lines({"mac-address-table static 0000.3333.4444 vlan 1 interface "
                              "FastEthernet0/3",
                              "!"}));
    insert_before("!\r\ninterface FastEthernet0/6\r\n",
                  crlf_lines({" switchport port-security mac-address sticky 0000.1111.2222",
                              " switchport port-security mac-address sticky 0000.9999.aaaa"}));
    insert_before("!\r\ninterface Vlan1\r\n",
                  crlf_lines({" switchport port-security mac-address sticky 0000.7777.8888"}));
    EXPECT_EQ(after, expected);
}

}  // namespace
}  // namespace vexlab::test

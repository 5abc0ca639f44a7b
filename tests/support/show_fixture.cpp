/*
 * Sets up each show test on a fresh database file in a temporary folder, with its device tables
 * seeded and a private copy of the template file, and builds the ShowContext that a show command
 * reads. The setting, interface and routing helpers write into that same session, so a test
 * changes the network first and then takes a context over it. Every helper uses the session and
 * template path prepared in SetUp, so none may run before it.
 */
#include "support/show_fixture.h"

#include <filesystem>
#include <fstream>

#include "platform/text.h"
#include "state/device_settings.h"

namespace vexlab::test {

void ShowFixture::SetUp() {
    // The file is made before the session opens it, and the tables are seeded only once it is
    // open.
    fresh_database(dir.file("commandsbackup.mdb"));
    session.open(dir.file("commandsbackup.mdb"));
    seed_device_tables(session);
    // template_path has to be set before the copy below, which writes to it.
    template_path = dir.file("showcommands.txt");
    use_template_file(resources_dir() + "/showcommands.txt");
}

commands::show::ShowContext ShowFixture::context(const std::string& device, const std::string& line,
                                                 std::vector<std::string> words) {
    commands::show::ShowContext c(session, tables);
    c.device = device;
    // Falls back to the device name when the device has no hostname setting.
    c.host_name = state::DeviceSettings(session, tables, device).read("hostname").value_or(device);
    c.command_line = line;
    // Words are split from the line only when none are given: "show ip route" gives
    // {"show","ip","route"}, while an empty line with no words leaves the list empty.
    if (words.empty() && !line.empty()) words = text::split(line, " ");
    c.command_words = std::move(words);
    c.history = {""};
    c.template_path = template_path;
    return c;
}

void ShowFixture::use_template_file(const std::string& path) {
    std::filesystem::copy_file(path, template_path,
                               std::filesystem::copy_options::overwrite_existing);
}

void ShowFixture::write_template(const std::string& text) {
    // Binary mode writes the text byte for byte, so the CR LF endings from crlf_lines stay as they
    // are.
    std::ofstream(template_path, std::ios::binary) << text;
}

void ShowFixture::set(const std::string& device, const std::string& key, const db::Value& value) {
    // The key is added to the failure message; a failed assertion returns from this helper, not
    // from the calling test.
    ASSERT_TRUE(state::DeviceSettings(session, tables, device).write(key, value)) << key;
}

void ShowFixture::sql(const std::string& statement, std::initializer_list<db::Value> params) {
    session.execute(statement, params);
}

void ShowFixture::interface(const std::string& device, const std::string& name,
                            const std::string& ip, const std::string& mask, const std::string& line,
                            const std::string& prot) {
    // The subquery turns the device name into the int_device index that int_det rows refer to; a
    // name that matches no row changes nothing.
    sql("UPDATE int_det SET ip_address = ?, mask_address = ?, line = ?, prot = ? "
        "WHERE int_name = ? AND ref = (SELECT \"index\" FROM int_device WHERE dev_name = ?)",
        {ip, mask, line, prot, name, device});
}

void ShowFixture::routed(const std::string& device, const std::string& name, const std::string& ip,
                         const std::string& mask, bool up, const std::string& protocol, int area) {
    for (const char* view : {"route_ip_def", "ospf_ip_def", "eigrp_ip_def"}) {
        // The first update sets the interface's own row, and the second sets the next hop on every
        // row whose far end is this interface.
        sql(std::string("UPDATE ") + view +
                " SET ip = ?, mask = ?, int_status = ?, nw_protocol = ? WHERE int_name = ? AND "
                "ref = (SELECT dev_no FROM rout_dev_def WHERE dev_name = ?)",
            {ip, mask, up ? 1 : 0, protocol, name, device});
        sql(std::string("UPDATE ") + view +
                " SET next_hopip = ?, next_hopmask = ? WHERE next_hop_devname = ? AND "
                "next_hop_intname = ?",
            {ip, mask, device, name});
    }
    // Only the OSPF view holds areas: area 1, for example, goes to the interface's own row and, as
    // nxt_int_area_num, to the row at the far end.
    sql("UPDATE ospf_ip_def SET int_area_num = ? WHERE int_name = ? AND "
        "ref = (SELECT dev_no FROM rout_dev_def WHERE dev_name = ?)",
        {area, name, device});
    sql("UPDATE ospf_ip_def SET nxt_int_area_num = ? WHERE next_hop_devname = ? AND "
        "next_hop_intname = ?",
        {area, device, name});
}

std::string crlf_lines(std::initializer_list<std::string> lines) {
    std::string text;
    // Each line, the last one included, gets its own CR LF: {"a","b"} gives "a\r\nb\r\n", and an
    // empty list gives an empty text.
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace vexlab::test

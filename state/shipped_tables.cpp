#include "state/shipped_tables.h"

#include "platform/db_session.h"
#include "platform/sha256.h"
#include "state/database_builder.h"
#include "state/schema_registry.h"

namespace vexlab::state {

namespace {

const std::string kDigestTable = db::quote_identifier("shipped_digest");

// A value with its length in front: no value can pass for two.
void add(std::string& data, const std::string& value) {
    data += std::to_string(value.size());
    data += ':';
    data += value;
}

}  // namespace

std::vector<std::string> shipped_tables() {
    std::vector<std::string> tables;
    for (const TableDef& table : SchemaRegistry::instance().tables())
        if (table.shipped) tables.push_back(table.name);
    for (const std::string& table : seeded_default_tables()) tables.push_back(seed_table(table));
    return tables;
}

std::string table_digest(db::DatabaseSession& session, const std::string& table) {
    std::string data;
    {
        db::Recordset definition = session.open_recordset(
            "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ? ORDER BY type, name",
            {db::Value(table)});
        for (; !definition.eof(); definition.move_next())
            for (int i = 0; i < 3; ++i) add(data, definition.text(i));
    }
    data += '\n';
    // quote() writes each value as SQL would: its type shows, and a number
    // with all its digits.
    std::string values;
    for (const std::string& column : session.column_names(table))
        values += (values.empty() ? "quote(" : ", quote(") + db::quote_identifier(column) + ")";
    db::Recordset rows = session.open_recordset("SELECT " + values + " FROM " +
                                                db::quote_identifier(table) + " ORDER BY rowid");
    for (; !rows.eof(); rows.move_next()) {
        for (int i = 0; i < rows.field_count(); ++i) add(data, rows.text(i));
        data += '\n';
    }
    return platform::sha256_hex(data);
}

void record_shipped_digests(db::DatabaseSession& session) {
    session.execute("DELETE FROM " + kDigestTable);
    for (const std::string& table : shipped_tables())
        session.execute("INSERT INTO " + kDigestTable + " (table_name, digest) VALUES (?, ?)",
                        {db::Value(table), db::Value(table_digest(session, table))});
}

std::optional<std::string> shipped_table_fault(db::DatabaseSession& session) {
    for (const std::string& table : shipped_tables()) {
        const db::Value recorded = session.scalar(
            "SELECT digest FROM " + kDigestTable + " WHERE table_name = ?", {db::Value(table)});
        if (recorded.is_null() || recorded.to_text() != table_digest(session, table))
            return "the table " + table + " is not as the program shipped it";
    }
    return std::nullopt;
}

}  // namespace vexlab::state

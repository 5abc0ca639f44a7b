#include "state/shipped_tables.h"

#include <set>

#include "platform/db_session.h"
#include "platform/sha256.h"
#include "platform/text.h"
#include "state/database_builder.h"
#include "state/schema_registry.h"

namespace vexlab::state {

namespace {

const std::string kDigestTable = db::quote_identifier("shipped_digest");

// The default network's settings: commands write each device's working
// column, never the key column nor the pristine column before each working
// one, which the console's reset copies from.
constexpr const char* kDefaultSettings = "routervariables_def";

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
    tables.push_back(kDefaultSettings);
    return tables;
}

std::vector<std::string> digested_columns(db::DatabaseSession& session, const std::string& table) {
    std::vector<std::string> columns = session.column_names(table);
    if (!text::iequals(table, kDefaultSettings)) return columns;
    // Known by their names wherever they stand: the key column is the one
    // the schema declares, the build adds the device columns, and a pristine
    // copy is named after the working column it is the copy of.
    const TableDef& declared = SchemaRegistry::instance().get(kDefaultSettings);
    std::set<std::string> pristine;
    for (const std::string& column : columns) pristine.insert(text::lower(pristine_column(column)));
    std::vector<std::string> never_written;
    for (const std::string& column : columns)
        if (declared.column(column) || pristine.count(text::lower(column)))
            never_written.push_back(column);
    return never_written;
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
    for (const std::string& column : digested_columns(session, table))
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
    // The digests are rewritten whole or not at all.
    db::DatabaseSession::Transaction rewrite(session);
    session.execute("DELETE FROM " + kDigestTable);
    for (const std::string& table : shipped_tables())
        session.execute("INSERT INTO " + kDigestTable + " (table_name, digest) VALUES (?, ?)",
                        {db::Value(table), db::Value(table_digest(session, table))});
    rewrite.commit();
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

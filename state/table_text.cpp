/*
 * Reads a line-based text of table rows and inserts them into a database laid out by the schema.
 * parse_table_text turns the text into blocks: a "table <name>" line, one "columns" line, then
 * bar-separated rows, each with the line number it came from. insert_rows then matches each
 * block's columns to the schema, converts each cell to its column's type and runs one
 * parameterised INSERT per row. Every fault, whether in the text or from the database, is thrown
 * as a TableTextError naming the source and the line.
 */
#include "state/table_text.h"

#include <cctype>

#include "platform/db_session.h"
#include "platform/line_file.h"
#include "platform/text.h"
#include "state/schema_registry.h"

namespace vexlab::state {

using text::iequals;
using text::trim;

namespace {

// Splits on unescaped bars and resolves escapes; the raw (unresolved) cell
// text is kept to tell "\N" from a cell holding those two characters.
std::vector<std::optional<std::string>> split_cells(std::string_view line) {
    // Starting with one empty cell means n unescaped bars give n+1 cells, so "a|b|" gives three,
    // the last one empty.
    std::vector<std::string> raw(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        // An escape pair is copied whole in this pass so that an escaped bar does not split the
        // cell; a lone backslash ending the line stays an ordinary character.
        if (line[i] == '\\' && i + 1 < line.size()) {
            raw.back() += line[i];
            raw.back() += line[++i];
        } else if (line[i] == '|') {
            raw.emplace_back();
        } else {
            raw.back() += line[i];
        }
    }
    std::vector<std::optional<std::string>> cells;
    for (const auto& cell : raw) {
        // Cells are trimmed before escapes resolve, so "\s" is how a cell keeps a leading or
        // trailing blank.
        std::string text = trim(cell);
        // Only a cell that is exactly \N after trimming becomes null; a doubled backslash before N
        // resolves to the text backslash-N.
        if (text == "\\N") {
            cells.emplace_back(std::nullopt);
            continue;
        }
        std::string value;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) {
                char next = text[++i];
                switch (next) {
                    case 'n':
                        value += '\n';
                        break;
                    case 's':
                        value += ' ';
                        break;
                    case '|':
                        value += '|';
                        break;
                    case '\\':
                        value += '\\';
                        break;
                    // Any other escape, such as \t, is kept as the two characters written.
                    default:
                        value += '\\';
                        value += next;
                }
            } else {
                value += text[i];
            }
        }
        cells.emplace_back(std::move(value));
    }
    return cells;
}

bool parse_whole(const std::string& text, std::int64_t& out) {
    if (text.empty()) return false;
    // One leading sign is allowed. A sign alone, or any non-digit such as a blank or a decimal
    // point, fails.
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return false;
    for (std::size_t j = i; j < text.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(text[j]))) return false;
    // stoll throws out_of_range beyond 64 bits, and that becomes false here.
    try {
        out = std::stoll(text);
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace

std::vector<TableRows> parse_table_text(std::string_view text, std::string_view source) {
    std::vector<TableRows> blocks;
    // Every physical line is counted, blank and comment lines included, so messages point at the
    // real line.
    int number = 0;
    auto fail = [&](const std::string& why) {
        throw TableTextError(std::string(source) + ":" + std::to_string(number) + ": " + why);
    };
    bool need_columns = false;
    for (const std::string_view line : platform::split_lines(text)) {
        ++number;
        std::string stripped = trim(line);
        // A line whose first non-blank character is '#' is skipped, even when it would be a row
        // whose first cell begins with '#'.
        if (stripped.empty() || stripped[0] == '#') continue;
        // A second table line before the previous block's columns line is an error.
        if (stripped.rfind("table ", 0) == 0) {
            if (need_columns) fail("a table needs a columns line");
            TableRows block;
            block.table = trim(stripped.substr(6));
            if (block.table.empty()) fail("table without a name");
            blocks.push_back(std::move(block));
            need_columns = true;
            continue;
        }
        if (blocks.empty()) fail("rows before the first table line");
        if (need_columns) {
            if (stripped.rfind("columns ", 0) != 0) fail("expected a columns line");
            // The columns line is split like a row, so a null (\N) or empty name is refused.
            for (auto& cell : split_cells(stripped.substr(8))) {
                if (!cell || cell->empty()) fail("empty column name");
                blocks.back().columns.push_back(*cell);
            }
            need_columns = false;
            continue;
        }
        auto cells = split_cells(line);
        // A row "a|b" under three columns fails with "row has 2 cells, table X lists 3 columns".
        if (cells.size() != blocks.back().columns.size())
            fail("row has " + std::to_string(cells.size()) + " cells, table " +
                 blocks.back().table + " lists " + std::to_string(blocks.back().columns.size()) +
                 " columns");
        blocks.back().rows.push_back(std::move(cells));
        // lines runs parallel to rows so that insert_rows can report the source line of each row.
        blocks.back().lines.push_back(number);
    }
    // Catches a table line at the very end of the text with no columns line after it.
    if (need_columns) fail("a table needs a columns line");
    return blocks;
}

void insert_rows(db::DatabaseSession& session, const SchemaRegistry& schema,
                 const std::vector<TableRows>& blocks, std::string_view source) {
    for (const auto& block : blocks) {
        const TableDef* table = schema.find(block.table);
        auto fail = [&](int line, const std::string& why) {
            throw TableTextError(std::string(source) + ":" + std::to_string(line) + ": " + why);
        };
        // Faults of the block itself carry its first row's line, or 0 for a block without rows,
        // since the table line's number is not kept.
        if (!table) fail(block.lines.empty() ? 0 : block.lines[0], "unknown table " + block.table);
        std::vector<const ColumnDef*> columns;
        std::string sql = "INSERT INTO " + db::quote_identifier(table->name) + " (";
        for (std::size_t i = 0; i < block.columns.size(); ++i) {
            // Names go through the schema, and the SQL uses the schema's spelling of each column,
            // not the text's.
            const ColumnDef* column = table->column(block.columns[i]);
            if (!column)
                fail(block.lines.empty() ? 0 : block.lines[0],
                     "table " + table->name + " has no column " + block.columns[i]);
            columns.push_back(column);
            sql += (i ? ", " : "") + db::quote_identifier(column->name);
        }
        sql += ") VALUES (";
        // One placeholder per listed column; the statement is built once per block and reused for
        // each row.
        for (std::size_t i = 0; i < columns.size(); ++i) sql += i ? ", ?" : "?";
        sql += ")";
        for (std::size_t r = 0; r < block.rows.size(); ++r) {
            std::vector<db::Value> values;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const auto& cell = block.rows[r][c];
                if (!cell) {
                    // A \N cell becomes a default-constructed Value, whatever the column's type,
                    // and skips the type check.
                    values.emplace_back();
                    continue;
                }
                switch (columns[c]->type) {
                    case ColumnType::Integer: {
                        std::int64_t number = 0;
                        // Whole-number columns take only what parse_whole accepts, so "1.0" or
                        // "1e3" fail.
                        if (!parse_whole(*cell, number))
                            fail(block.lines[r], "column " + columns[c]->name +
                                                     " holds whole numbers, not '" + *cell + "'");
                        values.emplace_back(number);
                        break;
                    }
                    case ColumnType::Number: {
                        std::int64_t number = 0;
                        // A whole cell is stored as an integer ("3" as 3). Otherwise it becomes a
                        // double only if stod uses every character: "2.5" passes, "2.5x" fails.
                        if (parse_whole(*cell, number)) {
                            values.emplace_back(number);
                        } else {
                            try {
                                std::size_t used = 0;
                                double d = std::stod(*cell, &used);
                                if (used != cell->size()) throw std::invalid_argument("trailing");
                                values.emplace_back(d);
                            } catch (...) {
                                fail(block.lines[r], "column " + columns[c]->name +
                                                         " holds numbers, not '" + *cell + "'");
                            }
                        }
                        break;
                    }
                    case ColumnType::YesNo:
                        // "True", "TRUE", "1" and "-1" mean yes; "false" and "0" mean no; anything
                        // else, such as "yes", fails.
                        if (iequals(*cell, "true") || *cell == "1" || *cell == "-1")
                            values.emplace_back(true);
                        else if (iequals(*cell, "false") || *cell == "0")
                            values.emplace_back(false);
                        else
                            fail(block.lines[r], "column " + columns[c]->name +
                                                     " holds True or False, not '" + *cell + "'");
                        break;
                    default:
                        // Text and memo cells go in as resolved, and an empty cell is an empty
                        // string, not null.
                        values.emplace_back(*cell);
                }
            }
            // No transaction is opened here, so rows executed before a failing one stay written
            // unless the caller holds one; the engine's message is reported with the failing row's
            // line.
            try {
                session.execute(sql, values);
            } catch (const db::DbError& error) {
                fail(block.lines[r], error.engine_message());
            }
        }
    }
}

void load_table_text(db::DatabaseSession& session, const SchemaRegistry& schema,
                     std::string_view text, std::string_view source) {
    // The whole text is parsed first, so a malformed line anywhere stops the load before any row
    // is inserted.
    insert_rows(session, schema, parse_table_text(text, source), source);
}

}  // namespace vexlab::state

/*
 * Reads the text of an UPDATE statement to learn its table, the columns it sets and the condition
 * of its rows, and hands out the statement lists of an update object. The reading searches a
 * masked copy that is as long as the statement, so a position found in the copy holds in the
 * original too. Table and columns are cut from the copy, in capitals; the condition is cut from
 * the original, whose quoted texts it needs. A statement of another shape gives an empty RowWrite.
 */
#include "platform/db/update_sql.h"

#include <cctype>
#include <vector>

#include "platform/rtl/strutils.h"

namespace zv {

TSQLStrings& TUpdateSQL::SQL(TUpdateKind kind) {
    switch (kind) {
        case ukModify:
            return modifySql_;
        case ukInsert:
            return insertSql_;
        case ukDelete:
            return deleteSql_;
    }
    return modifySql_;
}

namespace {

// The dot counts, so "A.SET" is one word and not the keyword SET. Bytes from 0x80 on count as
// well, so that an accented letter in UTF-8 does not end a word.
bool identifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
           c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// The statement in capitals with its quoted texts and comments blanked, and the depth of
// parentheses at each place: a word is found only where the statement itself says it.
struct Masked {
    std::string text;
    std::vector<int> depth;
};

Masked masked(const std::string& sql) {
    Masked m{sql, std::vector<int>(sql.size(), 0)};
    int depth = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            while (j < sql.size() && sql[j] != c) ++j;
            for (std::size_t k = i; k <= j && k < sql.size(); ++k) {
                m.text[k] = ' ';
                m.depth[k] = depth;
            }
            i = j;
            continue;
        }
        const bool block = c == '/' && i + 1 < sql.size() && sql[i + 1] == '*';
        const bool line = c == '-' && i + 1 < sql.size() && sql[i + 1] == '-';
        if (block || line) {
            // A block comment ends on the slash, one past the place found; a line comment takes
            // its newline along. One left open runs to the last character.
            std::size_t j = block ? sql.find("*/", i + 2) : sql.find('\n', i + 2);
            j = j == std::string::npos ? sql.size() - 1 : j + (block ? 1 : 0);
            for (std::size_t k = i; k <= j; ++k) {
                m.text[k] = ' ';
                m.depth[k] = depth;
            }
            i = j;
            continue;
        }
        // Raised before the depth is noted and lowered after, so both parentheses carry the inner
        // depth: "F(A)" gives 0 1 1 1.
        if (c == '(') ++depth;
        m.depth[i] = depth;
        if (c == ')') --depth;
        m.text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return m;
}

// Where `word` stands alone outside parentheses, from `from` on.
std::size_t findWord(const Masked& m, const std::string& word, std::size_t from) {
    for (std::size_t at = m.text.find(word, from); at != std::string::npos;
         at = m.text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if (m.depth[at] == 0 && (at == 0 || !identifierChar(m.text[at - 1])) &&
            (end >= m.text.size() || !identifierChar(m.text[end])))
            return at;
    }
    return std::string::npos;
}

}  // namespace

RowWrite rowWritten(const std::string& updateSql) {
    const Masked m = masked(updateSql);
    const std::size_t update = findWord(m, "UPDATE", 0);
    // A leading comment is already blank here, so it does not matter, but "BEGIN UPDATE ..." is
    // turned away.
    if (update == std::string::npos || !Trim(m.text.substr(0, update)).empty()) return {};
    const std::size_t set = findWord(m, "SET", update + 6);
    if (set == std::string::npos) return {};
    const std::size_t where = findWord(m, "WHERE", set + 3);
    if (where == std::string::npos) return {};
    RowWrite w;
    // In "UPDATE T A SET ..." SET is at 11, so the five characters from 6 on give "T A": table T,
    // alias A.
    w.table = Trim(m.text.substr(update + 6, set - update - 6));
    w.condition = Trim(updateSql.substr(where + 5));
    // The condition is later put inside parentheses, where a semicolon would end the statement too
    // early.
    while (!w.condition.empty() && w.condition.back() == ';')
        w.condition = Trim(w.condition.substr(0, w.condition.size() - 1));
    // A table named by a plain (schema-qualified) name, maybe with an alias.
    const std::size_t space = w.table.find_first_of(" \t\r\n");
    w.tableName = w.table.substr(0, space);
    const std::string alias = space == std::string::npos ? "" : Trim(w.table.substr(space));
    // A quoted table name was blanked by the mask and arrives empty, so it is refused like a list
    // of tables.
    auto name = [](const std::string& t) {
        if (t.empty()) return false;
        for (char c : t)
            if (!identifierChar(c) || static_cast<unsigned char>(c) >= 0x80) return false;
        return true;
    };
    if (!name(w.tableName) || !(alias.empty() || name(alias)) || w.condition.empty()) return {};
    std::size_t start = set + 3;
    // Runs up to `where` itself, so that the last assignment is closed without a comma. In "A =
    // :A, B = F(:B, 2)" the comma inside F has depth 1 and does not split.
    for (std::size_t i = start; i <= where; ++i) {
        if (i < where && !(m.text[i] == ',' && m.depth[i] == 0)) continue;
        const std::string piece = m.text.substr(start, i - start);
        start = i + 1;
        const std::size_t eq = piece.find('=');
        if (eq == std::string::npos) continue;
        // Only what a value of the record writes: a constant is no value the clerk saw.
        bool fromRecord = false;
        // "::" is stepped over as a pair. ":OLD_A" alone does not count, while ":OLD_A + :N" does,
        // through N.
        for (std::size_t c = piece.find(':', eq); c != std::string::npos && !fromRecord;
             c = piece.find(':', c + 2))
            fromRecord = c + 1 < piece.size() && piece[c + 1] != ':' &&
                         identifierChar(piece[c + 1]) && piece.compare(c + 1, 4, "OLD_") != 0;
        if (!fromRecord) continue;
        std::string column = Trim(piece.substr(0, eq));
        // "A.C" is column C of the table under its alias.
        if (const std::size_t dot = column.rfind('.'); dot != std::string::npos)
            column = column.substr(dot + 1);
        if (name(column) && column.find('.') == std::string::npos)
            w.columns.push_back(std::move(column));
    }
    return w;
}

}  // namespace zv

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
            std::size_t j = block ? sql.find("*/", i + 2) : sql.find('\n', i + 2);
            j = j == std::string::npos ? sql.size() - 1 : j + (block ? 1 : 0);
            for (std::size_t k = i; k <= j; ++k) {
                m.text[k] = ' ';
                m.depth[k] = depth;
            }
            i = j;
            continue;
        }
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

// `expr` over the values read: each ":NAME" of a new value becomes ":OLD_NAME" ("::" is no
// parameter). Gives the names it changed.
std::vector<std::string> overValuesRead(std::string& expr) {
    const Masked m = masked(expr);
    std::vector<std::string> took;
    std::string out;
    for (std::size_t i = 0; i < expr.size(); ++i) {
        out += expr[i];
        if (m.text[i] != ':') continue;
        if (i + 1 < expr.size() && expr[i + 1] == ':') {
            out += expr[++i];
            continue;
        }
        std::size_t end = i + 1;
        while (end < expr.size() && identifierChar(expr[end]) && expr[end] != '.') ++end;
        const std::string name = expr.substr(i + 1, end - i - 1);
        if (name.empty() || SameText(name.substr(0, 4), "OLD_")) continue;
        out += "OLD_";
        took.push_back(name);
    }
    expr = out;
    return took;
}

}  // namespace

std::string rowAsReadQuery(const std::string& updateSql) {
    const Masked m = masked(updateSql);
    const std::size_t update = findWord(m, "UPDATE", 0);
    if (update == std::string::npos || !Trim(m.text.substr(0, update)).empty()) return {};
    const std::size_t set = findWord(m, "SET", update + 6);
    if (set == std::string::npos) return {};
    const std::size_t where = findWord(m, "WHERE", set + 3);
    if (where == std::string::npos) return {};
    const std::string table = Trim(updateSql.substr(update + 6, set - update - 6));
    std::string condition = Trim(updateSql.substr(where + 5));
    while (!condition.empty() && condition.back() == ';')
        condition = Trim(condition.substr(0, condition.size() - 1));
    if (table.empty() || condition.empty()) return {};

    std::string query = "SELECT COUNT(*) FROM " + table + " WHERE (" + condition + ")";
    bool compares = false;
    std::size_t start = set + 3;
    for (std::size_t i = start; i <= where; ++i) {
        if (i < where && !(m.text[i] == ',' && m.depth[i] == 0)) continue;
        const std::string piece = updateSql.substr(start, i - start);
        start = i + 1;
        const std::size_t eq = piece.find('=');
        if (eq == std::string::npos) continue;
        const std::string column = Trim(piece.substr(0, eq));
        std::string expr = Trim(piece.substr(eq + 1));
        if (column.empty() || column.front() == '(') continue;
        const std::vector<std::string> values = overValuesRead(expr);
        if (values.empty()) continue;
        const bool plain = values.size() == 1 && SameText(expr, ":OLD_" + values.front());
        // What the expression makes of one value, or the value as it stands, or 0 for a NULL
        // read (another statement of the program, or another program, stores NULL as 0).
        if (values.size() > 1) {
            query += "\n   AND " + column + " IS (" + expr + ")";
        } else {
            const std::string old = ":OLD_" + values.front();
            query += "\n   AND (" +
                     (plain ? column + " IS " + old
                            : column + " IS (" + expr + ") OR " + column + " IS " + old) +
                     " OR (" + old + " IS NULL AND " + column + " = 0))";
        }
        compares = true;
    }
    return compares ? query : std::string();
}

}  // namespace zv

#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zv {

// One statement ready for SQLite. Kinds other than Plain are steps the caller performs itself.
struct TranslatedStatement {
    enum Kind { Plain, Commit, Rollback };
    Kind kind = Plain;
    std::string sql;
};

struct Translation {
    std::vector<TranslatedStatement> statements;
    // An anonymous block: its statements run as one unit.
    bool block = false;
    // The first statement returns rows.
    bool returnsRows = false;
};

// Turns a statement in the server's dialect (parameters already as "?N") into SQLite statements.
// Raises EDatabaseError naming the construct it cannot translate.
Translation translateOracle(const std::string& sql);
// As translateOracle, once per text.
std::shared_ptr<const Translation> translateCached(const std::string& sql);

// "ZORVA_FIN.TITULO_PAGAR" -> the table's name in the one database file
// ("ZORVA_FIN__TITULO_PAGAR").
bool isOracleSchema(const std::string& name);
std::string mappedTableName(const std::string& schema, const std::string& table);

}  // namespace zv

#pragma once
// Setting up large remittance batches on the embedded database, shared by the writers' benchmarks.

#include <sqlite3.h>
#include <sys/resource.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zv::bench {

inline void exec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "sqlite error";
        sqlite3_free(err);
        throw std::runtime_error(m + " in: " + sql);
    }
}

// Repeats the seed items with keys `firstKey` .. `firstKey + seedItems - 1` until the item table
// holds `items` of them; the copies take the keys `newKeyBase + 1` onwards.
inline void growBatch(sqlite3* db, int items, int firstKey, int seedItems, int newKeyBase) {
    const std::string table = "ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO";
    std::vector<std::string> columns;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    std::string names, values;
    for (const auto& c : columns) {
        names += (names.empty() ? "" : ", ") + c;
        values += (values.empty() ? "" : ", ") +
                  (c == "SEQUENCIAL_ITEM_PAGAMENTO" ? std::to_string(newKeyBase) + " + n.i"
                                                    : "s." + c);
    }
    exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(items - seedItems) + ") INSERT INTO " + table + " (" + names +
                 ") SELECT " + values + " FROM n, " + table + " s WHERE s.SEQUENCIAL_ITEM_PAGAMENTO = " +
                 std::to_string(firstKey) + " + ((n.i - 1) % " + std::to_string(seedItems) + ")");
}

inline long peakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace zv::bench

#pragma once
// The demo database the payables benchmarks run on (server clock 15/12/2026 10:00, company 1,
// bound as "Data_Base"), the bulk fill of their extra rows, and the process's peak memory.

#include <sqlite3.h>
#include <sys/resource.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"

namespace zv::bench {

class DemoBanco {
  public:
    // `seeds` in order over the schema; `arquivo` empty keeps the database in memory.
    explicit DemoBanco(std::initializer_list<const char*> seeds, const std::string& arquivo = {}) {
        setServerClock([] { return EncodeDateTime(2026, 12, 15, 10, 0, 0); });
        if (!arquivo.empty()) createDatabase(arquivo);
        handle = openServerConnection(arquivo.empty() ? ":memory:" : arquivo, "ZORVA");
        if (arquivo.empty()) loadSchema(handle);
        for (const char* s : seeds) loadSeed(handle, s);
        serverSession(handle).empresa = Variant(1);
        database.SetHandle(handle);
    }
    ~DemoBanco() {
        database.SetHandle(nullptr);
        closeServerConnection(handle);
        setServerClock({});
    }
    DemoBanco(const DemoBanco&) = delete;
    DemoBanco& operator=(const DemoBanco&) = delete;

    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string m = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(m + ": " + sql);
        }
    }
    // Runs the insert `sql` `n` times in one transaction, `liga`(statement, i) binding row i.
    void preenche(const std::string& sql, int n,
                  const std::function<void(sqlite3_stmt*, int)>& liga) {
        exec("BEGIN");
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(handle)) + ": " + sql);
        for (int i = 0; i < n; ++i) {
            liga(s, i);
            if (sqlite3_step(s) != SQLITE_DONE) {
                std::string m = sqlite3_errmsg(handle);
                sqlite3_finalize(s);
                throw std::runtime_error(m + ": " + sql);
            }
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        exec("COMMIT");
    }

    sqlite3* handle = nullptr;
    TDatabase database{"Data_Base"};
};

inline double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace zv::bench

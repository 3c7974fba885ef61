#pragma once
// The demo's payable titles in an in-memory database adopted as "Data_Base", the server's clock
// at 15/12/2026 10:00, the session of user ZORVA in company 1.

#include <sqlite3.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "payables/titulo_pagar.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/application.h"
#include "platform/ui/headless_screen.h"

namespace zv::test {

class PayablesDatabase {
  public:
    // `detalhe`: also the detail window's demo (apportionment, reversal, 1006 and 1007).
    explicit PayablesDatabase(bool detalhe = false)
        : PayablesDatabase(
              detalhe ? std::vector<std::string>{"demo", "demo_payables", "demo_payables_detalhe"}
                      : std::vector<std::string>{"demo", "demo_payables"}) {}
    // The demo seeds named, loaded in this order.
    explicit PayablesDatabase(const std::vector<std::string>& seeds) {
        setServerClock([] { return EncodeDateTime(2026, 12, 15, 10, 0, 0); });
        handle = openServerConnection(":memory:", "ZORVA");
        loadSchema(handle);
        for (const std::string& s : seeds) loadSeed(handle, s);
        serverSession(handle).empresa = Variant(1);
        database.SetHandle(handle);
    }
    ~PayablesDatabase() {
        database.SetHandle(nullptr);
        closeServerConnection(handle);
        setServerClock({});
    }
    PayablesDatabase(const PayablesDatabase&) = delete;
    PayablesDatabase& operator=(const PayablesDatabase&) = delete;

    void run(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error("fixture: " + msg);
        }
    }
    std::string value(const std::string& sql) {
        TQuery q("Data_Base");
        q.SQL().SetText(sql);
        q.Open();
        return q.IsEmpty() ? std::string("<none>") : q.Fields(0).AsString();
    }

    sqlite3* handle = nullptr;
    TDatabase database{"Data_Base"};
};

// The keys of the rows the list shows, in order.
inline std::string keys(TQuery& q) {
    std::string out;
    if (!q.Active()) return "closed";
    TBookmark here = q.GetBookmark();
    for (q.First(); !q.Eof(); q.Next())
        out += (out.empty() ? "" : ",") + q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString();
    if (here) q.GotoBookmark(here);
    return out;
}

// The keys as a set, for lists whose order the test does not fix.
inline std::set<std::string> keySet(TQuery& q) {
    std::set<std::string> out;
    if (!q.Active()) return out;
    for (q.First(); !q.Eof(); q.Next())
        out.insert(q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString());
    return out;
}

// Shows the list window modally with `script`'s steps, then frees it.
template <class Script>
void showList(HeadlessScreen& screen, Script&& script) {
    script(screen);
    screen.CloseWindow();
    Application->CreateForm(F_Titulo_Pagar);
    struct Free {
        ~Free() { FreeAndNil(F_Titulo_Pagar); }
    } free;
    F_Titulo_Pagar->ShowModal();
}

}  // namespace zv::test
